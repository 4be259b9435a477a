// The break rule of the text store (TextStore.h) over bytes: a scanner that
// goes through text a piece at a time and hands a sink the entry of every
// display line, looking at 64 bytes at a time where it can (with SSE2, and
// AVX2 where the processor has it). The store's index and its finding of
// lines again are two sinks of it.
#pragma once

#include <array>
#include <atomic>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstdint>
#include <cstring>

#include "TextStore.h"

namespace TextScan {

constexpr int64_t PieceWidth = 78;  // the columns of every piece but the last
constexpr int64_t LineWidth = 80;   // a line this long stays whole
constexpr int TabWidth = 8;

using Entry = TextStore::Entry;
using Scanner = TextStore::Scanner;
using Encoding = TextStore::Encoding;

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
// A quick first look at 16 bytes: those of 13 and below (tab, LF and CR
// are among them), and in UTF-8 text those above 127 (as signed bytes, those
// are below 14 too). Plain text has none of them but LF.
template <bool Utf8>
inline __m128i MarkSse2(__m128i v) {
  return Utf8 ? _mm_cmpgt_epi8(_mm_set1_epi8(14), v)
              : _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(13)), v);
}

// The bits of 16 bytes, shifted to their place among 64.
inline uint64_t Bits16(__m128i m, int i) {
  return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(m))) << (16 * i);
}

// The bytes of the 64 at p that are not plain: tab, LF, CR, and in UTF-8
// text those above 127. Every other byte, NUL and the other control bytes
// too, is one column; a run of them, or of any one byte, goes by 64 bytes a
// look.
template <bool Utf8>
inline uint64_t NotPlainSse2(const unsigned char* p) {
  uint64_t marked = 0;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * static_cast<ptrdiff_t>(i)));
    __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                             _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    if (Utf8) m = _mm_or_si128(m, v);  // the top bit is the mark
    marked |= Bits16(m, i);
  }
  return marked;
}
#endif

// The first byte of data[start, end) that is not plain, or end: 64 bytes a
// look where the processor has SSE2, else eight at a time while none of them
// is tab, LF, CR or (in UTF-8 text) above 127.
inline size_t PlainEnd(const unsigned char* data, size_t start, size_t end, bool utf8,
                       const PlainTable& plain) {
  size_t at = start;
#if defined(__SSE2__)
  for (; at + 64 <= end; at += 64) {
    const uint64_t marked = utf8 ? NotPlainSse2<true>(data + at) : NotPlainSse2<false>(data + at);
    if (marked != 0) return at + static_cast<size_t>(__builtin_ctzll(marked));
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
inline int SequenceLength(const unsigned char* p, size_t n, bool final) {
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
inline char32_t DecodeUtf8(const unsigned char* p, int length) {
  if (length == 1) return p[0];
  char32_t c = p[0] & (0x7F >> length);
  for (int i = 1; i < length; ++i) c = (c << 6) | (p[i] & 0x3F);
  return c;
}

inline bool StartsWithByteOrderMark(const unsigned char* p, size_t n) {
  return n >= ByteOrderMark.size() &&
         std::memcmp(p, ByteOrderMark.data(), ByteOrderMark.size()) == 0;
}

// The break rule, one step at a time. A sink takes the entry of every display
// line as it becomes certain (Push), or of a run of short lines at once
// (PushShortLines, see ShortLines), tells when it has enough (Full) and what
// to do with bytes that are not UTF-8 in UTF-8 text (Restart: true when it
// started the scanner again from the first byte as code page 437, false to
// show such a byte as one column).
inline void SetBreak(Scanner& s, uint64_t offset, int lead, int64_t column) {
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
// other bytes that need a closer look: tabs, CRs but that of a CR LF, and in
// UTF-8 text those above 127.
struct Looks {
  uint64_t lf = 0;
  uint64_t other = 0;
};

// The bits of the other bytes, from those of the LFs, the CRs, the tabs and
// the bytes above 127 (none outside UTF-8 text).
inline uint64_t OtherMarks(uint64_t lf, uint64_t cr, uint64_t tab, uint64_t high) {
  return tab | high | (cr & ~(lf >> 1));
}

// The looks of 64 bytes byte by byte, where the processor offers no vectors.
template <bool Utf8>
Looks LookAtBytes(const unsigned char* p) {
  Looks looks;
  uint64_t cr = 0, tab = 0, high = 0;
  for (int i = 0; i < 64; ++i) {
    const uint64_t bit = uint64_t{1} << i;
    if (p[i] == '\n') looks.lf |= bit;
    if (p[i] == '\r') cr |= bit;
    if (p[i] == '\t') tab |= bit;
    if (Utf8 && p[i] >= 0x80) high |= bit;
  }
  looks.other = OtherMarks(looks.lf, cr, tab, high);
  return looks;
}

#if defined(__SSE2__)
// The looks of 64 bytes, 16 at a time. Most blocks hold no byte of the quick
// look (MarkSse2) but LF: they are told apart with one test of them all, and
// only the others are looked at again for the tabs, the CRs and the bytes
// above 127.
template <bool Utf8>
inline __attribute__((always_inline)) Looks LookAtSse2(const unsigned char* p) {
  auto load = [p](int i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * static_cast<ptrdiff_t>(i)));
  };
  Looks looks;
  __m128i odd = _mm_setzero_si128();
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const __m128i v = load(i);
    const __m128i isLf = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
    looks.lf |= Bits16(isLf, i);
    odd = _mm_or_si128(odd, _mm_xor_si128(MarkSse2<Utf8>(v), isLf));
  }
  if (_mm_movemask_epi8(odd) == 0) return looks;
  uint64_t cr = 0, tab = 0, high = 0;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const __m128i v = load(i);
    cr |= Bits16(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), i);
    tab |= Bits16(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), i);
    if (Utf8) high |= Bits16(v, i);
  }
  looks.other = OtherMarks(looks.lf, cr, tab, high);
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
  auto both = [&](const __m256i& x, const __m256i& y)
                  TARVO_WIDE { return bits(_mm256_movemask_epi8(x), _mm256_movemask_epi8(y)); };
  const __m256i cr = _mm256_set1_epi8('\r'), tab = _mm256_set1_epi8('\t');
  looks.other =
      OtherMarks(looks.lf, both(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(b, cr)),
                 both(_mm256_cmpeq_epi8(a, tab), _mm256_cmpeq_epi8(b, tab)), Utf8 ? both(a, b) : 0);
  return looks;
}

inline std::atomic<bool> wideLooksAllowed{true};

inline bool WideLooks() {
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

}  // namespace TextScan
