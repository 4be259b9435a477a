/*
 * Converts text between code page 437 and UTF-8, one character at a time, with Unicode code points
 * as the middle step. Going out, a byte indexes the table of the high half and the code point is
 * then encoded. Coming in, a strict decoder yields a code point, which is looked up in a sorted
 * copy of the same table. ASCII bypasses the tables in both directions.
 */
#include "CodePage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Code page 437 from 128 to 255, in order; the last one is the no-break space.
constexpr std::array<char32_t, 128> High = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥',
    U'₧', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗',
    U'╝', U'╜', U'╛', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'╧', U'╨', U'╤', U'╥',      U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘',
    U'┌', U'█', U'▄', U'▌', U'▐', U'▀', U'α', U'ß',      U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ',
    U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', U'≡',      U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈',
    U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};

// The high half sorted by character, for the reverse look-up.
const std::array<std::pair<char32_t, uint8_t>, 128>& ByCharacter() {
  // Built on the first call and kept. Pairs sort by character first, which the binary search
  // relies on.
  static const auto table = [] {
    std::array<std::pair<char32_t, uint8_t>, 128> t{};
    for (size_t i = 0; i < High.size(); ++i) t[i] = {High[i], static_cast<uint8_t>(0x80 + i)};
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437Character(uint8_t byte) {
  return byte < 0x80 ? byte : High[byte - 0x80];
}

std::optional<uint8_t> Cp437Byte(char32_t c) {
  if (c < 0x80) return static_cast<uint8_t>(c);
  const auto& table = ByCharacter();
  // Byte 0 is below every stored byte (0x80 and up), so the search lands on the pair for c itself
  // when there is one. For U+00E9 it finds the pair holding 0x82.
  auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(c, uint8_t{0}));
  if (it != table.end() && it->first == c) return it->second;
  return std::nullopt;
}

std::optional<char32_t> NextUtf8Character(std::string_view text, size_t& at) {
  if (at >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return text[at++];
  int extra = 0;
  char32_t c = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF are continuation bytes, so
  // none of them is accepted as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // The lead and all its continuation bytes must fit: with 2 bytes left and extra = 2 the sequence
  // is cut.
  if (text.size() - at <= static_cast<size_t>(extra)) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(text[at + i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // Indexed by the number of continuation bytes. E0 80 80 decodes to 0, below 0x800, and is
  // refused as overlong; surrogates and values above 0x10FFFF are refused too.
  static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
  if (c < Smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  // The position moves only here, after every check, so a failed call leaves it unchanged.
  at += static_cast<size_t>(extra) + 1;
  return c;
}

// The caller must pass a valid code point, as the range is not checked. U+00E9 takes the two-byte
// branch and gives C3 A9.
std::string Utf8Character(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Utf8FromCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // char may be signed, so the byte is made unsigned before it is compared and used as an index.
    const auto b = static_cast<uint8_t>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      out += Utf8Character(Cp437Character(b));
    }
  }
  return out;
}

std::optional<std::string> Cp437FromUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The decoder advances the position, and a failure returns at once, so the loop cannot stall.
  for (size_t at = 0; at < text.size();) {
    const std::optional<char32_t> c = NextUtf8Character(text, at);
    if (!c) return std::nullopt;
    const std::optional<uint8_t> b = Cp437Byte(*c);
    if (!b) return std::nullopt;
    out += static_cast<char>(*b);
  }
  return out;
}

std::optional<std::string> Cp437Typed(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const std::optional<char32_t> c = NextUtf8Character(text, at);
    if (!c) return std::nullopt;
    const std::optional<uint8_t> b = Cp437Byte(*c);
    // Control codes and 127 are dropped like characters without a code, but ill-formed input
    // further on still discards the whole result.
    if (b && *b >= 32 && *b != 127) out += static_cast<char>(*b);
  }
  return out;
}
