// The line store of the text viewer: line ends, the break rule, tabs, UTF-8
// and the PC character set, and loading in pieces.
#include "TextStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CharMap.h"

namespace {

std::vector<std::string> Lines(const TextStore& store) {
  std::vector<std::string> lines;
  for (int64_t i = 0; i < store.DisplayLines(); ++i) lines.push_back(store.DisplayLine(i));
  return lines;
}

std::vector<std::string> Lines(const std::string& text) {
  TextStore store;
  store.Assign(text);
  return Lines(store);
}

std::string Chars(size_t n, char c = 'x') {
  return std::string(n, c);
}

struct Case {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.what;
}

TEST(TextStoreTest, LinesEndAtLfCrLfAndALoneCr) {
  Check({
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR", "a\rb\r", {"a", "b"}},
      {"mixed, with empty lines", "a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},
      {"a last line without an end", "a\nlast", {"a", "last"}},
      {"only a line end", "\n", {""}},
      {"CR then CR LF", "a\r\r\n", {"a", ""}},
  });
}

TEST(TextStoreTest, LongLinesBreakIntoPiecesOf78AndALastOfAtMost80) {
  Check({
      {"80 stay whole", Chars(80), {Chars(80)}},
      {"81", Chars(81), {Chars(78), Chars(3)}},
      {"158", Chars(158), {Chars(78), Chars(80)}},
      {"159", Chars(159), {Chars(78), Chars(78), Chars(3)}},
      {"200", Chars(200), {Chars(78), Chars(78), Chars(44)}},
      {"the next line starts afresh",
       Chars(81) + "\n" + Chars(80),
       {Chars(78), Chars(3), Chars(80)}},
  });
  // 1282 pieces of 78 leave 4 columns for the last.
  EXPECT_EQ(Lines(Chars(100000)).size(), 1283u);
}

TEST(TextStoreTest, TabsExpandToMultiplesOfEightBeforeTheBreak) {
  Check({
      {"tab stops", "a\tb\tc\t\td", {"a       b       c               d"}},
      {"a tab at a stop", "\tx", {"        x"}},
      {"a tab counts for the break", "\t\t\t\t\t\t\t\t\t\t" + Chars(1), {Chars(78, ' '), "  x"}},
      {"a tab cut by the break", Chars(76) + "\tyz", {Chars(76) + "  ", "  yz"}},
      {"stops in a later piece keep the line's columns",
       Chars(78) + "\tb\tc",
       {Chars(78), "  b       c"}},
      {"a tab that ends the line at 80 keeps it whole", Chars(76) + "\t", {Chars(76) + "    "}},
  });
}

TEST(TextStoreTest, Utf8IsReadByCharacterWithPlainFormsAndThePlaceholder) {
  const std::string nothing(1, NoGlyph);
  Check({
      {"accented letters of the PC character set are its glyphs",
       "caf\xC3\xA9 \xC3\x85",
       {"caf\x82 \x8F"}},
      {"accented letters outside it are their plain forms", "\xC3\x80\xC5\x82", {"Al"}},
      {"typographic quotes and dashes",
       "\xE2\x80\x9Chi\xE2\x80\x9D \xE2\x80\x94 it\xE2\x80\x99s",
       {"\"hi\" - it's"}},
      {"box drawing of the PC character set",
       "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90",
       {"\xDA\xC4\xBF"}},
      {"box drawing outside it", "\xE2\x94\x8F\xE2\x94\x81\xE2\x95\xAE", {"+-+"}},
      // Through the Unicode decompositions: down to the first form with a
      // glyph of the PC character set.
      {"Romanian letters with a comma below", "\xC8\x98tiin\xC8\x9B\xC4\x83", {"Stiinta"}},
      {"Vietnamese letters with two marks", "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t", {"Ti\x88ng Viet"}},
      {"a mark over a PC letter keeps the PC letter", "\xC7\x96", {"\x81"}},
      {"a letter of its own that is another's", "\xE2\x84\xAB", {"\x8F"}},
      {"wide letters", "\xEF\xBC\xA1\xEF\xBD\x82", {"Ab"}},
      {"no plain form",
       "a\xE6\x97\xA5"
       "b\xF0\x9F\x98\x80",
       {"a" + nothing + "b" + nothing}},
      {"control characters", std::string("a\x01\x1b\x7f", 4), {"a" + nothing + nothing + nothing}},
      {"a leading byte-order mark is not shown", "\xEF\xBB\xBFhi", {"hi"}},
      {"one character is one column",
       Chars(40, 'a') +
           [] {
             std::string s;
             for (int i = 0; i < 41; ++i) s += "\xC3\xA9";
             return s;
           }(),
       {Chars(40, 'a') + Chars(38, '\x82'), Chars(3, '\x82')}},
  });
  TextStore store;
  store.Assign("\xC3\xA9");
  EXPECT_EQ(store.TextEncoding(), TextStore::Encoding::Utf8);
}

TEST(TextStoreTest, AnythingElseIsThePcCharacterSet) {
  const std::string nothing(1, NoGlyph);
  Check({
      {"a code-page letter", "caf\x82", {"caf\x82"}},
      {"code-page boxes",
       "\xDA\xC4\xBF\r\n\xB3 \xB3\r\n\xC0\xC4\xD9",
       {"\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"}},
      {"valid UTF-8 before a stray byte", "\xC3\xA9\x82", {"\xC3\xA9\x82"}},
      {"a sequence cut at the end", "ab\xC3", {"ab\xC3"}},
      {"a surrogate", "\xED\xA0\x80", {"\xED\xA0\x80"}},
      {"an overlong form", "\xC0\xAF", {"\xC0\xAF"}},
      {"a byte-order mark is shown", "\xEF\xBB\xBF\x82", {"\xEF\xBB\xBF\x82"}},
      {"shades and blocks", "\xB0\xB1\xB2\xDB", {"\xB0\xB1\xB2\xDB"}},
      {"control characters and 127 have no glyph",
       std::string("a\x01\x7f", 3),
       {"a" + nothing + nothing}},
  });
  TextStore store;
  store.Assign("\x82");
  EXPECT_EQ(store.TextEncoding(), TextStore::Encoding::Cp437);
}

TEST(TextStoreTest, ThePcCharacterSetTable) {
  struct Byte {
    uint8_t byte;
    char32_t character;
  };
  const Byte bytes[] = {{0x41, U'A'},      {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'},
                        {0xC5, U'\u253C'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'}};
  for (const Byte& b : bytes) EXPECT_EQ(Cp437Character(b.byte), b.character) << int(b.byte);
}

TEST(TextStoreTest, LoadingInPiecesGivesTheSameLines) {
  const std::vector<std::string> texts = {
      "caf\xC3\xA9\r\n\xE2\x80\x94\tx\r" + Chars(90) + "\r\n\r\n\xF0\x9F\x98\x80 end\r",
      "\xEF\xBB\xBF"
      "bom\n" +
          Chars(170) + "\t\t\xC3\xA9\n",
      "valid \xC3\xA9 first\r\n" + Chars(100) + "\r\nthen a stray \x82 byte\r\n",
  };
  for (const std::string& text : texts) {
    const std::vector<std::string> whole = Lines(text);
    for (size_t piece : {1, 2, 3, 5, 64}) {
      TextStore store;
      char* buffer = store.Reserve(text.size());
      for (size_t at = 0; at < text.size(); at += piece) {
        const size_t n = std::min(piece, text.size() - at);
        std::copy_n(text.data() + at, n, buffer + at);
        store.Arrived(at + n);
      }
      store.Finish(text.size());
      EXPECT_EQ(Lines(store), whole) << "pieces of " << piece;
    }
  }
}

// The display lines of text by the rule, for letters, blanks, tabs, "é" and
// the three line ends: lines split at LF, CR LF and a lone CR, tabs expanded
// to the next multiple of 8, then pieces of 78 while more than 80 are left.
// In UTF-8 text "é" is one column of glyph 0x82; in the PC character set
// every byte is one column, shown as itself.
std::vector<std::string> ByTheRule(const std::string& text, bool utf8) {
  std::vector<std::string> lines;
  std::string line;
  auto end = [&] {
    while (line.size() > 80) {
      lines.push_back(line.substr(0, 78));
      line.erase(0, 78);
    }
    lines.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end();
    } else if (c == '\t') {
      line.append(8 - line.size() % 8, ' ');
    } else if (utf8 && text.compare(i, 2, "\xC3\xA9") == 0) {
      line += '\x82';
      ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) end();
  return lines;
}

// Some 20000 lines of 0 to 170 columns, most of them short, ended by LF,
// CR LF or a lone CR; a few hold tabs or "é".
std::string ManyLines() {
  std::string text;
  uint32_t seed = 7;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245 + 12345;
    return (seed >> 8 & 0xFFFF) % n;
  };
  for (int i = 0; i < 20000; ++i) {
    const uint32_t kind = next(100);
    const uint32_t length = kind < 80 ? next(81) : next(171);
    for (uint32_t k = 0; k < length; ++k) {
      const uint32_t r = next(1000);
      text += kind % 10 == 1 && r < 40   ? "\t"
              : kind % 10 == 2 && r < 40 ? "\xC3\xA9"
              : r < 150                  ? " "
                                         : std::string(1, static_cast<char>('a' + r % 26));
    }
    const uint32_t e = next(10);
    text += e < 7 ? "\n" : e < 9 ? "\r\n" : "\r";
  }
  return text;
}

// Most text is lines of plain bytes that fit in a display line, which the
// index takes 64 bytes at a time; the lines are the rule's wherever the 64
// bytes fall, with either width of vector, in memory and read from a file,
// and in the PC character set once a stray byte at the very end shows it.
TEST(TextStoreTest, ManyShortLinesAreTheLinesOfTheRule) {
  const std::string utf8 = ManyLines();
  const std::string pc = utf8 + "\x82";
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tarvo-textstore-" + std::to_string(getpid()));
  for (const bool wide : {true, false}) {
    TextStore::AllowWideLooks(wide);
    for (const std::string* text : {&utf8, &pc}) {
      SCOPED_TRACE(testing::Message() << (wide ? "wide" : "narrow") << ", "
                                      << (text == &utf8 ? "UTF-8" : "PC character set"));
      const std::vector<std::string> expected = ByTheRule(*text, text == &utf8);
      ASSERT_GT(expected.size(), 20000u);
      EXPECT_EQ(Lines(*text), expected);
      std::ofstream(file, std::ios::binary) << *text;
      TextStore store;
      ASSERT_TRUE(store.Open(file.string()));
      while (store.IndexPiece(size_t{600} << 10)) {
      }
      EXPECT_EQ(Lines(store), expected);
    }
  }
  TextStore::AllowWideLooks(true);
  std::filesystem::remove(file);
}

TEST(TextStoreTest, ClearGivesEverythingBack) {
  TextStore store;
  store.Assign("a\nb\n");
  store.Clear();
  EXPECT_EQ(store.DisplayLines(), 0);
  EXPECT_EQ(store.DisplayLine(0), "");
}

}  // namespace
