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
#include "SettingsTable.h"
#include "Startup.h"

namespace {

namespace fs = std::filesystem;

const std::string CfgFile = "DATA\\CONFIG\\TEST.CFG";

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

// InstallPath() has to end in a backslash, as the relative name is appended to it directly. The
// third form lowers only that prefix, so it differs from the second in nothing but the case of the
// install directory.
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
  // ReadField moves pos past the field it hands out and returns false once no further field
  // starts, which ends the loop.
  for (std::string field; ReadField(text, pos, field);) fields.push_back(field);
  return fields;
}

TEST(ReadFieldTest, DelimitedFieldRules) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> fields;
  };
  // A line end closes a field but does not open one by itself. In the empty line case the text
  // yields a, then the empty second line, then b, and nothing after the last CR LF. In the same
  // way "a," gives one field, while "a,,b" gives three.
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
    // An empty string here makes a file of length zero, which is a different case from having no
    // file.
    std::optional<std::string> content;  // nothing: no file
    PathForm path;
    std::string key;
    std::string expected;  // the fallback is always "fallback"
  };
  // The field after a $ field is taken as its value without a look at its content. In the $B,$A
  // case, $A is therefore the value of B, and the x on the next line is no key, so A is not found.
  // An empty stored value still counts as found and is not replaced by the fallback.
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
    // The previous case's file has to go first, or a case without content would read it.
    fs::remove(Host(CfgFile));
    if (c.content) WriteText(CfgFile, *c.content);
    EXPECT_EQ(ReadSetting(PathOf(c.path), c.key, "fallback"), c.expected) << c.what;
  }
}

TEST_F(SettingsTest, ABatchReadsEachFileOnceAndRereadsAfterAWrite) {
  WriteText(CfgFile, "$A,\"1\"\r\n");
  {
    // The batch lasts until the end of this block, and the reads inside it depend on what it has
    // already read.
    SettingsBatch batch;
    EXPECT_EQ(ReadSetting(CfgFile, "A", "fallback"), "1");
    // Changed behind the shell's back: the batch keeps what it read.
    WriteText(CfgFile, "$A,\"2\"\r\n");
    // Both spellings of the path share one kept copy; otherwise this read would find the 2 that is
    // now on disk.
    EXPECT_EQ(ReadSetting(PathOf(PathForm::Absolute), "A", "fallback"), "1");
    // Through another name of the same file, the shell's own write shows.
    WriteSetting(PathOf(PathForm::Absolute), "B", "3");
    // The write has to start from the file on disk and not from the kept copy, or it would put the
    // old 1 back over the outside change to A.
    EXPECT_EQ(ReadSetting(CfgFile, "A", "fallback"), "2");
    EXPECT_EQ(ReadSetting(CfgFile, "B", "fallback"), "3");
    // With the file gone, the 3 read below can only come from what the outer batch has kept.
    fs::remove(Host(CfgFile));
    { SettingsBatch inner; }
    EXPECT_EQ(ReadSetting(CfgFile, "B", "fallback"), "3") << "an inner batch's end forgets nothing";
  }
  // The outer batch has ended, so this read goes to the disk again and finds no file.
  EXPECT_EQ(ReadSetting(CfgFile, "B", "fallback"), "fallback");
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
  // A write parses the whole file and puts its fields out again, so entries it does not concern
  // change their form too: $B, 2 becomes $B,"2", and two-line entries become single lines. An
  // empty value removes the key from a file with content, but on a missing file it creates the
  // entry with empty quotes. A $ field at the very end has no value and is lost in the rewrite.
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
    // The assertion ends the test on a mismatch, so the text below is not read from a file that
    // should exist but does not.
    ASSERT_EQ(Exists(CfgFile), c.after.has_value()) << c.what;
    if (c.after) {
      EXPECT_EQ(ReadText(CfgFile), *c.after) << c.what;
    }
    // This counts whatever lies in the directory, so it also shows that the path with the prefix
    // in another case added no second file here.
    EXPECT_EQ(ListFiles(InstallPath() + "DATA\\CONFIG\\*.*").size(), c.after ? 1u : 0u)
        << c.what << ": a temporary file was left";
    // An empty value is left out because its key may be gone, and the read would then give the
    // fallback. The path in another case is left out because that write does not reach this file.
    if (!c.value.empty() && c.path != PathForm::AbsoluteOtherCase) {
      EXPECT_EQ(ReadSetting(CfgFile, c.key, "fallback"), c.value) << c.what;
    }
  }
}

TEST_F(SettingsTest, QuotesAndLineEndsInFieldsNeverAddEntries) {
  struct Case {
    const char* what;
    std::string before;
    std::string key, value;
    std::string after;
    std::vector<std::pair<std::string, std::string>> reads;  // key, value read afterwards
  };
  // Stored as given, the value x",$B,"evil would close its quotes early and add a $B entry ahead
  // of the real one, and the first match wins. With single quotes it stays one field. Lookups
  // treat the key the same way, so a"b and a'b find the same entry. A field with a comma, a line
  // end or blanks at its edges needs quotes around it, or the next read would split or trim it.
  const Case cases[] = {
      {"a quoted field holding a comma and a key stays one field",
       "\"x,$k\"\r\n",
       "k",
       "v",
       "\"x,$k\"\r\n$k,\"v\"\r\n",
       {{"k", "v"}}},
      {"a quoted field holding a line end and a key stays one field",
       "\"x\r\n$k\"\r\n",
       "k",
       "v",
       "\"x\r\n$k\"\r\n$k,\"v\"\r\n",
       {{"k", "v"}}},
      {"a double quote in a value is stored as a single quote",
       "$A,\"1\"\r\n$B,\"real\"\r\n",
       "A",
       "x\",$B,\"evil",
       "$A,\"x',$B,'evil\"\r\n$B,\"real\"\r\n",
       {{"A", "x',$B,'evil"}, {"B", "real"}}},
      {"a double quote in a new key is stored as a single quote",
       "",
       "a\"b",
       "1",
       "$a'b,\"1\"\r\n",
       {{"a\"b", "1"}, {"a'b", "1"}}},
      {"a key field holding a double quote is the key of its stored form",
       "$a\"b,\"1\"\r\n$B,\"2\"\r\n",
       "a\"b",
       "3",
       "$a'b,\"3\"\r\n$B,\"2\"\r\n",
       {{"a\"b", "3"}, {"a'b", "3"}, {"B", "2"}}},
      {"a key field holding a comma keeps its quotes",
       "\"$a,b\",\"1\"\r\n",
       "a,b",
       "2",
       "\"$a,b\",\"2\"\r\n",
       {{"a,b", "2"}}},
      {"a new key holding a line end stays one key",
       "$B,\"2\"\r\n",
       "x\r\n$B",
       "evil",
       "$B,\"2\"\r\n\"$x\r\n$B\",\"evil\"\r\n",
       {{"B", "2"}}},
      {"blanks at either end of a field are kept by quotes",
       "\"  x\"\r\n\"y  \"\r\n$A,\"1\"\r\n",
       "A",
       "2",
       "\"  x\"\r\n\"y  \"\r\n$A,\"2\"\r\n",
       {{"A", "2"}}},
      {"a quote inside a plain field becomes a single quote",
       "a\"b\r\n",
       "A",
       "1",
       "\"a'b\"\r\n$A,\"1\"\r\n",
       {{"A", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(CfgFile, c.before);
    WriteSetting(CfgFile, c.key, c.value);
    EXPECT_EQ(ReadText(CfgFile), c.after);
    for (const auto& [key, value] : c.reads)
      EXPECT_EQ(ReadSetting(CfgFile, key, "fallback"), value);
    // What was written keeps its fields through a second write.
    std::vector<std::string> fields = AllFields(c.after);
    // Writing an unrelated key forces another full rewrite. The earlier fields must come back in
    // the same order, with the new pair after them.
    WriteSetting(CfgFile, "Other", "1");
    fields.insert(fields.end(), {"$Other", "1"});
    EXPECT_EQ(AllFields(ReadText(CfgFile)), fields);
  }
  // This gives a value in the form the file will hold, which is also what a later ReadSetting
  // returns for it.
  EXPECT_EQ(StoredSettingValue("say \"hi\""), "say 'hi'");
}

TEST_F(SettingsTest, OnlyThisProcessesTemporaryFileIsUsed) {
  // The name is built from the lower-case spelling, that of the file on disk, although the write
  // below asks for TARVO.CFG.
  const std::string mine = TemporaryPath(InstallPath() + "DATA\\CONFIG\\tarvo.cfg");
  WriteText("DATA\\CONFIG\\tarvo.cfg", "$A,\"1\"\r\n");
  WriteText("DATA\\CONFIG\\TARVO.TMP", "another program's file");
  WriteText("DATA\\CONFIG\\tarvo.cfg.1.tmp", "another shell's temporary file");
  // A leftover now sits under this process's own temporary name. The write has to get past it and
  // leave no trace of it, while the two files with similar names stay.
  std::filesystem::copy_file(Host("DATA\\CONFIG\\TARVO.TMP"), HostPath(mine).value());
  WriteSetting("DATA\\CONFIG\\TARVO.CFG", "A", "2");
  EXPECT_EQ(ReadText("DATA\\CONFIG\\tarvo.cfg"), "$A,\"2\"\r\n");
  // The exact list shows three things at once: the leftover is gone, the foreign files are still
  // there, and the settings file has kept its lower-case name.
  EXPECT_EQ(ListFiles(InstallPath() + "DATA\\CONFIG\\*.*"),
            (std::vector<std::string>{"tarvo.cfg", "tarvo.cfg.1.tmp", "TARVO.TMP"}));
  EXPECT_EQ(ReadText("DATA\\CONFIG\\tarvo.cfg.1.tmp"), "another shell's temporary file");
}

TEST_F(SettingsTest, AFailedTemporaryFileLeavesTheOldFileWhole) {
  // A directory in the temporary file's place makes writing it fail; the old
  // file must not have been touched, nor a missing one created.
  for (const std::optional<std::string>& before :
       {std::optional<std::string>("$A,\"1\"\r\n$B,\"2\"\r\n"), std::optional<std::string>(),
        std::optional<std::string>("")}) {
    fs::remove(Host(CfgFile));
    if (before) WriteText(CfgFile, *before);
    const std::string temp = HostPath(TemporaryPath(InstallPath() + CfgFile)).value();
    fs::create_directory(temp);
    WriteSetting(CfgFile, "A", "3");
    // has_value() is true for the empty string as well, so a file of length zero has to remain,
    // still empty.
    EXPECT_EQ(Exists(CfgFile), before.has_value());
    if (before) {
      EXPECT_EQ(ReadText(CfgFile), *before);
    }
    // fs::remove takes an empty directory as well as a file, which frees the temporary name for
    // the next round.
    fs::remove(temp);
  }
}

TEST_F(SettingsTest, ReplacingWritesTheNewFileBesideTheOldOneAndRenamesIt) {
  // The old file's inode is gone after the write only because the new file was
  // renamed over it; a second name of the old file still shows it whole. This
  // holds for an empty file too, which is replaced by the one entry.
  for (const std::string before : {"$A,\"1\"\r\n", ""}) {
    SCOPED_TRACE(before);
    fs::remove(Host(CfgFile));
    // create_hard_link throws when the new name already exists, so the link from the previous
    // round is removed first.
    fs::remove(Host("DATA\\CONFIG\\OLD.CFG"));
    WriteText(CfgFile, before);
    fs::create_hard_link(Host(CfgFile), Host("DATA\\CONFIG\\OLD.CFG"));
    WriteSetting(CfgFile, "A", "2");
    EXPECT_EQ(ReadText("DATA\\CONFIG\\OLD.CFG"), before);
    EXPECT_EQ(ReadText(CfgFile), "$A,\"2\"\r\n");
    // The link gave the old file two names. A count of 1 shows that CfgFile is now a file of its
    // own, sharing nothing with OLD.CFG.
    EXPECT_EQ(fs::hard_link_count(Host(CfgFile)), 1u);
  }
}

TEST_F(SettingsTest, WritingLeavesTheCurrentDirectoryAlone) {
  // One round updates an entry and the other fills a file of length zero; neither may end in
  // another directory.
  for (const char* before : {"$A,\"1\"\r\n", ""}) {
    WriteText(CfgFile, before);
    ASSERT_TRUE(ChangeDir("C:\\TARVO\\DATA\\CONFIG"));
    WriteSetting(CfgFile, "A", "2");
    EXPECT_EQ(fs::path(CurrentHostDir()), fs::path(Host("DATA\\CONFIG")));
  }
}

TEST(NumberTest, NumericValueReadsTheLeadingDecimalNumber) {
  // Blanks may come before the sign but not after it, so " 9" is 9 and "- 4" is 0. Reading stops
  // at the first character that does not fit, and text without a leading number gives 0. Exponents
  // and hexadecimal are not understood: "1e5" is 1 and "0x10" is 0, where strtod would give 100000
  // and 16. The expected fractions are exact in binary, so comparing with == is sound.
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
  // A half goes to whichever neighbour is even: 7.5 gives 8 but 6.5 gives 6, and -1.5 and -2.5
  // both give -2. Other values go to the nearest whole number. 1e30 does not fit in a long and is
  // held at LONG_MAX, since converting it directly would be undefined behaviour.
  const std::pair<double, long> cases[] = {
      {7.5, 8}, {6.5, 6}, {0.5, 0},   {1.5, 2},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
      {2.4, 2}, {2.6, 3}, {-2.6, -3}, {-2.4, -2}, {0, 0},    {15, 15},   {1e30, LONG_MAX},
  };
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}

TEST_F(SettingsTest, SettingOnWhenTheNumberIsOne) {
  // The number decides, not the spelling: "01" and " 1x" both read as 1 and are on. "yes" and the
  // empty text read as 0 and are off, and so is 2, although it is not zero.
  const std::pair<const char*, bool> cases[] = {
      {"1", true},  {"1.0", true}, {"01", true}, {" 1x", true},
      {"0", false}, {"2", false},  {"", false},  {"yes", false},
  };
  for (const auto& [stored, on] : cases) {
    WriteText(CfgFile, std::string("$Flag,\"") + stored + "\"\r\n");
    EXPECT_EQ(SettingOn(CfgFile, "Flag", "0"), on) << '"' << stored << '"';
  }
  // Without a file the fallback text takes the place of the stored one, so "1" gives on and "0"
  // gives off.
  fs::remove(Host(CfgFile));
  EXPECT_TRUE(SettingOn(CfgFile, "Flag", "1"));
  EXPECT_FALSE(SettingOn(CfgFile, "Flag", "0"));
}

// The three readings of a flag side by side: where they part is where a reader
// and the settings page may disagree.
TEST(OnRuleTest, EachRuleReadsTheTextItsWay) {
  struct Case {
    const char* text;
    bool numberOne, exactOne, roundsToOne;
  };
  // NumberOne wants the leading number to equal 1, ExactOne wants the text to be just "1", and
  // RoundsToOne rounds the number first. So "1.0" fails only ExactOne, while "0.6" and "1.4" pass
  // only RoundsToOne. The halves fail even there, because rounding to even takes 0.5 to 0 and 1.5
  // to 2.
  const Case cases[] = {
      {"1", true, true, true},      {"1.0", true, false, true},  {" 1x", true, false, true},
      {"0.6", false, false, true},  {"1.4", false, false, true}, {"1.5", false, false, false},
      {"0.5", false, false, false}, {"", false, false, false},   {"yes", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextOn(c.text, OnRule::NumberOne), c.numberOne) << '"' << c.text << '"';
    EXPECT_EQ(TextOn(c.text, OnRule::ExactOne), c.exactOne) << '"' << c.text << '"';
    EXPECT_EQ(TextOn(c.text, OnRule::RoundsToOne), c.roundsToOne) << '"' << c.text << '"';
  }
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
    // The fallback "absent" equals none of the defaults, so a key that is missing from its file
    // fails here instead of passing by way of the fallback.
    EXPECT_EQ(ReadSetting(std::string("DATA\\CONFIG\\") + file, key, "absent"), value) << key;
  }
  for (const char* file : {"DATA\\CONFIG\\TARVO.CFG", "DATA\\CONFIG\\DESKTOP.CFG"}) {
    const std::string text = ReadText(file);
    // Splitting the text and joining it again must give the same bytes, so a line that ends in a
    // lone LF would show up as a difference.
    EXPECT_EQ(JoinTextLines(SplitTextLines(text)), text) << file << " has CR LF line ends";
  }
}

}  // namespace
