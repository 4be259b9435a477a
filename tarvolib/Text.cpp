#include "Text.h"

std::array<std::array<std::string, 95>, 4> GlyphStrings;
std::array<std::array<int16_t, 95>, 3> GlyphWidths;

// Placeholder until the font loader lands.
void LoadFonts() {}
int16_t TextWidth(const std::string&, int) { return 0; }
void DrawText(const std::string&, int, int, int, int) {}
