// The text viewer's line store. Input: one byte that picks a piece size
// (1..64), then the text of a file. Every display line holds at most 80
// glyph codes (32..126, 128..255 or the placeholder); loading in pieces of that size
// gives the same lines and character set as loading at once; and a text of
// printable ASCII and LF breaks exactly as the rule says (pieces of 78 while
// more than 80 columns are left).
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

  TextStore pieces;
  char* buffer = pieces.Reserve(text.size());
  for (size_t at = 0; at < text.size(); at += piece) {
    const size_t n = std::min(piece, text.size() - at);
    std::memcpy(buffer + at, text.data() + at, n);
    pieces.Arrived(at + n);
  }
  pieces.Finish(text.size());
  Require(Lines(pieces) == lines, "pieces give the lines of the whole");
  Require(pieces.TextEncoding() == whole.TextEncoding(), "pieces give the character set");

  const bool plain = std::all_of(text.begin(), text.end(),
                                 [](char c) { return (c >= 32 && c <= 126) || c == '\n'; });
  if (plain) Require(lines == Expected(text), "plain text breaks by the rule");
  return 0;
}
