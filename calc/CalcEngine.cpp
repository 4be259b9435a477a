/*
 * Does the calculator's arithmetic and turns single keys into changes of a CalcState. Typed
 * characters gather in EntryText; an operator moves them to Accumulator as a fixed-point number,
 * and the next operator or "=" combines the two through EvaluatePending. There is no precedence,
 * so 2+3*4= gives 20. The key functions answer whether Display was set, which tells the caller to
 * redraw. An overflow or a division by zero resets the whole state and leaves only its message.
 */
#include "CalcEngine.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "Input.h"

namespace {

// Four decimal places: 1.25 is held as 12500.
constexpr long double Scale = 10000.0L;
// 2^63: CalcFixed holds exactly the integers in [-Limit, Limit).
constexpr long double Limit = 9223372036854775808.0L;

// x rounded to the nearest integer, halves to even, as a CalcFixed; nothing
// outside the range (also for infinities and NaN).
std::optional<CalcFixed> RoundToFixed(long double x) {
  const long double r = std::nearbyint(x);
  // Written as a negated range test because NaN fails both comparisons and so is refused too.
  if (!(r >= -Limit && r < Limit)) return std::nullopt;
  return static_cast<CalcFixed>(r);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool Show(CalcState& state, const std::string& text) {
  state.Display = text;
  return true;
}

// The full reset after a message.
bool Fail(CalcState& state, Evaluation why) {
  state.EntryText.clear();
  state.Accumulator = 0;
  state.PendingOp = 0;
  state.HaveLeft = false;
  state.InputState = CalcInput::None;
  return Show(state, why == Evaluation::DivisionByZero ? DivisionByZeroText : OverflowText);
}

// A digit or point starts a new number after a result, and a right operand
// after an operator.
void StartTyping(CalcState& state) {
  // After a result the old left operand is dropped, so the next operator takes the newly typed
  // number instead. After an operator HaveLeft stays set, and the number becomes the right
  // operand.
  if (state.InputState == CalcInput::Equal) {
    state.EntryText.clear();
    state.HaveLeft = false;
  }
  state.InputState = CalcInput::Number;
}

}  // namespace

// Empty text counts as zero, so an operator pressed first works on 0. Text that is not a number to
// its last character gives nothing.
std::optional<CalcFixed> FixedFromText(const std::string& text) {
  double value = 0;
  if (!text.empty()) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  }
  return RoundToFixed(static_cast<long double>(value) * Scale);
}

std::string ResultText(CalcFixed value) {
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const uint64_t whole = magnitude / 10000;
  const unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  std::string text = value < 0 ? "-" : "";
  // A zero whole part is left out before decimals: 5000 gives ".5", -5000 gives "-.5", but 0 gives
  // "0".
  if (whole != 0 || fraction == 0) text += std::to_string(whole);
  if (fraction != 0) {
    char digits[8];
    // The padding keeps the decimals in place: 50 becomes "0050", then ".005".
    std::snprintf(digits, sizeof digits, "%04u", fraction);
    std::string decimals = digits;
    while (decimals.back() == '0') decimals.pop_back();
    text += "." + decimals;
  }
  return text;
}

// Groups from the right, with the sign set aside so that it takes no place in a group:
// "-1234567.5" gives "-1,234,567.5". A point with no digits after it is not shown.
std::string GroupDigits(const std::string& text) {
  const size_t point = text.find('.');
  std::string integer = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  std::string sign;
  if (!integer.empty() && integer[0] == '-') {
    sign = "-";
    integer.erase(0, 1);
  }
  std::string groups;
  while (integer.size() > 3) {
    groups.insert(0, "," + integer.substr(integer.size() - 3));
    integer.resize(integer.size() - 3);
  }
  std::string shown = sign + integer + groups;
  if (!fraction.empty()) shown += "." + fraction;
  return shown;
}

std::optional<CalcFixed> FixedMultiply(CalcFixed a, CalcFixed b) {
  // Both factors carry the scale, so one is divided out: 2.5 * 4 is 25000 * 40000 / 10000 =
  // 100000, which is 10.
  return RoundToFixed(static_cast<long double>(a) * static_cast<long double>(b) / Scale);
}

std::optional<CalcFixed> FixedDivide(CalcFixed a, CalcFixed b) {
  const long double left = static_cast<long double>(a) / Scale;
  const long double right = static_cast<long double>(b) / Scale;
  // A zero divisor gives infinity or NaN here, which RoundToFixed refuses; EvaluatePending tests
  // for it earlier to show the proper message.
  return RoundToFixed(left / right * Scale);
}

// Leaves PendingOp and EntryText to the caller when it succeeds; when it fails, Fail has already
// cleared them.
Evaluation EvaluatePending(CalcState& state) {
  const std::optional<CalcFixed> operand = FixedFromText(state.EntryText);
  if (!operand) {
    Fail(state, Evaluation::Overflow);
    return Evaluation::Overflow;
  }
  std::optional<CalcFixed> result = state.Accumulator;
  CalcFixed exact;
  switch (state.PendingOp) {
    case '+':
      result = std::nullopt;
      if (!__builtin_add_overflow(state.Accumulator, *operand, &exact)) result = exact;
      break;
    case '-':
      result = std::nullopt;
      if (!__builtin_sub_overflow(state.Accumulator, *operand, &exact)) result = exact;
      break;
    case '*':
      result = FixedMultiply(state.Accumulator, *operand);
      break;
    case '/':
      if (*operand == 0) {
        Fail(state, Evaluation::DivisionByZero);
        return Evaluation::DivisionByZero;
      }
      result = FixedDivide(state.Accumulator, *operand);
      break;
    default:
      break;
  }
  if (!result) {
    Fail(state, Evaluation::Overflow);
    return Evaluation::Overflow;
  }
  state.Accumulator = *result;
  Show(state, GroupDigits(ResultText(state.Accumulator)));
  return Evaluation::Done;
}

bool CalcKey(CalcState& state, const std::string& key) {
  if (key.size() == 1 && IsDigit(key[0])) {
    if (state.EntryText.size() >= MaxEntryLength) return false;
    if (key == "0" && state.EntryText == "0") return false;
    StartTyping(state);
    state.EntryText += key;
    return Show(state, GroupDigits(state.EntryText));
  }
  if (key == "c") {
    // "c" empties only the entry; the left operand and the pending operator stay. "e" below drops
    // those as well.
    state.EntryText.clear();
    return Show(state, "");
  }
  if (key == "e") {
    state.EntryText.clear();
    state.Accumulator = 0;
    state.PendingOp = 0;
    state.HaveLeft = false;
    state.InputState = CalcInput::None;
    return Show(state, "");
  }
  if (key == "." || key == ",") {
    if (state.EntryText.size() >= MaxEntryLength) return false;
    if (state.EntryText.find('.') != std::string::npos) return false;
    StartTyping(state);
    if (state.EntryText.empty()) state.EntryText = "0";
    state.EntryText += ".";
    return Show(state, GroupDigits(state.EntryText));
  }
  // True only when a number was typed after an operator; a second operator in a row thus replaces
  // the first without calculating.
  const bool evaluates = state.HaveLeft && state.InputState == CalcInput::Number;
  if (key == "=" || key == Keys::Enter) {
    bool changed = false;
    if (evaluates) {
      // The message is already in Display, so the answer is true, and nothing more may touch the
      // reset state.
      if (EvaluatePending(state) != Evaluation::Done) return true;
      changed = true;
    }
    // Also reached without a right operand: "5+=" shows 5. With no operator pending, "=" does
    // nothing.
    if (state.PendingOp != 0) {
      changed = Show(state, GroupDigits(ResultText(state.Accumulator)));
      state.EntryText.clear();
      state.HaveLeft = true;
      state.PendingOp = 0;
      state.InputState = CalcInput::Equal;
    }
    return changed;
  }
  if (key == "+" || key == "-" || key == "*" || key == "/") {
    bool changed = false;
    if (evaluates) {
      if (EvaluatePending(state) != Evaluation::Done) return true;
      changed = true;
    }
    state.PendingOp = key[0];
    // HaveLeft is already set after "=" or an earlier operator, so a calculation goes on from the
    // result in Accumulator.
    if (!state.HaveLeft) {
      const std::optional<CalcFixed> left = FixedFromText(state.EntryText);
      if (!left) return Fail(state, Evaluation::Overflow);
      state.Accumulator = *left;
    }
    if (state.InputState == CalcInput::Number) state.EntryText.clear();
    state.HaveLeft = true;
    state.InputState = CalcInput::Op;
    return changed;
  }
  if (key == Keys::Backspace && !state.EntryText.empty()) {
    state.EntryText.pop_back();
    return Show(state, GroupDigits(state.EntryText));
  }
  return false;
}

bool CalcType(CalcState& state, const std::string& text) {
  bool changed = false;
  for (const char c : text) {
    // CalcKey stands before the "||" so that it runs for every accepted character. Commas are
    // skipped, though CalcKey would take one as a point, so "1,234.5" enters 1234.5.
    if (IsDigit(c) || c == '.') changed = CalcKey(state, std::string(1, c)) || changed;
  }
  return changed;
}

std::string DisplayedNumber(const CalcState& state) {
  const std::string& shown = state.Display;
  // Tells a number from a message by its first character; "-" and "." count because results may
  // begin with them, as "-.5" does.
  if (shown.empty() || !(IsDigit(shown[0]) || shown[0] == '-' || shown[0] == '.')) return "";
  std::string number;
  for (const char c : shown) {
    if (c != ',') number += c;
  }
  return number;
}
