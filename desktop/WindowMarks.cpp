/*
 * Looks up and changes a link's mark through the same content hash, so both reach one settings
 * entry without touching the record.
 */
#include "WindowMarks.h"

#include <cstdint>
#include <cstdio>

#include "Paths.h"
#include "Settings.h"

namespace {

void Hash(uint64_t& hash, const char* bytes, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    // Without the cast, a negative char would sign-extend and disturb the upper 56 bits.
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= 1099511628211ULL;
  }
}

}  // namespace

std::string WindowMarkKey(const LinkRecord& link) {
  uint64_t hash = 14695981039346656037ULL;
  // Whole fields are hashed, so differing bytes after the text also change the key.
  Hash(hash, link.Program, sizeof link.Program);
  Hash(hash, link.Path, sizeof link.Path);
  Hash(hash, link.Parameters, sizeof link.Parameters);
  char key[20];
  std::snprintf(key, sizeof key, "W%016llX", static_cast<unsigned long long>(hash));
  return key;
}

bool RunsInOwnWindow(const LinkRecord& link) {
  return SettingOn(Paths::WindowMarks, WindowMarkKey(link), "0");
}

void MarkOwnWindow(const LinkRecord& link, bool ownWindow) {
  const std::string key = WindowMarkKey(link);
  // An unchanged mark causes no write.
  if (ownWindow == RunsInOwnWindow(link)) return;
  WriteSetting(Paths::WindowMarks, key, ownWindow ? "1" : "");
}
