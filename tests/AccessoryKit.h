// Reference pictures of the calculator's display and of the tic-tac-toe board
// and status line, drawn on the canvas as the accessories draw them, and the
// same areas read from screenshots, so that a test compares what a run showed
// with what it should have shown.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Calc.h"
#include "Canvas.h"
#include "Text.h"
#include "Theme.h"
#include "TicTac.h"

// A rectangle of the screen, corners included.
struct Area {
  int x1, y1, x2, y2;
};

// The calculator's display as its layout places it, the tic-tac-toe status
// line (with some of the window face around it) and a cell.
inline const Area DisplayArea = [] {
  const TextBoxRecord display = LayoutCalculator().display;
  return Area{display.x, display.y, display.x + display.width, display.y + display.height};
}();
inline const Area StatusArea{360, 265, 492, 290};
inline Area CellArea(int row, int column) {
  const TextBoxRecord cell = LayoutTicTacToe().cells[row - 1][column - 1];
  return {cell.x, cell.y, cell.x + cell.width, cell.y + cell.height};
}

// The canvas's pixels in an area as 8-bit red, green, blue levels.
inline std::vector<uint8_t> CanvasRgb(const Area& a) {
  const Canvas& canvas = TheCanvas();
  std::vector<uint8_t> rgb;
  for (int y = a.y1; y <= a.y2; ++y) {
    for (int x = a.x1; x <= a.x2; ++x) {
      const DacColor& c = canvas.palette[canvas.pixels[y * ScreenWidth + x] & 15];
      for (int level : {c.red, c.green, c.blue})
        rgb.push_back(static_cast<uint8_t>(level * 255 / 63));
    }
  }
  return rgb;
}

// A screenshot as 8-bit red, green, blue levels.
struct RgbShot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // The pixels of an area; empty when the picture is smaller.
  std::vector<uint8_t> At(const Area& a) const {
    std::vector<uint8_t> out;
    if (a.x2 >= width || a.y2 >= height) return out;
    for (int y = a.y1; y <= a.y2; ++y) {
      const ptrdiff_t row = static_cast<ptrdiff_t>(y) * width;
      out.insert(out.end(), rgb.begin() + (row + a.x1) * 3, rgb.begin() + (row + a.x2 + 1) * 3);
    }
    return out;
  }
};
// Reads a PNG of any colour type; an empty picture when it cannot be read.
inline RgbShot ReadRgbShot(const std::string& path) {
  RgbShot shot;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return shot;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.rgb = std::move(rgb);
  return shot;
}

// A picture of the canvas (colour numbers) in the canvas's palette.
inline RgbShot ShotOf(const std::vector<uint8_t>& pixels) {
  RgbShot shot;
  if (pixels.size() != static_cast<size_t>(ScreenWidth) * ScreenHeight) return shot;
  shot.width = ScreenWidth;
  shot.height = ScreenHeight;
  for (const uint8_t p : pixels) {
    const DacColor& c = TheCanvas().palette[p & 15];
    for (int level : {c.red, c.green, c.blue}) {
      shot.rgb.push_back(static_cast<uint8_t>(level * 255 / 63));
    }
  }
  return shot;
}

// The display showing text.
inline std::vector<uint8_t> DisplayShowing(const std::string& text) {
  CalcLayout l = LayoutCalculator();
  DrawTextBox(l.display, text);
  return CanvasRgb(DisplayArea);
}

// The status line: the letter and "'s turn", the winner's letter and "wins
// the game!", or "It's a draw!".
enum class Status { Turn, Win, Draw };
inline std::vector<uint8_t> StatusShowing(Status status, const std::string& letter = "") {
  const int ink = ThemeColors.ClrWindowText;
  FillBox(StatusArea.x1, StatusArea.y1, StatusArea.x2, StatusArea.y2, ThemeColors.ClrWindow);
  const StatusPlaces& at = TicTacStatus;
  if (status == Status::Turn) {
    DrawText(letter, at.turnLetter, at.y, ink, Font::System);
    DrawText("'s turn", at.turnText, at.y, ink, Font::Normal);
  } else if (status == Status::Win) {
    DrawText(letter, at.winLetter, at.y, ink, Font::System);
    DrawText("wins the game!", at.winText, at.y, ink, Font::Normal);
  } else {
    DrawText("It's a draw!", at.drawText, at.y, ink, Font::Normal);
  }
  return CanvasRgb(StatusArea);
}

// The board a screenshot shows, row by row: "X", "O" or "." for each cell, "?"
// for a cell that looks like none of them.
inline std::string BoardIn(const RgbShot& shot) {
  std::string board;
  for (int row = 1; row <= 3; ++row) {
    if (row > 1) board += "/";
    for (int column = 1; column <= 3; ++column) {
      const Area a = CellArea(row, column);
      TextBoxRecord cell = LayoutTicTacToe().cells[row - 1][column - 1];
      const std::vector<uint8_t> shown = shot.At(a);
      char mark = '?';
      for (const int player : {0, 1, 2}) {
        DrawTextBox(cell, "");
        if (player != 0) DrawMark(cell.x, cell.y, player);
        if (CanvasRgb(a) == shown) mark = ".XO"[player];
      }
      board += mark;
    }
  }
  return board;
}
