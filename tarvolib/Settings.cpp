// Settings files are read field by field: a "$"-key field is followed by its
// value field, every other field is ignored. Nothing is cached; each call reads
// the file from the start.
//
// A key field that is the last field of the file has no value and counts as
// absent: the reader skips it and the writer drops it (writing it back would
// make the next entry's key field its value).
#include "Settings.h"
#include "SettingsTable.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "Dos.h"
#include "Startup.h"

namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Steps over one line end at pos: CR LF, LF or CR alone.
void SkipLineEnd(const std::string& text, size_t& pos) {
  if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
  ++pos;
}

// The path below the install directory: an absolute path that starts with the
// install path exactly (letter case included) loses that prefix.
std::string FullPath(const std::string& file) {
  const std::string ip = InstallPath();
  std::string rest = file;
  if (file.size() > ip.size() && file.compare(0, ip.size(), ip) == 0) rest = file.substr(ip.size());
  return ip + rest;
}

bool IsKeyField(const std::string& field) {
  return !field.empty() && field[0] == '$';
}

bool SameKey(const std::string& keyField, const std::string& key) {
  return ToLower(keyField) == "$" + ToLower(key);
}

std::string EntryLine(const std::string& keyField, const std::string& value) {
  return keyField + ",\"" + value + "\"\r\n";
}

// The settings file with the key set to value (or removed when value is
// empty); every entry is written as an entry line, every other field as a line
// of its own.
std::string RewriteSettings(const std::string& text, const std::string& key,
                            const std::string& value) {
  std::string out;
  bool found = false;
  size_t pos = 0;
  std::string field, stored;
  while (ReadField(text, pos, field)) {
    if (!IsKeyField(field)) {
      out += field + "\r\n";
      continue;
    }
    if (!ReadField(text, pos, stored)) break;
    if (SameKey(field, key)) {
      found = true;
      if (!value.empty()) out += EntryLine(field, value);
    } else {
      out += EntryLine(field, stored);
    }
  }
  if (!found && !value.empty()) out += EntryLine("$" + key, value);
  return out;
}

}  // namespace

bool ReadField(const std::string& text, size_t& pos, std::string& field) {
  field.clear();
  if (pos >= text.size()) return false;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  if (pos < text.size() && text[pos] == '"') {
    const size_t close = text.find('"', pos + 1);
    if (close == std::string::npos) {
      field = text.substr(pos + 1);
      pos = text.size();
      return true;
    }
    field = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    // The rest of a quoted field is discarded.
    while (pos < text.size() && text[pos] != ',' && !IsLineEnd(text[pos])) ++pos;
  } else {
    const size_t start = pos;
    while (pos < text.size() && text[pos] != ',' && !IsLineEnd(text[pos])) ++pos;
    field = text.substr(start, pos - start);
    const size_t last = field.find_last_not_of(' ');
    field.erase(last == std::string::npos ? 0 : last + 1);
  }
  if (pos < text.size()) {
    if (text[pos] == ',') {
      ++pos;
    } else {
      SkipLineEnd(text, pos);
    }
  }
  return true;
}

std::string ReadSetting(const std::string& file, const std::string& key,
                        const std::string& fallback) {
  const std::string path = FullPath(file);
  if (!FileExists(path)) return fallback;
  const std::optional<std::string> text = ReadFile(path);
  if (!text) return fallback;
  size_t pos = 0;
  std::string field, value;
  while (ReadField(*text, pos, field)) {
    if (!IsKeyField(field)) continue;
    if (!ReadField(*text, pos, value)) break;
    if (SameKey(field, key)) return value;
  }
  return fallback;
}

void WriteSetting(const std::string& file, const std::string& key, const std::string& value) {
  const std::string path = FullPath(file);
  if (!FileExists(path)) {
    WriteFile(path, EntryLine("$" + key, value));
    return;
  }
  const std::optional<std::string> text = ReadFile(path);
  if (!text) return;
  // The new content goes to the temporary file first and is then renamed over
  // the settings file, so that the old file stays whole until the new one is.
  const std::string temp =
      path.size() >= 3 ? path.substr(0, path.size() - 3) + "TMP" : path + "TMP";
  if (WriteFile(temp, RewriteSettings(*text, key, value))) {
    const size_t cut = path.find_last_of("\\/");
    RenameFile(temp, cut == std::string::npos ? path : path.substr(cut + 1));
  }
  ChangeDir(InstallPath());
}

double NumericValue(const std::string& text) {
  size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const size_t start = pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  auto isDigit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  size_t digits = 0;
  for (; isDigit(pos); ++pos) ++digits;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    for (; isDigit(pos); ++pos) ++digits;
  }
  if (digits == 0) return 0;
  // The number's characters are plain decimal now, which strtod reads exactly.
  return std::strtod(text.substr(start, pos - start).c_str(), nullptr);
}

long RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  double whole = std::floor(value);
  const double rest = value - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  constexpr double low = static_cast<double>(std::numeric_limits<long>::min());
  constexpr double high = static_cast<double>(std::numeric_limits<long>::max());
  if (whole <= low) return std::numeric_limits<long>::min();
  if (whole >= high) return std::numeric_limits<long>::max();
  return static_cast<long>(whole);
}

bool SettingOn(const std::string& file, const std::string& key, const std::string& fallback) {
  return NumericValue(ReadSetting(file, key, fallback)) == 1;
}

std::string ReadSetting(const SettingKey& setting) {
  return ReadSetting(setting.file, setting.key, setting.fallback);
}

bool SettingOn(const SettingKey& setting) {
  const std::string text = ReadSetting(setting);
  return setting.rule == OnRule::ExactOne ? text == "1" : NumericValue(text) == 1;
}

void WriteSetting(const SettingKey& setting, const std::string& value) {
  WriteSetting(setting.file, setting.key, value);
}
