// The stroke command language in which the fonts are written.
//
// A stroke string is parsed into commands first (a pure step that can be tested
// on its own) and then executed against the pen and the canvas. Parsing stops at
// the first malformed command: the commands before it still run, the rest of the
// string is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class StrokeOp {
  Up,         // U: (0, -n)
  Down,       // D: (0, +n)
  Left,       // L: (-n, 0)
  Right,      // R: (+n, 0)
  UpRight,    // E: (+n, -n)
  DownRight,  // F: (+n, +n)
  DownLeft,   // G: (-n, +n)
  UpLeft,     // H: (-n, -n)
  MoveTo,     // M x,y absolute
  MoveBy,     // M +x,y / M -x,y relative
  Blank,      // B prefix
  NoUpdate,   // N prefix
  Angle,      // A n (a = 90n degrees) and TA n (a = n degrees), stored in degrees
  Colour,     // C n
  Scale,      // S n
  Paint,      // P p,b
};

struct StrokeCommand {
  StrokeOp op;
  int a = 0;  // the argument (distance, x, colour, degrees, scale, paint colour)
  int b = 0;  // the second argument (y, paint border)
};

struct ParsedStrokes {
  std::vector<StrokeCommand> commands;
  bool complete = true;  // false when parsing stopped at a malformed command
};

// Parses a stroke string. Letters in either case; blanks and tabs between
// commands and arguments are ignored; a number is a run of signs ("-" negates,
// "+" is ignored) and one to four digits; a semicolon after a number, or in
// place of an omitted optional number, is consumed.
ParsedStrokes ParseStrokes(const std::string& text);

// The pen and the stroke state that persists between strings. Positions carry
// 1/256-pixel fractions.
struct PenState {
  int32_t x256 = 320 * 256 + 128;
  int32_t y256 = 240 * 256 + 128;
  int colour = 15;
  int scale = 0;  // 0: no S command yet, moves are used unchanged
  int angle = 0;  // degrees, 0..359
  bool blank = false;
  bool noUpdate = false;
};

// The process-wide pen.
PenState& ThePen();

// Runs parsed commands against the pen, drawing on the canvas.
void ExecuteStrokes(const ParsedStrokes& strokes, PenState& pen);
