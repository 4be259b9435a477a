// How much of a text a text box shows, and when editing counts it as fitting.
#pragma once

#include <string>

// The rightmost part of text that a box of this width shows: leading characters
// are dropped one at a time while the font-1 width is width - 10 or more.
std::string ShownText(const std::string& text, int width);
// For editing: the font-1 width of text plus 2 is less than width - 10.
bool TextFits(const std::string& text, int width);
