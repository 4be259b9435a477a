/*
 * Turns stroke strings into command lists and plays those lists on the canvas with a pen.
 * ParseStrokes walks the text through one Reader and bounds the arguments, so the executor works
 * on small numbers. ExecuteStrokes takes the commands in order, scales and then rotates relative
 * moves, and leaves the line and the new position to MoveAndDraw. The pen outlives a string:
 * colour, scale, angle and even an unused B or N prefix carry over to the next string run with it.
 */
#include "Strokes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Canvas.h"
#include "ProcessState.h"
#include "Strings.h"

namespace {

// A cursor over the text being parsed. It holds a reference, so the string must outlive it; pos
// never passes the end.
struct Reader {
  const std::string& text;
  size_t pos = 0;

  void SkipBlanks() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  }
  bool AtNumber() {
    SkipBlanks();
    return pos < text.size() && (text[pos] == '+' || text[pos] == '-' ||
                                 std::isdigit(static_cast<unsigned char>(text[pos])));
  }
  // A run of signs and one to four digits; nothing when malformed.
  std::optional<int> Number() {
    SkipBlanks();
    bool negative = false;
    // Each minus flips the sign, so "--5" gives 5 and "+-5" gives -5.
    while (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      if (text[pos] == '-') negative = !negative;
      ++pos;
      SkipBlanks();
    }
    int value = 0, digits = 0;
    // A fifth digit stays in the text and is then taken for a command letter: "U12345" stores U
    // 1234 and parsing stops at the 5.
    while (pos < text.size() && digits < 4 && std::isdigit(static_cast<unsigned char>(text[pos]))) {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return negative ? -value : value;
  }
  void Semicolon() {
    SkipBlanks();
    if (pos < text.size() && text[pos] == ';') ++pos;
  }
  bool Comma() {
    SkipBlanks();
    if (pos < text.size() && text[pos] == ',') {
      ++pos;
      return true;
    }
    return false;
  }
  // A number out of range counts as malformed, just like a missing one.
  std::optional<int> Required(int low, int high) {
    auto n = Number();
    if (!n || *n < low || *n > high) return std::nullopt;
    Semicolon();
    return n;
  }
};

}  // namespace

ParsedStrokes ParseStrokes(const std::string& text) {
  ParsedStrokes out;
  Reader in{text};
  // The command being read is dropped, while those already stored stay in the result.
  auto fail = [&out]() {
    out.complete = false;
    return out;
  };
  for (;;) {
    in.SkipBlanks();
    if (in.pos >= text.size()) return out;
    const char letter = UpperChar(text[in.pos++]);
    StrokeCommand cmd{StrokeOp::Up};
    switch (letter) {
      case 'U':
      case 'D':
      case 'L':
      case 'R':
      case 'E':
      case 'F':
      case 'G':
      case 'H': {
        // The position in this string becomes the StrokeOp value, so it must follow the order of
        // the first eight enumerators, as must StepX and StepY.
        static const std::string letters = "UDLREFGH";
        cmd.op = static_cast<StrokeOp>(letters.find(letter));
        cmd.a = 1;
        if (in.AtNumber()) {
          auto n = in.Number();
          if (!n) return fail();
          cmd.a = *n;
        }
        in.SkipBlanks();
        // Rejects "U5,3" as a whole; without this test U5 would be stored before the comma stopped
        // the parsing.
        if (in.pos < text.size() && text[in.pos] == ',') return fail();
        in.Semicolon();
        break;
      }
      case 'M': {
        in.SkipBlanks();
        // The sign has to be looked at before Number consumes it. The one before x alone decides:
        // "M+5,3" is relative, "M5,-3" is absolute with y = -3.
        const bool relative = in.pos < text.size() && (text[in.pos] == '+' || text[in.pos] == '-');
        auto x = in.Number();
        if (!x || !in.Comma()) return fail();
        auto y = in.Number();
        if (!y) return fail();
        in.Semicolon();
        cmd = {relative ? StrokeOp::MoveBy : StrokeOp::MoveTo, *x, *y};
        break;
      }
      case 'B':
        cmd.op = StrokeOp::Blank;
        break;
      case 'N':
        cmd.op = StrokeOp::NoUpdate;
        break;
      case 'A': {
        auto n = in.Required(0, 3);
        if (!n) return fail();
        cmd = {StrokeOp::Angle, *n * 90};
        break;
      }
      case 'T': {
        in.SkipBlanks();
        if (in.pos >= text.size() || UpperChar(text[in.pos]) != 'A') {
          return fail();
        }
        ++in.pos;
        auto n = in.Required(-360, 360);
        if (!n) return fail();
        // Brings negative angles into range, -90 becoming 270; 360 passes here and is reduced to 0
        // on execution.
        cmd = {StrokeOp::Angle, *n < 0 ? *n + 360 : *n};
        break;
      }
      case 'C': {
        auto n = in.Required(0, 15);
        if (!n) return fail();
        cmd = {StrokeOp::Colour, *n};
        break;
      }
      case 'S': {
        auto n = in.Required(1, 255);
        if (!n) return fail();
        cmd = {StrokeOp::Scale, *n};
        break;
      }
      case 'P': {
        auto p = in.Number();
        if (!p || *p < 0 || *p > 15 || !in.Comma()) return fail();
        auto b = in.Required(0, 15);
        if (!b) return fail();
        cmd = {StrokeOp::Paint, *p, *b};
        break;
      }
      default:
        return fail();
    }
    out.commands.push_back(cmd);
  }
}

PenState& ThePen() {
  static PenState pen;
  return pen;
}

namespace {

// The function given here puts the pen back to the PenState defaults.
const StateReset penReset([] { ThePen() = PenState{}; });

// Rotates (dx, dy) by the pen angle and returns it in 1/256 pixel.
void Rotate(int angle, int dx, int dy, int32_t& rx, int32_t& ry) {
  // Unrotated, as nearly every glyph is drawn, without taking the remainder.
  switch (angle == 0 ? 0 : angle % 360) {
    // Quarter turns are done in integers and stay exact. With y growing downwards, 90 degrees
    // turns a move right (1, 0) into a move up (0, -1).
    case 0:
      rx = dx * 256;
      ry = dy * 256;
      return;
    case 90:
      rx = dy * 256;
      ry = -dx * 256;
      return;
    case 180:
      rx = -dx * 256;
      ry = -dy * 256;
      return;
    case 270:
      rx = -dy * 256;
      ry = dx * 256;
      return;
    default:
      break;
  }
  const double a = angle * 3.14159265358979323846 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  rx = static_cast<int32_t>(std::lround((dx * c + dy * s) * 256.0));
  ry = static_cast<int32_t>(std::lround((dy * c - dx * s) * 256.0));
}

// The pen stays within about four million pixels of the screen, so that no
// string of moves, however long, can overflow its position.
constexpr int64_t PenLimit = int64_t{1} << 30;

// Takes the target in 1/256 pixel, in 64 bits so that the sum with the pen position can't overflow
// before it is clamped.
void MoveAndDraw(PenState& pen, int64_t x, int64_t y) {
  const int32_t nx = static_cast<int32_t>(std::clamp(x, -PenLimit, PenLimit));
  const int32_t ny = static_cast<int32_t>(std::clamp(y, -PenLimit, PenLimit));
  // The shift rounds down to the pixel holding the point, for negative positions too.
  if (!pen.blank) DrawLine(pen.x256 >> 8, pen.y256 >> 8, nx >> 8, ny >> 8, pen.colour);
  if (!pen.noUpdate) {
    pen.x256 = nx;
    pen.y256 = ny;
  }
  // Both prefixes last for one move. Paint and the setting commands don't come through here, so in
  // "BC4U5" the B still applies to U5.
  pen.blank = pen.noUpdate = false;
}

}  // namespace

void ExecuteStrokes(const ParsedStrokes& strokes, PenState& pen) {
  static constexpr int StepX[] = {0, 0, -1, 1, 1, 1, -1, -1};
  static constexpr int StepY[] = {-1, 1, 0, 0, -1, 1, 1, -1};
  for (const StrokeCommand& cmd : strokes.commands) {
    switch (cmd.op) {
      case StrokeOp::MoveTo:
        // Adding 128 aims at the middle of the pixel. Absolute moves ignore scale and angle.
        MoveAndDraw(pen, cmd.a * 256 + 128, cmd.b * 256 + 128);
        break;
      case StrokeOp::Blank:
        pen.blank = true;
        break;
      case StrokeOp::NoUpdate:
        pen.noUpdate = true;
        break;
      case StrokeOp::Angle:
        pen.angle = cmd.a % 360;
        break;
      case StrokeOp::Colour:
        pen.colour = cmd.a;
        break;
      case StrokeOp::Scale:
        pen.scale = cmd.a;
        break;
      case StrokeOp::Paint:
        FloodFill(pen.x256 >> 8, pen.y256 >> 8, cmd.a, cmd.b);
        break;
      default: {
        int dx, dy;
        if (cmd.op == StrokeOp::MoveBy) {
          dx = cmd.a;
          dy = cmd.b;
        } else {
          const int i = static_cast<int>(cmd.op);
          dx = StepX[i] * cmd.a;
          dy = StepY[i] * cmd.a;
        }
        // Scale counts in quarters, 4 being full size, and the division drops the fraction: a move
        // of 3 at scale 5 gives 15 / 4 = 3. Four digits times 255 still fit an int, also after
        // Rotate's factor of 256.
        if (pen.scale != 0) {
          dx = dx * pen.scale / 4;
          dy = dy * pen.scale / 4;
        }
        int32_t rx, ry;
        Rotate(pen.angle, dx, dy, rx, ry);
        MoveAndDraw(pen, int64_t{pen.x256} + rx, int64_t{pen.y256} + ry);
        break;
      }
    }
  }
}
