#include "CharMap.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The plain forms: each row lists characters (UTF-8) that all show as its
// plain character. A character listed in no row shows as the placeholder. The
// characters of code page 437 among them show as their own glyphs instead
// (GlyphFor looks there first), so for them the rows are not used.
struct PlainRow {
  std::u8string_view characters;
  char plain;
};
constexpr PlainRow PlainRows[] = {
    // Accented and other Latin letters
    {u8"ÀÁÂÃÄÅĀĂĄǍÆ", 'A'},
    {u8"àáâãäåāăąǎæª", 'a'},
    {u8"ÇĆĈĊČ", 'C'},
    {u8"çćĉċč¢", 'c'},
    {u8"ĎĐÐ", 'D'},
    {u8"ďđð", 'd'},
    {u8"ÈÉÊËĒĔĖĘĚ€", 'E'},
    {u8"èéêëēĕėęě", 'e'},
    {u8"ƒ", 'f'},
    {u8"ĜĞĠĢ", 'G'},
    {u8"ĝğġģ", 'g'},
    {u8"ĤĦ", 'H'},
    {u8"ĥħ", 'h'},
    {u8"ÌÍÎÏĨĪĬĮİ", 'I'},
    {u8"ìíîïĩīĭįı", 'i'},
    {u8"Ĵ", 'J'},
    {u8"ĵ", 'j'},
    {u8"Ķ", 'K'},
    {u8"ķĸ", 'k'},
    {u8"ĹĻĽĿŁ£", 'L'},
    {u8"ĺļľŀł", 'l'},
    {u8"ÑŃŅŇŊ", 'N'},
    {u8"ñńņňŉŋⁿ", 'n'},
    {u8"ÒÓÔÕÖØŌŎŐŒ", 'O'},
    {u8"òóôõöøōŏőœº°", 'o'},
    {u8"₧", 'P'},
    {u8"ŔŖŘ®", 'R'},
    {u8"ŕŗř", 'r'},
    {u8"ŚŜŞŠ", 'S'},
    {u8"śŝşšßſ", 's'},
    {u8"ŢŤŦ", 'T'},
    {u8"ţťŧ", 't'},
    {u8"ÙÚÛÜŨŪŬŮŰŲ", 'U'},
    {u8"ùúûüũūŭůűųµ", 'u'},
    {u8"Ŵ", 'W'},
    {u8"ŵ", 'w'},
    {u8"ÝŶŸ¥", 'Y'},
    {u8"ýÿŷ", 'y'},
    {u8"ŹŻŽ", 'Z'},
    {u8"źżž", 'z'},
    {u8"©", 'C'},
    {u8"¹", '1'},
    {u8"²", '2'},
    {u8"³", '3'},
    // Typographic punctuation, spaces and signs
    {u8"‘’‚‛′´", '\''},
    {u8"“”„‟″¨", '"'},
    {u8"‐‑‒–—―−\u00AD", '-'},
    {u8"«‹≤←", '<'},
    {u8"»›≥→", '>'},
    {u8"↑ˆ", '^'},
    {u8"↓", 'v'},
    {u8"·∙…", '.'},
    {u8"•", '*'},
    {u8"¡", '!'},
    {u8"¿", '?'},
    {u8"×", 'x'},
    {u8"÷⁄∕╱", '/'},
    {u8"╲", '\\'},
    {u8"╳", 'X'},
    {u8"±", '+'},
    {u8"≡≈", '='},
    {u8"˜∼", '~'},
    {u8"¦", '|'},
    {u8"\u00A0\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A\u202F\u205F\u3000",
     ' '},
    // Box drawing: lines, then corners and junctions
    {u8"─━┄┅┈┉╌╍═╴╶╸╺╼╾", '-'},
    {u8"│┃┆┇┊┋╎╏║╵╷╹╻╽╿", '|'},
    {u8"┌┍┎┏┐┑┒┓└┕┖┗┘┙┚┛├┝┞┟┠┡┢┣┤┥┦┧┨┩┪┫┬┭┮┯┰┱┲┳┴┵┶┷┸┹┺┻┼┽┾┿╀╁╂╃╄╅╆╇╈╉╊╋"
     u8"╒╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡╢╣╤╥╦╧╨╩╪╫╬╭╮╯╰",
     '+'},
    // Blocks and shades
    {u8"▀▁▂▃▄▅▆▇█▉▊▋▌▍▎▏▐░▒▓▔▕▖▗▘▙▚▛▜▝▞▟■", '#'},
};

// Each character's first decomposed character, by character (generated from
// the Unicode Character Database at build time).
struct Decomposition {
  char32_t character;
  char32_t first;
};
constexpr Decomposition Decompositions[] = {
#include "Decompositions.inc"
};

// The first decomposed character of c, or nothing.
std::optional<char32_t> Decomposed(char32_t c) {
  const auto* end = std::end(Decompositions);
  const auto* it =
      std::lower_bound(std::begin(Decompositions), end, c,
                       [](const Decomposition& d, char32_t v) { return d.character < v; });
  if (it == end || it->character != c) return std::nullopt;
  return it->first;
}

// Decodes the next character of well-formed UTF-8 text at text[at], moving at.
char32_t NextCharacter(std::u8string_view text, size_t& at) {
  const unsigned char lead = text[at++];
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  char32_t c = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) c = (c << 6) | (text[at++] & 0x3F);
  return c;
}

std::vector<char32_t> DecodeAll(std::u8string_view text) {
  std::vector<char32_t> out;
  for (size_t at = 0; at < text.size();) out.push_back(NextCharacter(text, at));
  return out;
}

// The plain forms sorted by character, built from the rows on first use.
const std::vector<std::pair<char32_t, char>>& PlainForms() {
  static const std::vector<std::pair<char32_t, char>> forms = [] {
    std::vector<std::pair<char32_t, char>> all;
    for (const PlainRow& row : PlainRows) {
      for (char32_t c : DecodeAll(row.characters)) all.emplace_back(c, row.plain);
    }
    std::sort(all.begin(), all.end());
    return all;
  }();
  return forms;
}

}  // namespace

char GlyphFor(char32_t c) {
  // A character with marks shows as the first form on the way down its
  // decompositions that has a glyph: itself, else its letter (U+1EC7 "e with
  // circumflex and dot below" through U+1EB9 to "e").
  for (int step = 0; step < 8; ++step) {
    if (c >= 32 && c <= 126) return static_cast<char>(c);
    if (c >= 0x80) {
      if (const std::optional<uint8_t> byte = Cp437Byte(c)) return static_cast<char>(*byte);
    }
    const auto& forms = PlainForms();
    auto it = std::lower_bound(forms.begin(), forms.end(), std::make_pair(c, '\0'));
    if (it != forms.end() && it->first == c) return it->second;
    const std::optional<char32_t> first = Decomposed(c);
    if (!first) break;
    c = *first;
  }
  return NoGlyph;
}
