#include "Theme.h"

#include "Settings.h"

ThemeColorSet ThemeColors;

int16_t ThemeNumber(const std::string& text) {
  return static_cast<int16_t>(RoundHalfEven(NumericValue(text)) & 15);
}

void LoadTheme() {}
