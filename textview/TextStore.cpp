#include "TextStore.h"

#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <new>
#include <stdexcept>

#include "CharMap.h"

namespace {

constexpr int64_t PieceWidth = 78;  // the columns of every piece but the last
constexpr int64_t LineWidth = 80;   // a line this long stays whole
constexpr int TabWidth = 8;

// An index entry packs the offset from its block's base (26 bits), the lead
// (3), the piece modulo 4 (2) and the continuation flag (1). A display line
// spans at most 80 characters of 4 bytes and a line end, so a block of 65536
// entries stays far below 2^26 bytes.
constexpr size_t BlockBits = 16;
constexpr size_t BlockSize = size_t{1} << BlockBits;
constexpr int OffsetBits = 26;
constexpr uint32_t OffsetMask = (uint32_t{1} << OffsetBits) - 1;

constexpr std::array<uint8_t, 3> ByteOrderMark = {0xEF, 0xBB, 0xBF};

// Which bytes take one column and need no further look: every byte but tab,
// CR and LF, and in UTF-8 text only those below 128.
using PlainTable = std::array<bool, 256>;
constexpr PlainTable MakePlainTable(bool highBytes) {
  PlainTable table{};
  for (int b = 0; b < 256; ++b)
    table[b] = (b < 0x80 || highBytes) && b != '\t' && b != '\r' && b != '\n';
  return table;
}
constexpr PlainTable PlainUtf8 = MakePlainTable(false);
constexpr PlainTable PlainCp437 = MakePlainTable(true);

// The first byte of data[start, end) that is not plain, or end. Sixteen bytes
// at a time where the processor has SSE2, eight elsewhere, while none of them
// is tab, LF, CR or (in UTF-8 text) above 127.
size_t PlainEnd(const unsigned char* data, size_t start, size_t end, bool utf8,
                const PlainTable& plain) {
  size_t at = start;
#if defined(__SSE2__)
  const __m128i tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  const __m128i highMask = _mm_set1_epi8(utf8 ? static_cast<char>(0x80) : 0);
  for (; at + 16 <= end; at += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i special =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_and_si128(v, highMask)));
    const int mask = _mm_movemask_epi8(special);
    if (mask != 0) return at + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#else
  constexpr uint64_t Ones = 0x0101010101010101;
  constexpr uint64_t Highs = 0x8080808080808080;
  const uint64_t highMask = utf8 ? Highs : 0;
  auto hasZero = [](uint64_t v) { return (v - Ones) & ~v & Highs; };
  for (; at + 8 <= end; at += 8) {
    uint64_t w;
    std::memcpy(&w, data + at, 8);
    if ((w & highMask) | hasZero(w ^ (Ones * '\t')) | hasZero(w ^ (Ones * '\n')) |
        hasZero(w ^ (Ones * '\r'))) {
      break;
    }
  }
#endif
  while (at < end && plain[data[at]]) ++at;
  return at;
}

// The length of the UTF-8 sequence at p, of which n bytes are there: its
// length when well-formed, 0 when it needs bytes that may still arrive, -1
// when it is not UTF-8 (overlong forms, surrogates and values above 10FFFF
// included).
int SequenceLength(const unsigned char* p, size_t n, bool final) {
  const unsigned char lead = p[0];
  if (lead < 0x80) return 1;
  if (lead < 0xC2 || lead > 0xF4) return -1;
  const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  unsigned char low = 0x80, high = 0xBF;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  for (int i = 1; i < length; ++i) {
    if (static_cast<size_t>(i) >= n) return final ? -1 : 0;
    const unsigned char c = p[i];
    if (i == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80) return -1;
  }
  return length;
}

// Decodes the well-formed UTF-8 sequence at p.
char32_t DecodeUtf8(const unsigned char* p, int length) {
  if (length == 1) return p[0];
  char32_t c = p[0] & (0x7F >> length);
  for (int i = 1; i < length; ++i) c = (c << 6) | (p[i] & 0x3F);
  return c;
}

bool StartsWithByteOrderMark(const unsigned char* p, size_t n) {
  return n >= ByteOrderMark.size() &&
         std::memcmp(p, ByteOrderMark.data(), ByteOrderMark.size()) == 0;
}

}  // namespace

char* TextStore::Reserve(size_t length) {
  Clear();
  // Not zero-filled: every byte is written by the reader before it is indexed.
  bytes_.reset(new (std::nothrow) char[length == 0 ? 1 : length]);
  if (!bytes_) throw std::bad_alloc();
  size_ = length;
  return bytes_.get();
}

void TextStore::Arrived(size_t available) {
  Index(available, false);
}

void TextStore::Finish(size_t length) {
  size_ = length;
  Index(length, true);
}

void TextStore::Assign(std::string_view text) {
  std::memcpy(Reserve(text.size()), text.data(), text.size());
  Finish(text.size());
}

void TextStore::Clear() {
  bytes_.reset();
  size_ = 0;
  std::vector<Block>().swap(blocks_);
  Restart(Encoding::Utf8);
}

void TextStore::Restart(Encoding encoding) {
  encoding_ = encoding;
  blocks_.clear();
  lines_ = 0;
  next_ = 0;
  lineOpen_ = false;
  column_ = 0;
  breaks_ = 0;
  pending_ = false;
}

void TextStore::Index(size_t end, bool final) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes_.get());
  while (next_ < end) {
    const PlainTable& plain = encoding_ == Encoding::Utf8 ? PlainUtf8 : PlainCp437;
    const unsigned char b = data[next_];
    if (!lineOpen_) {
      Push(next_, 0, 0, false);
      lineOpen_ = true;
    }
    if (plain[b]) {
      const size_t stop = PlainEnd(data, next_ + 1, end, encoding_ == Encoding::Utf8, plain);
      PlainRun(next_, stop);
      next_ = stop;
    } else if (b == '\n' || b == '\r') {
      size_t after = next_ + 1;
      if (b == '\r') {
        if (after == end && !final) return;  // an LF may follow
        if (after < end && data[after] == '\n') ++after;
      }
      lineOpen_ = false;
      column_ = 0;
      breaks_ = 0;
      pending_ = false;
      next_ = after;
    } else if (b == '\t') {
      OneCharacter(next_, next_ + 1, TabWidth - static_cast<int>(column_ % TabWidth));
      ++next_;
    } else {
      const int length = SequenceLength(data + next_, end - next_, final);
      if (length == 0) return;
      if (length < 0) {
        // Not UTF-8 after all: the whole text is the PC character set.
        Restart(Encoding::Cp437);
        continue;
      }
      if (next_ == 0 && StartsWithByteOrderMark(data, end)) {
        next_ = ByteOrderMark.size();
        continue;
      }
      OneCharacter(next_, next_ + length, 1);
      next_ += length;
    }
  }
}

void TextStore::PlainRun(size_t start, size_t end) {
  const int64_t endColumn = column_ + static_cast<int64_t>(end - start);
  for (;;) {
    CommitBreakIfDue(endColumn);
    const int64_t at = PieceWidth * (breaks_ + 1);
    if (at >= endColumn) break;
    SetBreak(start + static_cast<size_t>(at - column_), 0, at);
  }
  column_ = endColumn;
}

void TextStore::OneCharacter(size_t start, size_t end, int width) {
  const int64_t endColumn = column_ + width;
  CommitBreakIfDue(endColumn);
  const int64_t at = PieceWidth * (breaks_ + 1);
  if (at < endColumn) {
    // A break inside a tab starts the next piece after it, with the tab's
    // remaining blanks.
    if (at == column_) {
      SetBreak(start, 0, at);
    } else {
      SetBreak(end, static_cast<int>(endColumn - at), at);
    }
    CommitBreakIfDue(endColumn);
  }
  column_ = endColumn;
}

void TextStore::SetBreak(size_t offset, int lead, int64_t column) {
  pending_ = true;
  pendingOffset_ = offset;
  pendingLead_ = lead;
  pendingColumn_ = column;
  ++breaks_;
}

void TextStore::CommitBreakIfDue(int64_t column) {
  if (pending_ && column > pendingColumn_ + (LineWidth - PieceWidth)) {
    Push(pendingOffset_, pendingLead_, breaks_, true);
    pending_ = false;
  }
}

void TextStore::Push(size_t offset, int lead, int64_t piece, bool continues) {
  if (blocks_.empty() || blocks_.back().entries.size() == BlockSize) {
    blocks_.push_back(Block{offset, {}});
    blocks_.back().entries.reserve(BlockSize);
  }
  Block& block = blocks_.back();
  const uint64_t relative = offset - block.base;
  if (relative > OffsetMask) throw std::overflow_error("display line index");
  block.entries.push_back(static_cast<uint32_t>(relative) | static_cast<uint32_t>(lead) << 26 |
                          static_cast<uint32_t>(piece & 3) << 29 |
                          static_cast<uint32_t>(continues) << 31);
  ++lines_;
}

TextStore::Entry TextStore::EntryAt(int64_t line) const {
  const Block& block = blocks_[static_cast<size_t>(line) >> BlockBits];
  const uint32_t v = block.entries[static_cast<size_t>(line) & (BlockSize - 1)];
  return Entry{static_cast<size_t>(block.base + (v & OffsetMask)), static_cast<int>(v >> 26 & 7),
               static_cast<int>(v >> 29 & 3), (v >> 31) != 0};
}

std::string TextStore::DisplayLine(int64_t line) const {
  if (line < 0 || line >= lines_) return "";
  const Entry entry = EntryAt(line);
  const bool lastPiece = line + 1 == lines_ || !EntryAt(line + 1).continues;
  const int64_t limit = lastPiece ? LineWidth : PieceWidth;
  const int64_t phase = PieceWidth * entry.piece;  // the piece's first column, modulo 8
  const auto* data = reinterpret_cast<const unsigned char*>(bytes_.get());
  std::string out(static_cast<size_t>(entry.lead), ' ');
  size_t at = entry.offset;
  if (encoding_ == Encoding::Utf8 && at == 0 && StartsWithByteOrderMark(data, size_)) {
    at = ByteOrderMark.size();
  }
  while (at < size_ && static_cast<int64_t>(out.size()) < limit) {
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
    if (encoding_ == Encoding::Utf8) {
      const int length = SequenceLength(data + at, size_ - at, true);
      c = DecodeUtf8(data + at, length);
      at += static_cast<size_t>(length);
    } else {
      c = Cp437Character(b);
      ++at;
    }
    out.push_back(c < 32 || c == 127 ? NoGlyph : GlyphFor(c));
  }
  return out;
}
