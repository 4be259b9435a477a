// The text of a file as display lines, without holding the file: the bytes
// stay in the file (or in the caller's buffer) and are read again, a display
// line at a time, when a line is drawn. An index keeps one entry for every
// block of display lines; the lines inside a block are found again by reading
// the block from its entry, and the last blocks found are kept. So the memory
// stays small for a file of any length, including one of bare line ends.
//
// A line of the file ends at LF, CR LF or a lone CR; a last line without an
// end counts. Tabs expand to the next multiple of 8 columns, then a line
// longer than 80 columns is broken into pieces of 78 and a last piece of at
// most 80. Text that is valid UTF-8 throughout is read as UTF-8 (a leading
// byte-order mark is not shown); anything else as code page 437. One character
// is one column; characters without a glyph show as their plain form or the
// placeholder (CharMap.h), so nothing is dropped.
//
// The index grows a piece at a time. Until it reaches the end, the character
// set is the best known so far: text read as UTF-8 may turn out to be code
// page 437 later, and the index then starts again from the first byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MappedBytes.h"

class InputFile;

class TextStore {
 public:
  enum class Encoding { Utf8, Cp437 };

  TextStore();
  ~TextStore();
  TextStore(TextStore&&) noexcept;
  TextStore& operator=(TextStore&&) noexcept;

  // Text in memory, loaded in pieces: Reserve room for its length, write the
  // bytes that arrive into Buffer() and tell Arrived how many are there, then
  // Finish with the number that arrived in all (at most the reserved length).
  // Reserve throws std::bad_alloc when memory runs out.
  char* Reserve(size_t length);
  char* Buffer() { return bytes_.get(); }
  void Arrived(size_t available);
  void Finish(size_t length);
  // Reserve, copy and Finish in one step.
  void Assign(std::string_view text);

  // A file read where it lies: opens it (a regular file only) and indexes
  // nothing yet; the file stays open until Clear or the next Open. Its length
  // now is the length shown, also when it grows later. False when it cannot
  // be opened; the store is then empty.
  bool Open(const std::string& dosPath);
  // The bytes IndexPiece reads unless told otherwise.
  static constexpr size_t PieceBytes = size_t{1} << 20;
  // Indexes the next bytes of the file (at most bytes of them), read where
  // they lie through a window of the file mapped into memory (read into a
  // buffer where the file cannot be mapped); false once the index has
  // reached the end. A read that fails or comes back short, or a file that
  // becomes shorter while it is read (MappedBytes.h), ends the text there and
  // counts as a change.
  bool IndexPiece(size_t bytes = PieceBytes);
  // Whether the index has reached the end of the text.
  bool Complete() const;
  // How far the index has read and the length it goes to, in bytes.
  int64_t IndexedBytes() const { return static_cast<int64_t>(reached_); }
  int64_t Length() const { return static_cast<int64_t>(length_); }
  // Whether the open file changed since Open in a way the index cannot
  // follow: it became shorter, was written without growing, or could not be
  // read. A file that only grew keeps its first Length() bytes shown.
  bool Changed() const;
  // Whether a read of the file failed (rather than finding it shorter).
  bool ReadFailed() const { return readFailed_; }

  // Gives all memory back and closes the file; the store is then empty.
  void Clear();

  // Where the processor has AVX2, the index looks at the text 32 bytes at a
  // time, else 16; with false, 16 everywhere, which gives the same lines
  // (for tests that compare the two). True from the start.
  static void AllowWideLooks(bool allow);

  // The display lines indexed so far (all of them once Complete).
  int64_t DisplayLines() const { return lines_; }
  // The display lines whose text is certain: all indexed ones once Complete,
  // else all but the last (whose end may still move).
  int64_t SettledLines() const;
  Encoding TextEncoding() const { return scan_.encoding; }
  // Display line 0..DisplayLines()-1 in glyph codes: 32..126, 128..255 and
  // NoGlyph. Only bytes of the text are shown: a line whose bytes are gone
  // (the file became shorter) comes back shorter or empty.
  std::string DisplayLine(int64_t line) const;

  // Where a display line starts: its first byte, the blanks that come first
  // (the rest of a tab cut by the break), which piece of its file line it is
  // (modulo 4, for the tab stops) and whether it is a piece after the first.
  struct Entry {
    uint64_t offset = 0;
    int lead = 0;
    int piece = 0;
    bool continues = false;
  };

  // The indexer's place in the text: the next byte, and within the current
  // file line the column reached, the breaks set so far and the one not yet
  // certain (a break stays only when more than two columns follow it).
  struct Scanner {
    Encoding encoding = Encoding::Utf8;
    uint64_t next = 0;
    bool lineOpen = false;
    int64_t column = 0;
    int64_t breaks = 0;
    bool pending = false;
    uint64_t pendingOffset = 0;
    int pendingLead = 0;
    int64_t pendingColumn = 0;
  };

 private:
  // The lines of one block found again: its first line's entry and those
  // after it, up to the first line of the next block.
  struct Block {
    int64_t number = -1;
    std::vector<Entry> entries;
  };

  void Restart(Encoding encoding);
  void IndexBytes(const unsigned char* data, uint64_t base, uint64_t end, bool final);
  const Block& FindBlock(int64_t number) const;
  // The bytes from offset on, at most n of them and none past the text:
  // where they lie and how many there are.
  size_t Read(uint64_t offset, size_t n, const unsigned char*& data, std::vector<char>& room) const;
  bool Final(uint64_t end) const;

  std::unique_ptr<char[]> bytes_;    // text in memory, or none
  std::unique_ptr<InputFile> file_;  // the file read where it lies, or none
  int64_t written_ = 0;              // when the file was last written at Open
  uint64_t length_ = 0;              // the bytes the text has (so far, in memory)
  bool finished_ = false;            // all of the text is there
  bool failed_ = false;              // a read failed or came back short
  bool readFailed_ = false;          // a read failed
  uint64_t reached_ = 0;             // the end of the bytes indexed so far

  Scanner scan_;
  std::deque<uint64_t> marks_;  // the first entry of every block, packed
  int64_t lines_ = 0;

  MappedBytes window_;                 // the part of the file being indexed
  std::vector<char> piece_;            // the piece being indexed, where the file is read
  mutable std::vector<char> room_;     // bytes read for finding lines
  mutable std::vector<Block> blocks_;  // blocks found lately, newest last
};
