#include "TextStore.h"

#include <algorithm>
#include <array>
#include <atomic>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstring>
#include <new>
#include <stdexcept>

#include "CharMap.h"
#include "Dos.h"

namespace {

constexpr int64_t PieceWidth = 78;  // the columns of every piece but the last
constexpr int64_t LineWidth = 80;   // a line this long stays whole
constexpr int TabWidth = 8;

// The index keeps the entry of every 1024th display line, packed in 64 bits:
// the offset (58), the lead (3), the piece modulo 4 (2) and the continuation
// flag (1). Even a file of bare line ends then needs less than 1 % of its
// length, and finding a line again reads at most 1024 display lines.
constexpr int64_t BlockLines = 1024;
constexpr int OffsetBits = 58;
constexpr uint64_t OffsetMask = (uint64_t{1} << OffsetBits) - 1;
// The blocks found again that are kept: a page and its neighbours.
constexpr size_t KeptBlocks = 4;

// Finding lines again reads the file in pieces of this size.
constexpr size_t BlockReadBytes = size_t{64} << 10;
// The most bytes one display line spans: 80 characters of 4 bytes, and a
// byte-order mark before the first.
constexpr size_t LineBytes = 4 * LineWidth + 3;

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

#if defined(__SSE2__)
// The bytes of 16 that need a closer look: 13 and below (tab, LF and CR
// are), and in UTF-8 text those above 127 (as signed bytes, those are below
// 14 too).
template <bool Utf8>
inline __m128i MarkSse2(__m128i v) {
  return Utf8 ? _mm_cmpgt_epi8(_mm_set1_epi8(14), v)
              : _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(13)), v);
}

// Those of the 64 bytes at p, a bit for each.
template <bool Utf8>
inline uint64_t MarkedSse2(const unsigned char* p) {
  uint64_t marked = 0;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * static_cast<ptrdiff_t>(i)));
    marked |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(MarkSse2<Utf8>(v))))
              << (16 * i);
  }
  return marked;
}
#endif

// The first byte of data[start, end) that is not plain, or end. Where the
// processor has SSE2, 64 bytes are marked at a time and the table tells the
// marked ones apart, so a short run is found with one look; elsewhere eight
// at a time while none of them is tab, LF, CR or (in UTF-8 text) above 127.
inline size_t PlainEnd(const unsigned char* data, size_t start, size_t end, bool utf8,
                       const PlainTable& plain) {
  size_t at = start;
#if defined(__SSE2__)
  for (; at + 64 <= end; at += 64) {
    uint64_t marked = utf8 ? MarkedSse2<true>(data + at) : MarkedSse2<false>(data + at);
    for (; marked != 0; marked &= marked - 1) {
      const size_t byte = at + static_cast<size_t>(__builtin_ctzll(marked));
      if (!plain[data[byte]]) return byte;
    }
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

using Entry = TextStore::Entry;
using Scanner = TextStore::Scanner;
using Encoding = TextStore::Encoding;

uint64_t Pack(const Entry& e) {
  return (e.offset & OffsetMask) | static_cast<uint64_t>(e.lead) << 58 |
         static_cast<uint64_t>(e.piece & 3) << 61 | static_cast<uint64_t>(e.continues) << 63;
}

Entry Unpack(uint64_t v) {
  return Entry{v & OffsetMask, static_cast<int>(v >> 58 & 7), static_cast<int>(v >> 61 & 3),
               (v >> 63) != 0};
}

// The break rule, one step at a time. A sink takes the entry of every display
// line as it becomes certain (Push), or of a run of short lines at once
// (PushShortLines, see ShortLines), tells when it has enough (Full) and what
// to do with bytes that are not UTF-8 in UTF-8 text (Restart: true when it
// started the scanner again from the first byte as code page 437, false to
// show such a byte as one column).
void SetBreak(Scanner& s, uint64_t offset, int lead, int64_t column) {
  s.pending = true;
  s.pendingOffset = offset;
  s.pendingLead = lead;
  s.pendingColumn = column;
  ++s.breaks;
}

template <typename Sink>
void CommitBreakIfDue(Scanner& s, int64_t column, Sink& sink) {
  if (s.pending && column > s.pendingColumn + (LineWidth - PieceWidth)) {
    sink.Push(Entry{s.pendingOffset, s.pendingLead, static_cast<int>(s.breaks & 3), true});
    s.pending = false;
  }
}

// A run of plain bytes, one column each, from start to end.
template <typename Sink>
void PlainRun(Scanner& s, uint64_t start, uint64_t end, Sink& sink) {
  const int64_t endColumn = s.column + static_cast<int64_t>(end - start);
  for (;;) {
    CommitBreakIfDue(s, endColumn, sink);
    const int64_t at = PieceWidth * (s.breaks + 1);
    if (at >= endColumn) break;
    SetBreak(s, start + static_cast<uint64_t>(at - s.column), 0, at);
  }
  s.column = endColumn;
}

// One character of the bytes start to end, width columns wide.
template <typename Sink>
void OneCharacter(Scanner& s, uint64_t start, uint64_t end, int width, Sink& sink) {
  const int64_t endColumn = s.column + width;
  CommitBreakIfDue(s, endColumn, sink);
  const int64_t at = PieceWidth * (s.breaks + 1);
  if (at < endColumn) {
    // A break inside a tab starts the next piece after it, with the tab's
    // remaining blanks.
    if (at == s.column) {
      SetBreak(s, start, 0, at);
    } else {
      SetBreak(s, end, static_cast<int>(endColumn - at), at);
    }
    CommitBreakIfDue(s, endColumn, sink);
  }
  s.column = endColumn;
}

// What a look at 64 bytes finds, a bit for each byte: the LFs, and the
// other bytes that need a closer look, those of 13 and below other than LF
// and the CR of a CR LF, and in UTF-8 text those above 127.
struct Looks {
  uint64_t lf = 0;
  uint64_t other = 0;
};

// The bits of the other bytes, from those of the LFs, the CRs and all marked
// bytes.
inline uint64_t OtherMarks(uint64_t lf, uint64_t cr, uint64_t marked) {
  return marked & ~lf & ~(cr & (lf >> 1));
}

// The looks of 64 bytes byte by byte, where the processor offers no vectors.
template <bool Utf8>
Looks LookAtBytes(const unsigned char* p) {
  Looks looks;
  uint64_t cr = 0, marked = 0;
  for (int i = 0; i < 64; ++i) {
    const uint64_t bit = uint64_t{1} << i;
    if (p[i] == '\n') looks.lf |= bit;
    if (p[i] == '\r') cr |= bit;
    if (p[i] <= 13 || (Utf8 && p[i] >= 0x80)) marked |= bit;
  }
  looks.other = OtherMarks(looks.lf, cr, marked);
  return looks;
}

#if defined(__SSE2__)
// The looks of 64 bytes, 16 at a time. Most blocks hold no marked byte but
// LF: they are told apart with one test of them all, and only the others are
// looked at again for the CR of each CR LF and the exact marks.
template <bool Utf8>
inline __attribute__((always_inline)) Looks LookAtSse2(const unsigned char* p) {
  auto load = [p](int i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * static_cast<ptrdiff_t>(i)));
  };
  auto bits = [](__m128i m, int i) {
    return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(m))) << (16 * i);
  };
  auto mark = [](__m128i v) { return MarkSse2<Utf8>(v); };
  Looks looks;
  __m128i odd = _mm_setzero_si128();
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const __m128i v = load(i);
    const __m128i isLf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
    looks.lf |= bits(isLf, i);
    odd = _mm_or_si128(odd, _mm_xor_si128(mark(v), isLf));
  }
  if (_mm_movemask_epi8(odd) == 0) return looks;
  uint64_t cr = 0, marked = 0;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const __m128i v = load(i);
    cr |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), i);
    marked |= bits(mark(v), i);
  }
  looks.other = OtherMarks(looks.lf, cr, marked);
  return looks;
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Processors that have AVX2 (and with it the bit counting instructions) look
// at 32 bytes at a time; the code for them is built beside the plain one and
// chosen when the shell runs.
#define TARVO_WIDE_LOOKS 1
#define TARVO_WIDE __attribute__((target("avx2,bmi,popcnt")))

// The looks of 64 bytes, 32 at a time, in the way of LookAtSse2.
template <bool Utf8>
TARVO_WIDE inline __attribute__((always_inline)) Looks LookAtAvx2(const unsigned char* p) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i lfA = _mm256_cmpeq_epi8(a, lf), lfB = _mm256_cmpeq_epi8(b, lf);
  // As signed bytes, those above 127 are below 14 too.
  const __m256i markA = Utf8 ? _mm256_cmpgt_epi8(_mm256_set1_epi8(14), a)
                             : _mm256_cmpeq_epi8(_mm256_min_epu8(a, _mm256_set1_epi8(13)), a);
  const __m256i markB = Utf8 ? _mm256_cmpgt_epi8(_mm256_set1_epi8(14), b)
                             : _mm256_cmpeq_epi8(_mm256_min_epu8(b, _mm256_set1_epi8(13)), b);
  auto bits = [](int low, int high) {
    return static_cast<uint64_t>(static_cast<uint32_t>(low)) |
           static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32;
  };
  Looks looks;
  looks.lf = bits(_mm256_movemask_epi8(lfA), _mm256_movemask_epi8(lfB));
  const __m256i odd = _mm256_or_si256(_mm256_xor_si256(markA, lfA), _mm256_xor_si256(markB, lfB));
  if (_mm256_movemask_epi8(odd) == 0) return looks;
  const __m256i cr = _mm256_set1_epi8('\r');
  looks.other = OtherMarks(looks.lf,
                           bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, cr)),
                                _mm256_movemask_epi8(_mm256_cmpeq_epi8(b, cr))),
                           bits(_mm256_movemask_epi8(markA), _mm256_movemask_epi8(markB)));
  return looks;
}

std::atomic<bool> wideLooksAllowed{true};

bool WideLooks() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                          __builtin_cpu_supports("popcnt");
  return has && wideLooksAllowed.load(std::memory_order_relaxed);
}
#endif

// The bits set in v, counted without the instruction that the processors of
// the baseline lack.
inline int64_t BitCount(uint64_t v) {
  v -= (v >> 1) & 0x5555555555555555;
  v = (v & 0x3333333333333333) + ((v >> 2) & 0x3333333333333333);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int64_t>((v * 0x0101010101010101) >> 56);
}

// Hands the sink the entries of short lines: one that starts at first, and
// one after each LF marked in ends (bit i for the byte at base + i) but the
// last, whose line starts after these bytes.
template <typename Push>
void ForEachShortLine(uint64_t first, uint64_t base, uint64_t ends, Push push) {
  push(first);
  for (; (ends & (ends - 1)) != 0; ends &= ends - 1) {
    push(base + static_cast<uint64_t>(__builtin_ctzll(ends)));
  }
}

// What ShortLines leaves to the rest of the scanner: the start of a line it
// did not take (or the end of the bytes), and how far that line's first
// bytes are known to be plain.
struct ShortRun {
  size_t lineStart = 0;
  size_t plainEnd = 0;
};

// From the line start at on, the lines that are plain bytes, no more than a
// display line long, each ended by LF or CR LF, found 64 bytes at a time with
// Look and handed to the sink together (PushShortLines, with their number,
// which Count finds). Most text is such lines. It stops at the first line
// that is not such a line, or that does not end in the bytes looked at (fewer
// than 64 are left).
template <typename Sink, typename Look, typename Count>
inline __attribute__((always_inline)) ShortRun ShortLinesWith(const unsigned char* data, size_t at,
                                                              size_t n, uint64_t base, Sink& sink,
                                                              Look look, Count count) {
  size_t lineStart = at;
  size_t p = at;
  for (; p + 64 <= n && !sink.Full(); p += 64) {
    const Looks looks = look(data + p);
    // Any other marked byte ends the run of short lines: only the LFs
    // before it count.
    uint64_t ends = looks.lf;
    if (looks.other != 0) ends &= (looks.other & (0 - looks.other)) - 1;
    if (ends != 0) {
      // Lines after the first LF in these 64 bytes are shorter than 64; the
      // first may have started before them.
      const size_t firstEnd = p + static_cast<size_t>(__builtin_ctzll(ends));
      const size_t plainEnd =
          firstEnd > lineStart && data[firstEnd - 1] == '\r' ? firstEnd - 1 : firstEnd;
      if (plainEnd - lineStart > static_cast<size_t>(LineWidth)) return {lineStart, plainEnd};
      sink.PushShortLines(base + lineStart, base + p + 1, ends, count(ends));
      lineStart = p + 64 - static_cast<size_t>(__builtin_clzll(ends));
    }
    if (looks.other != 0) return {lineStart, p + static_cast<size_t>(__builtin_ctzll(looks.other))};
    if (p + 64 - lineStart > static_cast<size_t>(LineWidth)) return {lineStart, p + 64};
  }
  return {lineStart, p};
}

template <bool Utf8, typename Sink>
ShortRun ShortLinesPlain(const unsigned char* data, size_t at, size_t n, uint64_t base,
                         Sink& sink) {
#if defined(__SSE2__)
  auto look = [](const unsigned char* p) { return LookAtSse2<Utf8>(p); };
#else
  auto look = [](const unsigned char* p) { return LookAtBytes<Utf8>(p); };
#endif
  return ShortLinesWith(data, at, n, base, sink, look, BitCount);
}

#if defined(TARVO_WIDE_LOOKS)
template <bool Utf8, typename Sink>
TARVO_WIDE ShortRun ShortLinesWide(const unsigned char* data, size_t at, size_t n, uint64_t base,
                                   Sink& sink) {
  auto look = [](const unsigned char* p) TARVO_WIDE { return LookAtAvx2<Utf8>(p); };
  auto count = [](uint64_t v) TARVO_WIDE { return static_cast<int64_t>(__builtin_popcountll(v)); };
  return ShortLinesWith(data, at, n, base, sink, look, count);
}
#endif

template <typename Sink>
ShortRun ShortLines(const unsigned char* data, size_t at, size_t n, bool utf8, uint64_t base,
                    Sink& sink) {
#if defined(TARVO_WIDE_LOOKS)
  if (WideLooks()) {
    return utf8 ? ShortLinesWide<true>(data, at, n, base, sink)
                : ShortLinesWide<false>(data, at, n, base, sink);
  }
#endif
  return utf8 ? ShortLinesPlain<true>(data, at, n, base, sink)
              : ShortLinesPlain<false>(data, at, n, base, sink);
}

// Scans data (whose first byte is the text's byte base) from scanner.next up
// to end; final when no byte follows end. Stops early where the next bytes
// are needed to go on (a CR or a UTF-8 sequence cut at end), when the sink is
// full, and when the sink started the scanner again (then true, and the
// scanner is as the sink left it).
template <typename Sink>
bool Scan(Scanner& scanner, const unsigned char* data, uint64_t base, uint64_t end, bool final,
          Sink& sink) {
  // The scanner is worked on as a copy: the bytes read may alias anything,
  // and the copy stays in registers across the stores.
  Scanner s = scanner;
  const size_t n = static_cast<size_t>(end - base);
  const bool utf8 = s.encoding == Encoding::Utf8;
  const PlainTable& plain = utf8 ? PlainUtf8 : PlainCp437;
  while (s.next < end && !sink.Full()) {
    size_t at = static_cast<size_t>(s.next - base);
    if (!s.lineOpen) {
      const ShortRun run = ShortLines(data, at, n, utf8, base, sink);
      at = run.lineStart;
      s.next = base + at;
      if (at == n || sink.Full()) break;
      if (run.plainEnd > at) {
        sink.Push(Entry{s.next, 0, 0, false});
        s.lineOpen = true;
        PlainRun(s, s.next, base + run.plainEnd, sink);
        s.next = base + run.plainEnd;
        continue;
      }
    }
    const unsigned char b = data[at];
    if (!s.lineOpen) {
      sink.Push(Entry{s.next, 0, 0, false});
      // Most lines are plain bytes, no more than a display line holds, then
      // LF or CR LF: one entry, and on to the next line.
      const size_t stop = plain[b] ? PlainEnd(data, at + 1, n, utf8, plain) : at;
      if (stop - at <= static_cast<size_t>(LineWidth) && stop < n) {
        if (data[stop] == '\n') {
          s.next = base + stop + 1;
          continue;
        }
        if (data[stop] == '\r' && stop + 1 < n && data[stop + 1] == '\n') {
          s.next = base + stop + 2;
          continue;
        }
      }
      s.lineOpen = true;
      if (stop > at) {
        PlainRun(s, s.next, base + stop, sink);
        s.next = base + stop;
        continue;
      }
    }
    if (plain[b]) {
      const size_t stop = PlainEnd(data, at + 1, n, utf8, plain);
      PlainRun(s, s.next, base + stop, sink);
      s.next = base + stop;
    } else if (b == '\n' || b == '\r') {
      size_t after = at + 1;
      if (b == '\r') {
        if (after == n && !final) break;  // an LF may follow
        if (after < n && data[after] == '\n') ++after;
      }
      s.lineOpen = false;
      s.column = 0;
      s.breaks = 0;
      s.pending = false;
      s.next = base + after;
    } else if (b == '\t') {
      OneCharacter(s, s.next, s.next + 1, TabWidth - static_cast<int>(s.column % TabWidth), sink);
      ++s.next;
    } else {
      const int length = SequenceLength(data + at, n - at, final);
      if (length == 0) break;
      if (length < 0) {
        if (sink.Restart()) return true;
        OneCharacter(s, s.next, s.next + 1, 1, sink);
        ++s.next;
        continue;
      }
      if (s.next == 0 && StartsWithByteOrderMark(data + at, n - at)) {
        s.next = ByteOrderMark.size();
        continue;
      }
      OneCharacter(s, s.next, s.next + static_cast<uint64_t>(length), 1, sink);
      s.next += static_cast<uint64_t>(length);
    }
  }
  scanner = s;
  return false;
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
  if (piece_.size() < want) piece_.resize(want);
  // The bytes are indexed as they come, while the rest of the piece is read.
  const auto* data = reinterpret_cast<const unsigned char*>(piece_.data());
  int64_t arrived = 0;
  const int64_t got =
      file_->ReadAt(static_cast<int64_t>(from), piece_.data(), static_cast<int64_t>(want),
                    [&](int64_t available) {
                      arrived = available;
                      IndexBytes(data, from, from + static_cast<uint64_t>(available), false);
                    });
  const uint64_t end = from + static_cast<uint64_t>(got < 0 ? arrived : got);
  if (got < static_cast<int64_t>(want)) {
    // The file became shorter or cannot be read: the text ends here.
    failed_ = true;
    readFailed_ = got < 0;
    length_ = end;
    blocks_.clear();
  }
  reached_ = end;
  IndexBytes(data, from, end, true);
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
