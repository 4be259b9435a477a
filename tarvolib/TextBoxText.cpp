/*
 * Fits text to a box by its Heading width: for width 100, ShownText keeps up to 89 pixels,
 * TextFits up to 87.
 */
#include "TextBoxText.h"

#include "Text.h"

std::string ShownText(const std::string& text, int width) {
  size_t first = 0;
  while (first < text.size() && TextWidth(text.substr(first), Font::Heading) >= width - 10) ++first;
  return text.substr(first);
}

bool TextFits(const std::string& text, int width) {
  return TextWidth(text, Font::Heading) + 2 < width - 10;
}
