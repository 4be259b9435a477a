#include "TextStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "CharMap.h"
#include "Dos.h"
#include "MappedBytes.h"
#include "TextScan.h"

namespace {

using namespace TextScan;

// The index keeps the entry of every 1024th display line, packed in 64 bits:
// the offset (58), the lead (3), the piece modulo 4 (2) and the continuation
// flag (1). Even a file of bare line ends then needs less than 1 % of its
// length, and finding a line again reads at most 1024 display lines.
constexpr int64_t BlockLines = 1024;
constexpr int OffsetBits = 58;
constexpr uint64_t OffsetMask = (uint64_t{1} << OffsetBits) - 1;
// The blocks found again that are kept: a page and its neighbours.
constexpr size_t KeptBlocks = 4;

// The index reads the file where it lies, through a window of it mapped
// into memory that moves on by this much: its pages count as the viewer's
// memory while they are mapped.
constexpr uint64_t WindowBytes = uint64_t{16} << 20;
// Finding lines again reads the file in pieces of this size.
constexpr size_t BlockReadBytes = size_t{64} << 10;
// The most bytes one display line spans: 80 characters of 4 bytes, and a
// byte-order mark before the first.
constexpr size_t LineBytes = 4 * LineWidth + 3;

uint64_t Pack(const Entry& e) {
  return (e.offset & OffsetMask) | static_cast<uint64_t>(e.lead) << 58 |
         static_cast<uint64_t>(e.piece & 3) << 61 | static_cast<uint64_t>(e.continues) << 63;
}

Entry Unpack(uint64_t v) {
  return Entry{v & OffsetMask, static_cast<int>(v >> 58 & 7), static_cast<int>(v >> 61 & 3),
               (v >> 63) != 0};
}

}  // namespace

void TextStore::AllowWideLooks([[maybe_unused]] bool allow) {
#if defined(TARVO_WIDE_LOOKS)
  wideLooksAllowed = allow;
#endif
}

TextStore::TextStore() = default;
TextStore::~TextStore() = default;
TextStore::TextStore(TextStore&&) noexcept = default;
TextStore& TextStore::operator=(TextStore&&) noexcept = default;

char* TextStore::Reserve(size_t length) {
  Clear();
  // Not zero-filled: every byte is written by the reader before it is indexed.
  bytes_.reset(new (std::nothrow) char[length == 0 ? 1 : length]);
  if (!bytes_) throw std::bad_alloc();
  return bytes_.get();
}

void TextStore::Arrived(size_t available) {
  length_ = reached_ = available;
  blocks_.clear();
  IndexBytes(reinterpret_cast<const unsigned char*>(bytes_.get()), 0, available, false);
}

void TextStore::Finish(size_t length) {
  length_ = reached_ = length;
  finished_ = true;
  blocks_.clear();
  IndexBytes(reinterpret_cast<const unsigned char*>(bytes_.get()), 0, length, true);
}

void TextStore::Assign(std::string_view text) {
  std::memcpy(Reserve(text.size()), text.data(), text.size());
  Finish(text.size());
}

bool TextStore::Open(const std::string& dosPath) {
  Clear();
  auto file = std::make_unique<InputFile>(dosPath);
  if (!file->IsOpen()) return false;
  const InputFile::Stamp stamp = file->Now();
  length_ = static_cast<uint64_t>(std::max<int64_t>(file->Length(), 0));
  written_ = stamp.written;
  file_ = std::move(file);
  finished_ = true;
  return true;
}

bool TextStore::IndexPiece(size_t bytes) {
  if (Complete() || !file_) return false;
  bytes = std::clamp<size_t>(bytes, 16, PieceBytes);
  const uint64_t from = scan_.next;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(bytes, length_ - from));
  const auto windowEnd = static_cast<uint64_t>(window_.Offset() + window_.Length());
  if (window_.Empty() || from < static_cast<uint64_t>(window_.Offset()) ||
      from + want > windowEnd) {
    // The next window from here; none past the length shown, nor past the
    // file's end now.
    window_ = MappedBytes();
    const uint64_t length =
        std::min<uint64_t>(std::max<uint64_t>(WindowBytes, want), length_ - from);
    window_ = file_->Map(static_cast<int64_t>(from), static_cast<int64_t>(length));
  }
  const unsigned char* data = nullptr;
  int64_t got = 0;
  if (!window_.Empty()) {
    data = reinterpret_cast<const unsigned char*>(window_.Data()) +
           (from - static_cast<uint64_t>(window_.Offset()));
    got = std::min<int64_t>(static_cast<int64_t>(want),
                            window_.Offset() + window_.Length() - static_cast<int64_t>(from));
  } else {
    // Where the file cannot be mapped (or has become shorter), it is read.
    if (piece_.size() < want) piece_.resize(want);
    got = file_->ReadAt(static_cast<int64_t>(from), piece_.data(), static_cast<int64_t>(want));
    data = reinterpret_cast<const unsigned char*>(piece_.data());
  }
  uint64_t end = from + static_cast<uint64_t>(std::max<int64_t>(got, 0));
  if (got < static_cast<int64_t>(want)) {
    // The file became shorter or cannot be read: the text ends here.
    failed_ = true;
    readFailed_ = got < 0;
    length_ = end;
    blocks_.clear();
  }
  reached_ = end;
  auto index = [&] { IndexBytes(data, from, end, true); };
  if (window_.Empty()) {
    index();
  } else if (!ReadGuarded(window_, index)) {
    // The file became shorter while it was read: what lay past its end read
    // as zeros, and the text ends where the file does now.
    failed_ = true;
    length_ = std::clamp<uint64_t>(static_cast<uint64_t>(std::max<int64_t>(file_->Now().length, 0)),
                                   from, end);
    reached_ = end = length_;
    blocks_.clear();
  }
  return !Complete();
}

bool TextStore::Complete() const {
  return finished_ && scan_.next >= length_;
}

bool TextStore::Changed() const {
  if (failed_) return true;
  if (!file_) return false;
  const InputFile::Stamp now = file_->Now();
  if (now.length < 0) return true;
  const auto length = static_cast<uint64_t>(now.length);
  return length < length_ || (length == length_ && now.written != written_);
}

void TextStore::Clear() {
  bytes_.reset();
  file_.reset();
  written_ = 0;
  length_ = 0;
  finished_ = false;
  failed_ = false;
  readFailed_ = false;
  reached_ = 0;
  Restart(Encoding::Utf8);
  std::deque<uint64_t>().swap(marks_);
  std::vector<char>().swap(piece_);
  window_ = MappedBytes();
  std::vector<char>().swap(room_);
  std::vector<Block>().swap(blocks_);
}

int64_t TextStore::SettledLines() const {
  return Complete() ? lines_ : std::max<int64_t>(lines_ - 1, 0);
}

void TextStore::Restart(Encoding encoding) {
  scan_ = Scanner{};
  scan_.encoding = encoding;
  marks_.clear();
  lines_ = 0;
  blocks_.clear();
}

bool TextStore::Final(uint64_t end) const {
  return finished_ && end >= length_;
}

void TextStore::IndexBytes(const unsigned char* data, uint64_t base, uint64_t end, bool final) {
  // The index: the entry of every BlockLines-th line is kept.
  struct IndexSink {
    TextStore& store;
    void Push(const Entry& e) {
      if ((store.lines_ & (BlockLines - 1)) == 0) store.marks_.push_back(Pack(e));
      ++store.lines_;
    }
    // Short lines are counted, and only the one that starts a block is
    // looked for.
    void PushShortLines(uint64_t first, uint64_t base, uint64_t ends, int64_t count) {
      const int64_t marked = (BlockLines - (store.lines_ & (BlockLines - 1))) & (BlockLines - 1);
      if (marked < count) {
        int64_t line = 0;
        ForEachShortLine(first, base, ends, [&](uint64_t offset) {
          if (line++ == marked) store.marks_.push_back(Pack(Entry{offset, 0, 0, false}));
        });
      }
      store.lines_ += count;
    }
    bool Full() const { return false; }
    bool Restart() {
      store.Restart(Encoding::Cp437);
      return true;
    }
  } sink{*this};
  final = final && Final(end);
  // Text read as UTF-8 that turns out not to be starts again from its first
  // byte, here when that byte is at hand, else at the next piece (the rest
  // of this one is then left alone).
  if (scan_.next < base) return;
  while (Scan(scan_, data, base, end, final, sink) && base == 0) {
  }
}

size_t TextStore::Read(uint64_t offset, size_t n, const unsigned char*& data,
                       std::vector<char>& room) const {
  if (offset >= length_) return 0;
  n = static_cast<size_t>(std::min<uint64_t>(n, length_ - offset));
  if (bytes_) {
    data = reinterpret_cast<const unsigned char*>(bytes_.get()) + offset;
    return n;
  }
  if (!file_) return 0;
  room.resize(std::max(room.size(), n));
  const int64_t got =
      file_->ReadAt(static_cast<int64_t>(offset), room.data(), static_cast<int64_t>(n));
  data = reinterpret_cast<const unsigned char*>(room.data());
  return got < 0 ? 0 : static_cast<size_t>(got);
}

const TextStore::Block& TextStore::FindBlock(int64_t number) const {
  for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
    if (it->number != number) continue;
    if (it + 1 != blocks_.end()) std::rotate(it, it + 1, blocks_.end());
    return blocks_.back();
  }
  // The lines of the block found again from its first entry, and the first
  // line of the next block (whether it continues tells where the block's
  // last line ends).
  Block block{number, {Unpack(marks_[static_cast<size_t>(number)])}};
  block.entries.reserve(BlockLines + 1);
  struct BlockSink {
    Block& block;
    void Push(const Entry& e) {
      if (!Full()) block.entries.push_back(e);
    }
    void PushShortLines(uint64_t first, uint64_t base, uint64_t ends, int64_t) {
      ForEachShortLine(first, base, ends, [this](uint64_t offset) {
        Push(Entry{offset, 0, 0, false});
      });
    }
    bool Full() const { return static_cast<int64_t>(block.entries.size()) > BlockLines; }
    bool Restart() { return false; }
  } sink{block};
  const Entry& first = block.entries.front();
  Scanner s;
  s.encoding = scan_.encoding;
  s.next = first.offset;
  s.lineOpen = true;
  s.column = PieceWidth * first.piece + first.lead;
  s.breaks = first.piece;
  while (!sink.Full()) {
    const uint64_t from = s.next;
    const unsigned char* data = nullptr;
    const size_t got = Read(from, BlockReadBytes, data, room_);
    if (got == 0) break;
    Scan(s, data, from, from + got, Final(from + got), sink);
    if (s.next == from) break;
  }
  if (blocks_.size() == KeptBlocks) blocks_.erase(blocks_.begin());
  blocks_.push_back(std::move(block));
  return blocks_.back();
}

std::string TextStore::DisplayLine(int64_t line) const {
  if (line < 0 || line >= lines_) return "";
  const int64_t number = line / BlockLines;
  const Block& block = FindBlock(number);
  const size_t index = static_cast<size_t>(line - number * BlockLines);
  if (index >= block.entries.size()) return "";
  const Entry entry = block.entries[index];
  const bool lastPiece = index + 1 >= block.entries.size() || !block.entries[index + 1].continues;
  const int64_t limit = lastPiece ? LineWidth : PieceWidth;
  const int64_t phase = PieceWidth * entry.piece;  // the piece's first column, modulo 8
  const bool utf8 = scan_.encoding == Encoding::Utf8;
  const unsigned char* data = nullptr;
  const size_t n = Read(entry.offset, LineBytes, data, room_);
  std::string out(static_cast<size_t>(entry.lead), ' ');
  size_t at = 0;
  if (utf8 && entry.offset == 0 && StartsWithByteOrderMark(data, n)) at = ByteOrderMark.size();
  while (at < n && static_cast<int64_t>(out.size()) < limit) {
    const unsigned char b = data[at];
    if (b == '\n' || b == '\r') break;
    if (b == '\t') {
      const int64_t column = static_cast<int64_t>(out.size());
      const int64_t width = TabWidth - (phase + column) % TabWidth;
      out.append(static_cast<size_t>(std::min(width, limit - column)), ' ');
      ++at;
      continue;
    }
    char32_t c = b;
    if (utf8) {
      // A sequence that is not UTF-8 (the file changed since it was
      // indexed) shows as one placeholder per byte.
      const int length = SequenceLength(data + at, n - at, true);
      c = length > 0 ? DecodeUtf8(data + at, length) : 0;
      at += static_cast<size_t>(std::max(length, 1));
    } else {
      c = Cp437Character(b);
      ++at;
    }
    out.push_back(c < 32 || c == 127 ? NoGlyph : GlyphFor(c));
  }
  return out;
}
