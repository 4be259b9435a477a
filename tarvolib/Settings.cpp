#include "Settings.h"

#include <cmath>
#include <cstdlib>

// Placeholder until the settings reader lands: every key reads as its default.
bool ReadField(const std::string&, size_t&, std::string&) { return false; }
std::string ReadSetting(const std::string&, const std::string&, const std::string& fallback) {
  return fallback;
}
void WriteSetting(const std::string&, const std::string&, const std::string&) {}
double NumericValue(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
long RoundHalfEven(double value) { return std::lrint(value); }
bool SettingOn(const std::string& file, const std::string& key, const std::string& fallback) {
  return NumericValue(ReadSetting(file, key, fallback)) == 1;
}
