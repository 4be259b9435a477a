// The settings reader and writer. Input: a key line, a value line, then the
// text of a settings file. After the key is written with the value, it reads
// back as stored, and every other key of the file reads back as before (as
// stored: double quotes become single ones).
#include <string>
#include <utility>
#include <vector>

#include "Dos.h"
#include "FuzzTree.h"
#include "Settings.h"
#include "Startup.h"

namespace {

const char* const File = "DATA\\CONFIG\\FUZZ.CFG";
const char* const Absent = "\x01(absent)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  std::string text = InputText(data, size);
  const size_t keyEnd = text.find('\n');
  const size_t valueEnd = keyEnd == std::string::npos ? keyEnd : text.find('\n', keyEnd + 1);
  if (valueEnd == std::string::npos) return 0;
  const std::string key = text.substr(0, keyEnd);
  const std::string value = text.substr(keyEnd + 1, valueEnd - keyEnd - 1);
  text.erase(0, valueEnd + 1);
  WriteTreeFile("DATA/CONFIG/FUZZ.CFG", text);

  // Every key of the file that the writer leaves alone, with its value.
  const std::string written = "$" + ToLower(StoredSettingValue(key));
  std::vector<std::pair<std::string, std::string>> others;
  size_t pos = 0;
  for (std::string field, stored; ReadField(text, pos, field);) {
    if (field.empty() || field[0] != '$') continue;
    if (!ReadField(text, pos, stored)) break;
    if (ToLower(StoredSettingValue(field)) == written) continue;
    const std::string other = field.substr(1);
    others.emplace_back(other, ReadSetting(File, other, Absent));
  }
  const bool existed = FileExists(InstallPath() + File);

  WriteSetting(File, key, value);

  for (const auto& [other, before] : others) {
    const std::string expected = before == Absent ? before : StoredSettingValue(before);
    Require(ReadSetting(File, other, Absent) == expected, "another key keeps its value");
  }
  const std::string expected = !value.empty() ? StoredSettingValue(value) : existed ? Absent : "";
  Require(ReadSetting(File, key, Absent) == expected, "the key reads back as stored");
  return 0;
}
