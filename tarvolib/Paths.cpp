/*
 * Locates the install tree through the environment and counts zero-length files as absent.
 */
#include "Paths.h"

#include "Dos.h"

std::string InstallPath() {
  std::string path = GetEnv("TARVO100");
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

bool FileExists(const std::string& name) {
  return FileLength(name) > 0;
}
