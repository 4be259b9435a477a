// The documents and shipped files that repeat a fact of the code agree with
// it: the settings table, the accessory table and the project's version. Each
// failure says what to write where.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "BuiltInAccessories.h"
#include "Fixture.h"
#include "SettingsTable.h"
#include "ShellVersion.h"

namespace {

std::string Source(const std::string& relative) {
  return ReadHostFile(std::string(TARVO_SOURCE_DIR) + "/" + relative);
}

// A file below the install directory as the source tree's data/ holds it.
std::string ShippedPath(std::string file) {
  for (char& c : file) {
    if (c == '\\') c = '/';
  }
  return "data/" + file;
}

// The name of a file below the install directory, without its folders.
std::string BaseName(const std::string& file) {
  return file.substr(file.find_last_of('\\') + 1);
}

// The read-me's table of settings as the settings table gives it.
std::string SettingsTableText() {
  std::string text =
      "| setting | file | key | without the key | shipped | what it does |\n"
      "|---|---|---|---|---|---|\n";
  for (const SettingKey* s : AllSettings) {
    text += std::string("| ") + s->label + " | `" + BaseName(s->file) + "` | `" + s->key + "` | `" +
            s->fallback + "` | `" + ShippedValue(*s) + "` | " + s->help + " |\n";
  }
  return text;
}

// The lines of text from the one that begins with start up to the first line
// that does not begin with "|", each with its line end; "" without such a line.
std::string TableAt(const std::string& text, const std::string& start) {
  size_t from = text.find("\n" + start);
  if (from == std::string::npos) return "";
  ++from;
  size_t end = from;
  while (end < text.size() && text[end] == '|') {
    const size_t next = text.find('\n', end);
    end = next == std::string::npos ? text.size() : next + 1;
  }
  return text.substr(from, end - from);
}

// Text as a reader sees it: lower case, man's escaped hyphens plain, every run
// of blanks and line ends one blank.
std::string Plain(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += static_cast<char>(std::tolower(c));
    }
  }
  return out;
}

const char* const NumberWords[] = {"no",    "one",   "two",  "three", "four",   "five",  "six",
                                   "seven", "eight", "nine", "ten",   "eleven", "twelve"};

// What is wrong with how a document counts and names the accessories: every
// "<number> built-in accessories" gives their number, at least one does
// (when needsCount), and each accessory is named.
std::string AccessoryMistakes(const std::string& document, bool needsCount) {
  const std::string text = Plain(document);
  const size_t count = BuiltInAccessories().size();
  const std::string right = std::string(NumberWords[count]) + " built-in accessories";
  std::string mistakes;
  bool counted = false;
  for (size_t at = text.find(" built-in accessories"); at != std::string::npos;
       at = text.find(" built-in accessories", at + 1)) {
    const size_t word = text.rfind(' ', at - 1) + 1;
    const std::string number = text.substr(word, at - word);
    for (const char* w : NumberWords) {
      if (number == w && number != NumberWords[count]) {
        mistakes += "says \"" + number + " built-in accessories\" where it should say \"";
        mistakes += right + "\"; ";
      }
    }
    counted = counted || number == NumberWords[count];
  }
  if (needsCount && !counted) mistakes += "never says \"" + right + "\"; ";
  for (const AccessoryEntry& accessory : BuiltInAccessories()) {
    if (text.find(Plain(accessory.name)) == std::string::npos) {
      mistakes += std::string("does not name the ") + accessory.name + "; ";
    }
  }
  return mistakes;
}

TEST(DocsTest, TheShippedSettingsFilesHoldTheTablesValues) {
  std::vector<std::string> files;
  for (const SettingKey* s : AllSettings) {
    if (std::find(files.begin(), files.end(), s->file) == files.end()) files.push_back(s->file);
  }
  for (const std::string& file : files) {
    std::string expected;
    for (const SettingKey* s : AllSettings) {
      if (s->file == file)
        expected += std::string("$") + s->key + ",\"" + ShippedValue(*s) + "\"\r\n";
    }
    EXPECT_EQ(Source(ShippedPath(file)), expected)
        << ShippedPath(file) << " must hold the shipped values of tarvolib/SettingsTable.h, in "
        << "its order, with CR LF line ends:\n"
        << expected;
  }
}

TEST(DocsTest, TheReadMesTableOfSettingsIsTheSettingsTable) {
  const std::string expected = SettingsTableText();
  EXPECT_EQ(TableAt(Source("README.md"), "| setting |"), expected)
      << "README.md's table of settings must be the one tarvolib/SettingsTable.h gives:\n"
      << expected;
}

TEST(DocsTest, EveryDocumentCountsAndNamesTheAccessories) {
  const std::string cmake = Source("CMakeLists.txt");
  const size_t description = cmake.find("set(CPACK_PACKAGE_DESCRIPTION\n");
  ASSERT_NE(description, std::string::npos);
  struct Document {
    const char* name;
    std::string text;
    bool needsCount;
  };
  const Document documents[] = {
      {"README.md", Source("README.md"), true},
      {"data/README.TXT", Source("data/README.TXT"), false},
      {"packaging/tarvo.1", Source("packaging/tarvo.1"), true},
      {"packaging/invalid.tarvo.shell.metainfo.xml",
       Source("packaging/invalid.tarvo.shell.metainfo.xml"), true},
      {"packaging/changelog", Source("packaging/changelog"), true},
      {"CPACK_PACKAGE_DESCRIPTION in CMakeLists.txt",
       cmake.substr(description, cmake.find("\")", description) - description), true},
  };
  for (const Document& d : documents) {
    EXPECT_EQ(AccessoryMistakes(d.text, d.needsCount), "")
        << d.name << " must count and name the accessories of desktop/BuiltInAccessories.cpp";
  }
}

// The first place of each document that names a version names the project's.
TEST(DocsTest, EveryDocumentGivesTheProjectsVersion) {
  struct Document {
    const char* name;
    const char* before;  // what comes before a version there
    const char* after;
  };
  const Document documents[] = {
      {"packaging/tarvo.1", "\"tarvo ", "\""},
      {"packaging/tarvo-icon.1", "\"tarvo ", "\""},
      {"packaging/changelog", "tarvo (", ")"},
      {"packaging/invalid.tarvo.shell.metainfo.xml", "<release version=\"", "\""},
      {"data/README.TXT", "THE TARVO GRAPHICAL SHELL ", "\r\n"},
  };
  for (const Document& d : documents) {
    const std::string text = Source(d.name);
    const std::string expected = d.before + std::string(ShellVersion) + d.after;
    EXPECT_EQ(text.find(d.before), text.find(expected))
        << d.name << " must give the version of CMakeLists.txt's project() first: " << expected;
    EXPECT_NE(text.find(expected), std::string::npos) << d.name;
  }
}

}  // namespace
