#include "Paths.h"

#include "Dos.h"

std::string InstallPath() {
  std::string path = GetEnv("TARVO100");
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

int16_t FileExists(const std::string& name) {
  return FileLength(name) > 0 ? -1 : 0;
}
