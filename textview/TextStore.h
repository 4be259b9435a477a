// The text of a loaded file: its bytes, kept once, and an index of where each
// display line starts, so that a large file costs little more memory than its
// own size.
//
// A line of the file ends at LF, CR LF or a lone CR; a last line without an
// end counts. Tabs expand to the next multiple of 8 columns, then a line
// longer than 80 columns is broken into pieces of 78 and a last piece of at
// most 80. Text that is valid UTF-8 throughout is read as UTF-8 (a leading
// byte-order mark is not shown); anything else as code page 437. One character
// is one column; characters without a glyph show as their plain form or the
// placeholder (CharMap.h), so nothing is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TextStore {
 public:
  enum class Encoding { Utf8, Cp437 };

  // Loading in pieces: Reserve room for the file's length, write the bytes
  // that arrive into Buffer() and tell Arrived how many are there, then Finish
  // with the number that arrived in all (at most the reserved length). Reserve
  // and Arrived throw std::bad_alloc when memory runs out, and
  // std::overflow_error when the index cannot describe the text.
  char* Reserve(size_t length);
  char* Buffer() { return bytes_.get(); }
  void Arrived(size_t available);
  void Finish(size_t length);
  // Reserve, copy and Finish in one step.
  void Assign(std::string_view text);
  // Gives all memory back; the store is then empty.
  void Clear();

  // The display lines of the file.
  int64_t DisplayLines() const { return lines_; }
  Encoding TextEncoding() const { return encoding_; }
  // Display line 0..DisplayLines()-1 in glyph codes: 32..126, 128..255 and NoGlyph.
  std::string DisplayLine(int64_t line) const;

 private:
  struct Entry {
    size_t offset;   // the first byte of the line
    int lead;        // blanks that come first: the rest of a tab cut by the break
    int piece;       // which piece of its file line, modulo 4 (for the tab stops)
    bool continues;  // a piece after the first of its file line
  };
  struct Block {
    uint64_t base;
    std::vector<uint32_t> entries;
  };

  void Index(size_t end, bool final);
  void Restart(Encoding encoding);
  void OneCharacter(size_t start, size_t end, int width);
  void PlainRun(size_t start, size_t end);
  void SetBreak(size_t offset, int lead, int64_t column);
  void CommitBreakIfDue(int64_t column);
  void Push(size_t offset, int lead, int64_t piece, bool continues);
  Entry EntryAt(int64_t line) const;

  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  Encoding encoding_ = Encoding::Utf8;
  std::vector<Block> blocks_;
  int64_t lines_ = 0;

  // The indexer's place: the next byte, and within the current file line the
  // column reached, the breaks set so far and the one not yet certain (a break
  // stays only when more than two columns follow it).
  size_t next_ = 0;
  bool lineOpen_ = false;
  int64_t column_ = 0;
  int64_t breaks_ = 0;
  bool pending_ = false;
  size_t pendingOffset_ = 0;
  int pendingLead_ = 0;
  int64_t pendingColumn_ = 0;
};
