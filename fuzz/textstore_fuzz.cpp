// The text viewer's line store. Input: one byte that picks a piece size
// (1..64), then the text of a file. Every display line holds at most 80
// glyph codes (32..126, 128..255 or the placeholder); looking at the text 16
// bytes at a time gives the lines of 32; loading in pieces of that size
// gives the same lines and character set as loading at once; and a text of
// printable ASCII and LF breaks exactly as the rule says (pieces of 78 while
// more than 80 columns are left). The text written to a file and read where it
// lies, in pieces of that size plus 15, gives the same lines; cut to half its
// length and to nothing under the store, no line shows a byte past the end.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CharMap.h"
#include "FuzzTree.h"
#include "TextStore.h"

namespace {

std::vector<std::string> Lines(const TextStore& store) {
  std::vector<std::string> lines;
  for (int64_t i = 0; i < store.DisplayLines(); ++i) lines.push_back(store.DisplayLine(i));
  return lines;
}

// The display lines of printable ASCII text with LF line ends, by the rule.
std::vector<std::string> Expected(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (line.size() > 80) {
      lines.push_back(line.substr(0, 78));
      line.erase(0, 78);
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = data[0] % 64 + 1;
  const std::string text = InputText(data + 1, size - 1);

  TextStore whole;
  whole.Assign(text);
  const std::vector<std::string> lines = Lines(whole);
  for (const std::string& line : lines) {
    Require(line.size() <= 80, "a display line holds at most 80 columns");
    for (char c : line) {
      const auto code = static_cast<unsigned char>(c);
      Require(code >= 32, "a display line holds glyph codes only");
    }
  }

  // Looking at the text 16 bytes at a time gives the lines of 32.
  TextStore::AllowWideLooks(false);
  TextStore narrow;
  narrow.Assign(text);
  TextStore::AllowWideLooks(true);
  Require(Lines(narrow) == lines, "either width of vector gives the same lines");

  TextStore pieces;
  char* buffer = pieces.Reserve(text.size());
  for (size_t at = 0; at < text.size(); at += piece) {
    const size_t n = std::min(piece, text.size() - at);
    std::copy_n(text.data() + at, n, buffer + at);
    pieces.Arrived(at + n);
  }
  pieces.Finish(text.size());
  Require(Lines(pieces) == lines, "pieces give the lines of the whole");
  Require(pieces.TextEncoding() == whole.TextEncoding(), "pieces give the character set");

  // The same text in a file, read where it lies in small pieces, gives the
  // same lines; cut short under the store, it shows no byte past its end.
  MakeFuzzTree();
  WriteTreeFile("FUZZ.TXT", text);
  const std::string host = FuzzTreeHost() + "FUZZ.TXT";
  TextStore file;
  Require(file.Open(host), "a written file opens");
  while (file.IndexPiece(piece + 15)) {
  }
  Require(Lines(file) == lines, "a file read in pieces gives the lines of the text");
  Require(file.TextEncoding() == whole.TextEncoding(), "a file gives the character set");
  for (const size_t cut : {text.size() / 2, size_t{0}}) {
    Require(truncate(host.c_str(), static_cast<off_t>(cut)) == 0, "the file is cut");
    Require(file.Changed() || cut == text.size(), "a shorter file counts as changed");
    for (const std::string& line : Lines(file)) {
      Require(line.size() <= 80, "a line of a changed file holds at most 80 columns");
      if (cut == 0) {
        Require(line.find_first_not_of(' ') == std::string::npos,
                "an emptied file shows nothing of what it held");
      }
    }
  }

  const bool plain = std::all_of(text.begin(), text.end(),
                                 [](char c) { return (c >= 32 && c <= 126) || c == '\n'; });
  if (plain) Require(lines == Expected(text), "plain text breaks by the rule");
  return 0;
}
