// fontsheet: draws every glyph of the shell's three fonts (codes 32..255 of
// code page 437) into one 640x480 PNG and sample text at the sizes the dialogs
// and the text viewer use into a second, so that the fonts can be reviewed by
// eye, and lists the glyphs that leave their limits or do not end where their
// advance says.
//
//   fontsheet [install directory] [output.png]
//
// The install directory defaults to TARVO100, the output to fontsheet.png; the
// samples go beside it, named with "-samples" before the extension. The
// samples use the install tree's theme. Exit code 0 when the sheets were
// written (problems are listed on standard output), 1 when the fonts could not
// be loaded or a PNG not written.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Canvas.h"
#include "CodePage.h"
#include "Exit.h"
#include "Png.h"
#include "Screens.h"
#include "Strokes.h"
#include "Text.h"
#include "Theme.h"
#include "Widgets.h"

namespace {

constexpr int LineHeight = 15;  // rows y .. y+14 of a text line
constexpr int Baseline = 11;    // the baseline row below the line's top
constexpr int MonoAdvance = 7;  // font 3
const char* const FontNames[] = {"", "HEADING.FNT", "NORMAL.FNT", "SYSTEM.FNT"};

// The rows a font's glyphs may ink, from the line's top: two above the line
// for the marks of capitals; the system font ends where the text viewer's
// rows meet, the others with the line.
struct InkLimits {
  int top, bottom;
};
constexpr InkLimits Limits[] = {{0, 0}, {-2, 14}, {-2, 14}, {-2, 12}};

int Advance(int font, int code) {
  return font == 3 ? MonoAdvance : GlyphWidths[font][code];
}

std::string Describe(int font, int code) {
  return std::string(FontNames[font]) + " '" +
         Utf8FromCp437(std::string(1, static_cast<char>(code))) + "' (code " +
         std::to_string(code) + ")";
}

bool IsFontCode(int code) {
  return code >= 32 && code != 127;
}

// Draws each glyph alone and reports ink outside its line, a pen that does not
// end on the baseline at the advance, and scale or angle left changed. Returns
// the number of problems.
int CheckGlyphs() {
  constexpr int x = 100, y = 100;
  int problems = 0;
  for (int font = 1; font <= 3; ++font) {
    for (int code = 32; code <= 255; ++code) {
      if (!IsFontCode(code)) continue;
      ResetCanvas();
      ThePen() = PenState{};
      DrawText(std::string(1, static_cast<char>(code)), x, y, 15, static_cast<Font>(font));
      const PenState& pen = ThePen();
      const int endX = pen.x256 >> 8, endY = pen.y256 >> 8;
      // Text of one blank draws nothing and leaves the pen at its start.
      const int advance = code == 32 ? 0 : Advance(font, code);
      const InkLimits limits = Limits[font];
      if (endX != x + advance || endY != y + Baseline) {
        std::cout << Describe(font, code) << ": the pen ends at (" << endX - x << ", "
                  << endY - y - Baseline << ") from the origin, the advance is " << advance << "\n";
        ++problems;
      }
      if (pen.scale != 0 || pen.angle != 0) {
        std::cout << Describe(font, code) << ": leaves scale " << pen.scale << " and angle "
                  << pen.angle << " for the next glyph\n";
        ++problems;
      }
      int top = ScreenHeight, bottom = -1, left = ScreenWidth, right = -1;
      for (int py = 0; py < ScreenHeight; ++py) {
        for (int px = 0; px < ScreenWidth; ++px) {
          if (GetPixel(px, py) == 0) continue;
          top = std::min(top, py);
          bottom = std::max(bottom, py);
          left = std::min(left, px);
          right = std::max(right, px);
        }
      }
      if (bottom < 0) {
        if (code != 32 && code != 255) {
          std::cout << Describe(font, code) << ": draws nothing\n";
          ++problems;
        }
        continue;
      }
      if (top < y + limits.top || bottom > y + limits.bottom) {
        std::cout << Describe(font, code) << ": ink on rows " << top - y << ".." << bottom - y
                  << " of the line (allowed " << limits.top << ".." << limits.bottom << ")\n";
        ++problems;
      }
      if (left < x - 2 || right > x + advance + 1) {
        std::cout << Describe(font, code) << ": ink on columns " << left - x << ".." << right - x
                  << " for an advance of " << advance << "\n";
        ++problems;
      }
    }
  }
  return problems;
}

// One font's glyphs, codes 32..255 in seven rows of 32 cells, below a
// heading. Returns the y below the block.
int DrawGlyphGrid(int font, int top, const std::string& heading) {
  constexpr int columns = 32, cell = 19, rowHeight = 20, left = 28;
  DrawText(heading, 4, top, 0, Font::Normal);
  top += 17;
  for (int row = 0; row < 7; ++row) {
    const int y = top + row * rowHeight;
    const int first = 32 + row * columns;
    DrawText(std::to_string(first), 2, y, 8, Font::System);
    // Faint guides: the baseline, and the start of every cell.
    DrawLine(left, y + Baseline, left + columns * cell - 1, y + Baseline, 7, 0x8888);
    for (int column = 0; column < columns; ++column) {
      const int code = first + column;
      const int x = left + column * cell + 3;
      DrawLine(x - 3, y - 2, x - 3, y + LineHeight - 1, 7, 0xAAAA);
      if (!IsFontCode(code)) continue;
      DrawText(std::string(1, static_cast<char>(code)), x, y, 0, static_cast<Font>(font));
      // The advance under the glyph, in blue.
      if (Advance(font, code) > 0) DrawLine(x, y + 16, x + Advance(font, code) - 1, y + 16, 9);
    }
  }
  return top + 7 * rowHeight;
}

ButtonRecord Button(int x, int y, const std::string& markedCaption) {
  ButtonRecord button;
  SetButton(button, x, y, 0, 0, markedCaption);
  return button;
}

// Text at the sizes the dialogs use: a window with its title, a label, a text
// box and buttons; a menu; message lines; an 80-column line of font 3.
void DrawSamples(int top) {
  WindowRecord window;
  SetRect(window, 4, top, 250, 112);
  window.caption = "Add link";
  DrawWindow(window);
  DrawText("Path (including drive):", 14, top + 32, ThemeColors.ClrWindowText, Font::Heading);
  TextBoxRecord box;
  SetRect(box, 14, top + 50, 230, 0);
  DrawTextBox(box, "C:\\TARVO\\DATA");
  ButtonRecord ok = Button(30, top + 80, "&OK");
  ButtonRecord cancel = Button(136, top + 80, "&Cancel");
  DrawButton(ok);
  DrawButton(cancel, true);

  // A menu with one item highlighted.
  const int mx = 264, my = top;
  FillBox(mx, my, mx + 110, my + 64, ThemeColors.ClrWindow);
  DrawBox(mx, my, mx + 110, my + 64, 0);
  const char* const items[] = {"About...", "Customize..", "Run...", "Exit"};
  for (int i = 0; i < 4; ++i) {
    const int iy = my + 3 + i * 15;
    int colour = ThemeColors.ClrWindowText;
    if (i == 1) {
      FillBox(mx + 2, iy, mx + 108, iy + 14, ThemeColors.ClrSelect);
      colour = ThemeColors.ClrSelectText;
    }
    DrawText(items[i], mx + 8, iy + 1, colour, Font::Heading);
  }

  // A message: heading in font 1, lines in font 2.
  const int bx = 384;
  FillBox(bx, top, 635, top + 64, ThemeColors.ClrWindow);
  DrawBox(bx, top, 635, top + 64, 0);
  DrawText("Exit Tarvo", bx + 8, top + 4, ThemeColors.ClrWindowText, Font::Heading);
  DrawText("Do you really want to leave the shell?", bx + 8, top + 24, ThemeColors.ClrWindowText,
           Font::Normal);
  DrawText("Unsaved links are kept (0123456789).", bx + 8, top + 42, ThemeColors.ClrWindowText,
           Font::Normal);

  // Body text, and the 80-column line of the text viewer with a mark every
  // ten columns.
  DrawText("The quick brown fox jumps over the lazy dog.", 264, top + 70, 0, Font::Normal);
  DrawText("PACK MY BOX WITH FIVE DOZEN JUGS", 264, top + 86, 0, Font::Heading);
  DrawText("gjpqy Qu @#$%&*()[]{} 1/2 \"x\" 'y'", 264, top + 102, 0, Font::Heading);
  const int vy = top + 122;
  FillBox(0, vy - 2, ScreenWidth - 1, vy + LineHeight + 1, ThemeColors.ClrTextbox);
  std::string eighty =
      "Font 3, 80 columns: The quick brown fox jumps over the lazy dog. 0123456789 ";
  for (char c = '!'; eighty.size() < 79; ++c) eighty += c;
  eighty += '|';
  DrawText(eighty, 0, vy, ThemeColors.ClrTextboxText, Font::System);
  for (int column = 0; column <= 80; column += 10) {
    DrawLine(column * MonoAdvance, vy + LineHeight + 2, column * MonoAdvance, vy + LineHeight + 4,
             12);
  }

  // Letters beyond ASCII in every font, and box drawing, blocks and shades as
  // the text viewer shows them: rows 15 pixels apart on its text box colour.
  const char* const words[] = {
      "K\x84ytt\x94ohje Stra\xE1"
      "e Caf\x82 \x8E\x84ni \x99 \x9A \x8F \x90 \xA5 \x80",
      "\xA8Qu\x82? \xADS\xA4! \xAE\xAF \x9B\x9C\x9D\x9F \xAB \xAC \xE0\xE1\xE2\xE3\xE4\xEA"
      " \xF1\xF2\xF3\xF6\xF7\xF8\xFB\xFD\xEC"};
  for (int i = 0; i < 2; ++i) {
    DrawText(words[i], 4, top + 150 + i * 18, 0, Font::Heading);
    DrawText(words[i], 320, top + 150 + i * 18, 0, Font::Normal);
  }
  const int by = top + 192;
  const char* const art[] = {
      "\xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB \xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF "
      "\xD5\xCD\xD1\xCD\xB8 \xD6\xC4\xD2\xC4\xB7 \xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB \xF4 "
      "\x8E\x84ni.txt",
      "\xBA \xE0 \xBA \xE1 \xBA \xB3 \x8E \xB3 \xA4 \xB3 \xB3 \xB3 \xB3 \xBA \xBA \xBA "
      "\xDC\xDC\xDF\xDF\xDD\xDE\xDD\xDE \xF5 \x99\x94\x9A\x81 \xA8\xAD",
      "\xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 \xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4 "
      "\xC6\xCD\xD8\xCD\xB5 \xC7\xC4\xD7\xC4\xB6 \xB0\xB1\xB2\xDB\xB2\xB1\xB0",
      "\xC8\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC \xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9 "
      "\xD4\xCD\xCF\xCD\xBE \xD3\xC4\xD0\xC4\xBD \xE8\xE9\xEA\xEB \xEE\xEF\xF0 \xF9\xFA "
      "\xFC\xFD\xFE"};
  FillBox(0, by - 2, ScreenWidth - 1, by + 4 * LineHeight - 3, ThemeColors.ClrTextbox);
  for (int i = 0; i < 4; ++i)
    DrawText(art[i], 0, by + i * LineHeight, ThemeColors.ClrTextboxText, Font::System);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) setenv("TARVO100", argv[1], 1);
  const std::string output = argc > 2 ? argv[2] : "fontsheet.png";
  try {
    LoadFonts();
    LoadTheme();
  } catch (const ProcessExit& exit) {
    return exit.code;
  }

  const int problems = CheckGlyphs();

  ResetCanvas();
  SetShellPalette();
  ThePen() = PenState{};
  FillBox(0, 0, ScreenWidth - 1, ScreenHeight - 1, 15);
  int y = 4;
  y = DrawGlyphGrid(1, y, "Font 1, HEADING.FNT: titles, captions, labels, text boxes");
  y = DrawGlyphGrid(2, y, "Font 2, NORMAL.FNT: body text of dialogs and messages");
  DrawGlyphGrid(3, y, "Font 3, SYSTEM.FNT: the text viewer, 7 pixels a character");
  if (!WriteCanvasPng(output)) {
    std::cerr << "fontsheet: cannot write " << output << "\n";
    return 1;
  }

  ResetCanvas();
  SetShellPalette();
  ThePen() = PenState{};
  FillBox(0, 0, ScreenWidth - 1, ScreenHeight - 1, 15);
  DrawSamples(4);
  const size_t dot = output.rfind('.');
  const std::string samples = (dot == std::string::npos ? output : output.substr(0, dot)) +
                              "-samples" + (dot == std::string::npos ? "" : output.substr(dot));
  if (!WriteCanvasPng(samples)) {
    std::cerr << "fontsheet: cannot write " << samples << "\n";
    return 1;
  }
  std::cout << output << ", " << samples << ": 3 x 223 glyphs, " << problems << " problem"
            << (problems == 1 ? "" : "s") << "\n";
  return 0;
}
