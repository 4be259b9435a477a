// The calculator's arithmetic and key handling, apart from any drawing.
//
// Numbers have exactly four decimal places. Operators apply strictly left to
// right as they are pressed. Every result or conversion outside the number
// range is an overflow, detected before it could happen, never undefined.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A number with four decimal places: a signed count of ten-thousandths.
using CalcFixed = int64_t;

// The number text (decimal digits with at most one point; "" reads as 0) read
// as the nearest double, times 10000 in extended precision, rounded to the
// nearest integer with halves to even. Nothing when that lies outside the
// range of CalcFixed.
std::optional<CalcFixed> FixedFromText(const std::string& text);
// The shortest decimal text of a value: "-" for a negative one, no digit
// before the point of a pure fraction (.5, -.25), at most four decimals
// without trailing zeros, "0" for zero, never an exponent.
std::string ResultText(CalcFixed value);
// A number text as the display shows it: the integer digits in groups of three
// separated by commas (the sign set aside), then "." and the fraction part
// when that is not empty (so "12." shows as "12").
std::string GroupDigits(const std::string& text);

// a * b and a / b, each exact value brought to the nearest ten-thousandth
// (halves to even) through extended precision; nothing on an overflow.
// FixedDivide needs a non-zero b.
std::optional<CalcFixed> FixedMultiply(CalcFixed a, CalcFixed b);
std::optional<CalcFixed> FixedDivide(CalcFixed a, CalcFixed b);

// What the keys have done so far.
enum class CalcInput {
  None,    // nothing typed since the start or a reset
  Number,  // a number is being typed
  Op,      // an operator was just pressed
  Equal,   // "=" just produced a result
};

// The longest entry, the point included.
constexpr size_t MaxEntryLength = 22;

struct CalcState {
  CalcFixed Accumulator = 0;  // left operand, then running result
  char PendingOp = 0;         // '+', '-', '*' or '/' waiting for its right operand; 0 none
  bool HaveLeft = false;      // Accumulator holds a left operand
  std::string EntryText;      // the number being typed
  CalcInput InputState = CalcInput::None;
  std::string Display;  // the text the display shows
};

// The two messages the display can show instead of a number.
inline const std::string DivisionByZeroText = "Division by zero";
inline const std::string OverflowText = "Overflow error";

enum class Evaluation { Done, DivisionByZero, Overflow };
// Applies PendingOp to Accumulator and the entry and shows the result. On a
// division by zero or an overflow the state is reset and the display shows the
// message.
Evaluation EvaluatePending(CalcState& state);

// Acts on one key, lower-cased ("0".."9", "." or ",", "c", "e", "=" or Enter,
// "+", "-", "*", "/", Backspace); every other key does nothing. True when the
// display is to be drawn again with state.Display.
bool CalcKey(CalcState& state, const std::string& key);
// Types the digits and points of text, one key each, ignoring every other
// character. True when the display is to be drawn again.
bool CalcType(CalcState& state, const std::string& text);
// The number the display shows, without its grouping commas; "" while it
// shows a message or nothing.
std::string DisplayedNumber(const CalcState& state);
