// Settings files are read field by field: a "$"-key field is followed by its
// value field, every other field is ignored. Outside a batch nothing is kept;
// each call reads the file from the start.
//
// A key field that is the last field of the file has no value and counts as
// absent: the reader skips it and the writer drops it (writing it back would
// make the next entry's key field its value).
#include "Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>

#include "Dos.h"
#include "OwnedFiles.h"
#include "Paths.h"
#include "ProcessState.h"
#include "ScopedCache.h"
#include "SettingsTable.h"
#include "Strings.h"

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

// The text of a key as it is stored: the format has no escape, so a double
// quote becomes a single one.
std::string StoredText(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

// Keys are compared in their stored form on both sides, so that a key field
// holding a double quote (which a rewrite stores as a single quote) is the
// same key before and after the rewrite.
bool SameKey(const std::string& keyField, const std::string& key) {
  return ToLower(StoredText(keyField)) == "$" + ToLower(StoredText(key));
}

std::string Quoted(const std::string& text) {
  return "\"" + StoredText(text) + "\"";
}

// A field that the reader would split at a comma or a line end, end at a
// quote or trim at its ends must be written between quotes.
bool NeedsQuotes(const std::string& field) {
  return field.find_first_of(",\"\r\n") != std::string::npos ||
         (!field.empty() && (field.front() == ' ' || field.back() == ' '));
}

// A key field as written; it stays a key field when quoted, since a field is
// a key field by its first character.
std::string KeyFieldText(const std::string& keyField) {
  const std::string stored = StoredText(keyField);
  return NeedsQuotes(stored) ? Quoted(stored) : stored;
}

// A field that is not a key field, as written on a line of its own: quoted
// also when it starts with "$", so that it can never turn into a key field.
std::string OtherFieldText(const std::string& field) {
  return NeedsQuotes(field) || IsKeyField(field) ? Quoted(field) : field;
}

std::string EntryLine(const std::string& keyField, const std::string& value) {
  return KeyFieldText(keyField) + "," + Quoted(value) + "\r\n";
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
      out += OtherFieldText(field) + "\r\n";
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
    field = TrimRight(text.substr(start, pos - start));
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

namespace {

// While a SettingsBatch is open, the text of each settings file read so far
// (nothing for one that could not be read), by full path.
ScopedCache<std::optional<std::string>> batchTexts;

const StateReset settingsReset([] { batchTexts.Reset(); });

const std::optional<std::string>& SettingsText(const std::string& path,
                                               std::optional<std::string>& unkept) {
  return batchTexts.Get(path, unkept, [](const std::string& p) { return ReadOwnedFile(p); });
}

}  // namespace

template <>
CacheBatch<SettingsCacheKind>::CacheBatch() {
  batchTexts.Open();
}

template <>
CacheBatch<SettingsCacheKind>::~CacheBatch() {
  batchTexts.Close();
}

namespace {

// The value of the first entry of key in a settings text; none when absent.
std::optional<std::string> ValueIn(const std::string& text, const std::string& key) {
  size_t pos = 0;
  std::string field, value;
  while (ReadField(text, pos, field)) {
    if (!IsKeyField(field)) continue;
    if (!ReadField(text, pos, value)) break;
    if (SameKey(field, key)) return value;
  }
  return std::nullopt;
}

}  // namespace

std::string ReadSetting(const std::string& file, const std::string& key,
                        const std::string& fallback) {
  // A missing file, and an empty one, give no entries.
  std::optional<std::string> unkept;
  const std::optional<std::string>& text = SettingsText(FullPath(file), unkept);
  if (!text) return fallback;
  return ValueIn(*text, key).value_or(fallback);
}

std::string StoredSettingValue(const std::string& value) {
  return StoredText(value);
}

bool WriteSetting(const std::string& file, const std::string& key, const std::string& value) {
  const std::string path = FullPath(file);
  // Another name may reach the same file: everything kept is read again.
  batchTexts.Forget();
  // A file that cannot be read is not written over (SaveOwnedFile says so).
  const std::optional<std::string> text = ReadOwnedFile(path);
  const std::string content =
      text && !text->empty() ? RewriteSettings(*text, key, value) : EntryLine("$" + key, value);
  // Even a new file is written beside its place and renamed there, so that a
  // reader never sees it half-written.
  return SaveOwnedFile(path, content);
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
  return TextOn(ReadSetting(file, key, fallback), OnRule::NumberOne);
}

bool TextOn(const std::string& text, OnRule rule) {
  switch (rule) {
    case OnRule::ExactOne:
      return text == "1";
    case OnRule::RoundsToOne:
      return RoundHalfEven(NumericValue(text)) == 1;
    case OnRule::NumberOne:
      break;
  }
  return NumericValue(text) == 1;
}

std::string ReadSetting(const SettingKey& setting) {
  return ReadSetting(setting.file, setting.key, setting.fallback);
}

bool SettingOn(const SettingKey& setting) {
  return TextOn(ReadSetting(setting), setting.rule);
}

bool WriteSetting(const SettingKey& setting, const std::string& value) {
  return WriteSetting(setting.file, setting.key, value);
}

std::string KeepingMeaning(const std::string& file, const std::string& shipped,
                           const std::string& before) {
  // Both spellings of a path below the install directory name the same file.
  auto sameFile = [](std::string a, std::string b) {
    std::replace(a.begin(), a.end(), '/', '\\');
    std::replace(b.begin(), b.end(), '/', '\\');
    return ToLower(a) == ToLower(b);
  };
  std::string text = shipped;
  for (const SettingKey* setting : AllSettings) {
    if (!sameFile(setting->file, file) || ValueIn(before, setting->key)) continue;
    const std::optional<std::string> value = ValueIn(text, setting->key);
    if (value && *value != setting->fallback) text = RewriteSettings(text, setting->key, "");
  }
  return text;
}
