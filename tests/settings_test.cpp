// Settings files: the field reader, reading and writing keys, and the number
// conversion the settings and themes share.
#include "Settings.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <tuple>

#include "Dos.h"
#include "Fixture.h"
#include "Startup.h"

namespace {

namespace fs = std::filesystem;

const std::string CfgFile = "DATA\\CONFIG\\TEST.CFG";
const std::string TmpFile = "DATA\\CONFIG\\TEST.TMP";

class SettingsTest : public ShellTest {
 protected:
  bool WithTemplate() const override { return false; }
  void SetUp() override {
    ShellTest::SetUp();
    fs::create_directories(Host("DATA\\CONFIG"));
  }
};

// How a case names the settings file.
enum class PathForm { Relative, Absolute, AbsoluteOtherCase };

std::string PathOf(PathForm form) {
  switch (form) {
    case PathForm::Absolute:
      return InstallPath() + CfgFile;
    case PathForm::AbsoluteOtherCase:
      return ToLower(InstallPath()) + CfgFile;
    case PathForm::Relative:
      break;
  }
  return CfgFile;
}

std::vector<std::string> AllFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t pos = 0;
  for (std::string field; ReadField(text, pos, field);) fields.push_back(field);
  return fields;
}

TEST(ReadFieldTest, DelimitedFieldRules) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"entry line", "$Key,\"value\"\r\n", {"$Key", "value"}},
      {"blanks before fields are skipped, after unquoted ones trimmed",
       "  $Key  ,  plain value  \r\n",
       {"$Key", "plain value"}},
      {"a quoted field keeps commas and blanks, the rest up to the comma is dropped",
       "\"  a, b \" junk,next\r\n",
       {"  a, b ", "next"}},
      {"two-line form", "$Key\r\n\"v\"\r\n", {"$Key", "v"}},
      {"LF and CR alone end lines too", "a\nb\rc", {"a", "b", "c"}},
      {"an empty line is an empty field", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"empty fields between commas", "a,,b", {"a", "", "b"}},
      {"a comma at the very end starts no field", "a,", {"a"}},
      {"a quote without its closing quote runs to the end", "\"abc\r\ndef", {"abc\r\ndef"}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AllFields(c.text), c.fields) << c.what;
}

TEST_F(SettingsTest, ReadSettingCases) {
  struct Case {
    const char* what;
    std::optional<std::string> content;  // nothing: no file
    PathForm path;
    std::string key;
    std::string expected;  // the fallback is always "fallback"
  };
  const Case cases[] = {
      {"mixed-case key field, lower-case key", "$ThemeFile,\"Ocean\"\r\n", PathForm::Relative,
       "themefile", "Ocean"},
      {"upper-case key field", "$THEMEFILE,\"Ocean\"\r\n", PathForm::Relative, "ThemeFile",
       "Ocean"},
      {"the first match wins", "$A,\"1\"\r\n$a,\"2\"\r\n", PathForm::Relative, "A", "1"},
      {"absolute path under the install directory", "$A,\"abs\"\r\n", PathForm::Absolute, "A",
       "abs"},
      {"an install prefix in another case is not the install path", "$A,\"abs\"\r\n",
       PathForm::AbsoluteOtherCase, "A", "fallback"},
      {"missing file", std::nullopt, PathForm::Relative, "A", "fallback"},
      {"file of length zero", "", PathForm::Relative, "A", "fallback"},
      {"missing key", "$B,\"1\"\r\n", PathForm::Relative, "A", "fallback"},
      {"two-line form", "$B\r\n\"2\"\r\n$A\r\n\"1\"\r\n", PathForm::Relative, "A", "1"},
      {"comma in a value", "$A,\"x, y\"\r\n", PathForm::Relative, "A", "x, y"},
      {"blanks inside quotes are kept", "$A,\"  v  \"\r\n", PathForm::Relative, "A", "  v  "},
      {"unquoted value", "$A, 12  \r\n", PathForm::Relative, "A", "12"},
      {"empty stored value", "$A,\"\"\r\n", PathForm::Relative, "A", ""},
      {"non-key fields are ignored", "junk\r\nmore, stuff\r\n\r\n$A,\"1\"\r\n", PathForm::Relative,
       "A", "1"},
      {"the field after a key field is its value, whatever it looks like", "$B,$A\r\n\"x\"\r\n",
       PathForm::Relative, "A", "fallback"},
      {"a key field at the very end has no value", "$B,\"2\"\r\n$A", PathForm::Relative, "A",
       "fallback"},
      {"no final line end", "$A,\"1\"", PathForm::Relative, "A", "1"},
      {"LF line ends", "$B,\"2\"\n$A,\"1\"\n", PathForm::Relative, "A", "1"},
  };
  for (const Case& c : cases) {
    fs::remove(Host(CfgFile));
    if (c.content) WriteText(CfgFile, *c.content);
    EXPECT_EQ(ReadSetting(PathOf(c.path), c.key, "fallback"), c.expected) << c.what;
  }
}

TEST_F(SettingsTest, WriteSettingCases) {
  struct Case {
    const char* what;
    std::optional<std::string> before;  // nothing: no file
    PathForm path;
    std::string key;
    std::string value;
    std::optional<std::string> after;  // nothing: no file
  };
  const Case cases[] = {
      {"a new key is appended as the last line with the caller's case",
       "$ThemeFile,\"Default\"\r\n$Animations,\"1\"\r\n", PathForm::Relative, "ConfirmExit", "0",
       "$ThemeFile,\"Default\"\r\n$Animations,\"1\"\r\n$ConfirmExit,\"0\"\r\n"},
      {"an updated entry keeps the case of its key field", "$THEMEFILE,\"Default\"\r\n",
       PathForm::Relative, "ThemeFile", "Ocean", "$THEMEFILE,\"Ocean\"\r\n"},
      {"every entry of the key is rewritten", "$A,\"1\"\r\n$B,\"2\"\r\n$a,\"3\"\r\n",
       PathForm::Relative, "A", "9", "$A,\"9\"\r\n$B,\"2\"\r\n$a,\"9\"\r\n"},
      {"an empty value removes every entry", "$A,\"1\"\r\n$B,\"2\"\r\n$a,\"3\"\r\n",
       PathForm::Relative, "A", "", "$B,\"2\"\r\n"},
      {"an empty value for a missing key leaves only the entries", "$B, 2\r\n", PathForm::Relative,
       "A", "", "$B,\"2\"\r\n"},
      {"an empty value on a missing file creates the key with empty quotes", std::nullopt,
       PathForm::Relative, "A", "", "$A,\"\"\r\n"},
      {"a missing file is created with the one entry", std::nullopt, PathForm::Relative, "A", "1",
       "$A,\"1\"\r\n"},
      {"a file of length zero is replaced by the one entry", "", PathForm::Relative, "A", "1",
       "$A,\"1\"\r\n"},
      {"a comma in a value", "$B,\"2\"\r\n", PathForm::Relative, "A", "x, y",
       "$B,\"2\"\r\n$A,\"x, y\"\r\n"},
      {"the two-line form becomes entry lines", "$A\r\n\"1\"\r\n$B\r\n2\r\n", PathForm::Relative,
       "B", "3", "$A,\"1\"\r\n$B,\"3\"\r\n"},
      {"non-key fields are written back one per line, empty lines kept",
       "; two, words\r\n\r\n$A,\"1\"\r\n", PathForm::Relative, "A", "2",
       "; two\r\nwords\r\n\r\n$A,\"2\"\r\n"},
      {"a key field at the very end is dropped before the append", "$B,\"2\"\r\n$A",
       PathForm::Relative, "A", "1", "$B,\"2\"\r\n$A,\"1\"\r\n"},
      {"another key field at the very end is dropped", "$A,\"1\"\r\n$Z", PathForm::Relative, "A",
       "2", "$A,\"2\"\r\n"},
      {"absolute path under the install directory", "$A,\"1\"\r\n", PathForm::Absolute, "A", "2",
       "$A,\"2\"\r\n"},
      {"an install prefix in another case names another file", "$A,\"1\"\r\n",
       PathForm::AbsoluteOtherCase, "A", "2", "$A,\"1\"\r\n"},
  };
  for (const Case& c : cases) {
    fs::remove(Host(CfgFile));
    if (c.before) WriteText(CfgFile, *c.before);
    WriteSetting(PathOf(c.path), c.key, c.value);
    ASSERT_EQ(Exists(CfgFile), c.after.has_value()) << c.what;
    if (c.after) {
      EXPECT_EQ(ReadText(CfgFile), *c.after) << c.what;
    }
    EXPECT_FALSE(Exists(TmpFile)) << c.what;
    if (!c.value.empty() && c.path != PathForm::AbsoluteOtherCase) {
      EXPECT_EQ(ReadSetting(CfgFile, c.key, "fallback"), c.value) << c.what;
    }
  }
}

TEST_F(SettingsTest, WriteReplacesAStaleTemporaryFileAndKeepsTheFileName) {
  WriteText("DATA\\CONFIG\\tarvo.cfg", "$A,\"1\"\r\n");
  WriteText("DATA\\CONFIG\\TARVO.TMP", "left over from a crash, and longer than the new file");
  WriteSetting("DATA\\CONFIG\\TARVO.CFG", "A", "2");
  EXPECT_EQ(ReadText("DATA\\CONFIG\\tarvo.cfg"), "$A,\"2\"\r\n");
  EXPECT_EQ(ListFiles(InstallPath() + "DATA\\CONFIG\\*.*"), std::vector<std::string>{"tarvo.cfg"});
}

TEST_F(SettingsTest, AFailedTemporaryFileLeavesTheOldFileWhole) {
  // A directory in the temporary file's place makes writing it fail; the old
  // file must not have been touched.
  const std::string before = "$A,\"1\"\r\n$B,\"2\"\r\n";
  WriteText(CfgFile, before);
  fs::create_directory(Host(TmpFile));
  WriteSetting(CfgFile, "A", "3");
  EXPECT_EQ(ReadText(CfgFile), before);
  EXPECT_EQ(ReadSetting(CfgFile, "B", ""), "2");
}

TEST_F(SettingsTest, ReplacingWritesTheNewFileBesideTheOldOneAndRenamesIt) {
  // The old file's inode is gone after the write only because the new file was
  // renamed over it; an open reader of the old file still sees it whole.
  const std::string before = "$A,\"1\"\r\n";
  WriteText(CfgFile, before);
  struct stat old {};
  ASSERT_EQ(stat(Host(CfgFile).c_str(), &old), 0);
  FILE* reader = std::fopen(Host(CfgFile).c_str(), "rb");
  ASSERT_NE(reader, nullptr);
  WriteSetting(CfgFile, "A", "2");
  char buffer[64] = {};
  const size_t got = std::fread(buffer, 1, sizeof buffer, reader);
  std::fclose(reader);
  EXPECT_EQ(std::string(buffer, got), before);
  struct stat now {};
  ASSERT_EQ(stat(Host(CfgFile).c_str(), &now), 0);
  EXPECT_NE(now.st_ino, old.st_ino);
  EXPECT_EQ(ReadText(CfgFile), "$A,\"2\"\r\n");
}

TEST_F(SettingsTest, WritingAnExistingFileMakesTheInstallDirectoryCurrent) {
  WriteText(CfgFile, "$A,\"1\"\r\n");
  ASSERT_TRUE(ChangeDir("C:\\TARVO\\DATA\\CONFIG"));
  WriteSetting(CfgFile, "A", "2");
  EXPECT_EQ(fs::path(CurrentHostDir()), fs::path(root));
}

TEST(NumberTest, NumericValueReadsTheLeadingDecimalNumber) {
  const std::pair<const char*, double> cases[] = {
      {"12abc", 12},  {"abc", 0},          {" 9", 9},  {"1.0", 1},
      {"-3.5", -3.5}, {"+2", 2},           {"", 0},    {"-", 0},
      {".5", 0.5},    {"7.", 7},           {"1e5", 1}, {"0x10", 0},
      {"- 4", 0},     {"  -0.25x", -0.25}, {"007", 7}, {"3 4", 3},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(NumericValue(text), value) << '"' << text << '"';
}

TEST(NumberTest, RoundHalfEvenGoesToTheEvenNeighbourOnHalves) {
  const std::pair<double, long> cases[] = {
      {7.5, 8}, {6.5, 6}, {0.5, 0},   {1.5, 2},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4, 2}, {2.6, 3}, {-2.6, -3}, {-2.4, -2}, {0, 0},    {15, 15},   {1e30, LONG_MAX},
  };
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST_F(SettingsTest, SettingOnWhenTheNumberIsOne) {
  const std::pair<const char*, bool> cases[] = {
      {"1", true},  {"1.0", true}, {"01", true}, {" 1x", true},
      {"0", false}, {"2", false},  {"", false},  {"yes", false},
  };
  for (const auto& [stored, on] : cases) {
    WriteText(CfgFile, std::string("$Flag,\"") + stored + "\"\r\n");
    EXPECT_EQ(SettingOn(CfgFile, "Flag", "0"), on) << '"' << stored << '"';
  }
  fs::remove(Host(CfgFile));
  EXPECT_TRUE(SettingOn(CfgFile, "Flag", "1"));
  EXPECT_FALSE(SettingOn(CfgFile, "Flag", "0"));
}

// The configuration files an installation brings hold every key at its default.
class ShippedSettingsTest : public ShellTest {};

TEST_F(ShippedSettingsTest, ConfigurationFilesHoldTheDefaults) {
  const std::tuple<const char*, const char*, const char*> keys[] = {
      {"TARVO.CFG", "ThemeFile", "Default"},       {"TARVO.CFG", "Animations", "1"},
      {"TARVO.CFG", "ConfirmExit", "1"},           {"TARVO.CFG", "AssignFileTypes", "1"},
      {"TARVO.CFG", "GreyOutOnMsgBox", "0"},       {"DESKTOP.CFG", "ShowLinkDescriptions", "1"},
      {"DESKTOP.CFG", "ShowLinkTargetFiles", "1"}, {"DESKTOP.CFG", "LinkMenuOnLeftClick", "1"},
      {"DESKTOP.CFG", "ConfirmLinkDelete", "1"},
  };
  for (const auto& [file, key, value] : keys) {
    EXPECT_EQ(ReadSetting(std::string("DATA\\CONFIG\\") + file, key, "absent"), value) << key;
  }
  for (const char* file : {"DATA\\CONFIG\\TARVO.CFG", "DATA\\CONFIG\\DESKTOP.CFG"}) {
    const std::string text = ReadText(file);
    EXPECT_EQ(JoinTextLines(SplitTextLines(text)), text) << file << " has CR LF line ends";
  }
}

}  // namespace
