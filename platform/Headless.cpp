#include "Headless.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "Clock.h"
#include "CodePage.h"
#include "Devices.h"
#include "Dos.h"
#include "Exit.h"
#include "Png.h"
#include "ScanCodes.h"
#include "Strings.h"

namespace {

// In milliseconds, counted from the event before. A click line thus takes at least 10 + 50 + 100 =
// 160 ms up to its release.
constexpr int64_t KeyDelay = 50, MoveDelay = 10, PressDelay = 50, ReleaseDelay = 100,
                  ShotDelay = 100, DropDelay = 50, EndDelay = 200;

// A key without Shift, Ctrl or Alt: a printable character or a name.
bool PlainKeyByName(const std::string& name, BufferKey& key) {
  static const std::map<std::string, BufferKey> names = {
      {"enter", KeyEntry(ScanCode::Enter)},
      {"esc", KeyEntry(ScanCode::Escape)},
      {"tab", KeyEntry(ScanCode::Tab)},
      {"shifttab", ShiftTabEntry},
      {"backspace", KeyEntry(ScanCode::Backspace)},
      {"space", KeyEntry(ScanCode::Space)},
      {"up", KeyEntry(ScanCode::Up)},
      {"down", KeyEntry(ScanCode::Down)},
      {"left", KeyEntry(ScanCode::Left)},
      {"right", KeyEntry(ScanCode::Right)},
      {"pgup", KeyEntry(ScanCode::PageUp)},
      {"pgdn", KeyEntry(ScanCode::PageDown)},
      {"home", KeyEntry(ScanCode::Home)},
      {"end", KeyEntry(ScanCode::End)},
      {"ins", KeyEntry(ScanCode::Insert)},
      {"del", KeyEntry(ScanCode::Delete)},
      {"f1", KeyEntry(FunctionKey(1))},
      {"f2", KeyEntry(FunctionKey(2))},
      {"f3", KeyEntry(FunctionKey(3))},
      {"f4", KeyEntry(FunctionKey(4))},
      {"f5", KeyEntry(FunctionKey(5))},
      {"f6", KeyEntry(FunctionKey(6))},
      {"f7", KeyEntry(FunctionKey(7))},
      {"f8", KeyEntry(FunctionKey(8))},
      {"f9", KeyEntry(FunctionKey(9))},
      {"f10", KeyEntry(FunctionKey(10))}};
  if (name.size() == 1 && name[0] >= 32 && name[0] <= 126) {
    key = {static_cast<unsigned char>(name[0])};
    return true;
  }
  // One character of code page 437 beyond ASCII, written in UTF-8 ("key ä").
  if (const std::optional<std::string> typed = Cp437Typed(name);
      typed && typed->size() == 1 && static_cast<unsigned char>((*typed)[0]) >= 0x80 &&
      Utf8Character(Cp437Character(static_cast<uint8_t>((*typed)[0]))) == name) {
    key = {static_cast<unsigned char>((*typed)[0])};
    return true;
  }
  auto it = names.find(ToLower(name));
  if (it == names.end()) return false;
  key = it->second;
  return true;
}

// A key with the Shift, Ctrl and Alt prefixes it is written with
// ("ctrl+shift+left"), as the BIOS gives it: Ctrl with a letter is its control
// character, Ctrl with Left or Right has a code of its own, Alt with a letter
// is ascii 0 and the letter's scan code, Shift+Tab is Tab's code alone; Shift
// leaves the other keys as they are. flags receives the keys held.
bool KeyByName(const std::string& name, BufferKey& key, int& flags) {
  static const std::pair<const char*, int> prefixes[] = {
      {"shift+", LeftShiftHeld}, {"ctrl+", CtrlHeld}, {"alt+", AltHeld}};
  std::string rest = name;
  flags = 0;
  for (bool found = true; found && rest.size() > 1;) {
    found = false;
    for (const auto& [prefix, flag] : prefixes) {
      if (ToLower(rest).rfind(prefix, 0) == 0 && !(flags & flag)) {
        rest.erase(0, std::char_traits<char>::length(prefix));
        flags |= flag;
        found = true;
      }
    }
  }
  const std::string lower = ToLower(rest);
  const bool letter = lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z';
  if (flags & AltHeld) {
    if (flags != AltHeld || !letter) return false;
    key = AltKey(lower[0]);
    return true;
  }
  if (flags & CtrlHeld) {
    if (letter && flags == CtrlHeld) {
      key = ControlKey(lower[0]);
      return true;
    }
    if ((lower == "left" || lower == "right") && (flags & ~LeftShiftHeld) == CtrlHeld) {
      key = KeyEntry(lower == "left" ? ScanCode::CtrlLeft : ScanCode::CtrlRight);
      return true;
    }
    return false;
  }
  if (!PlainKeyByName(rest, key)) return false;
  // A shifted character is typed as itself ("key A").
  if (flags != 0 && key.ascii > 32) return false;
  if (flags != 0 && key.ascii == 9) key = ShiftTabEntry;
  return true;
}

// The whole text must be the number: "12x" uses 2 of 3 characters and fails. stoi throws on
// missing digits and on overflow, which also count as failure.
bool ParseInt(const std::string& text, int& value) {
  try {
    size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

namespace {

// One line of a script taken apart: its verb in small letters, the text after
// the verb and that text's words.
struct ScriptLine {
  std::string verb;
  std::string rest;
  std::vector<std::string> args;
};

// Where a script's events go; a "wait" adds to the next event's delay.
struct ScriptSink {
  std::vector<ScriptEvent>& events;
  int64_t extra = 0;
  // A pending wait goes to the next event alone: after "wait 2" a click line moves after 2010 ms,
  // then presses and releases after the usual 50 and 100.
  void Add(ScriptEvent e, int64_t delay) {
    e.delayMs = delay + extra;
    extra = 0;
    events.push_back(std::move(e));
  }
};

// A verb of the script and its parser, which adds the line's events and
// returns what is wrong with the line ("" when nothing is).
struct ScriptVerb {
  const char* name;
  std::string (*parse)(const ScriptLine& line, ScriptSink& sink);
};

std::string ParseKeyLine(const ScriptLine& line, ScriptSink& sink) {
  BufferKey key;
  int flags = 0;
  if (line.rest.empty() || !KeyByName(line.rest, key, flags)) return "unknown key";
  ScriptEvent e{ScriptEvent::Kind::Key, key.ascii, static_cast<int>(key.scan)};
  e.flags = flags;
  sink.Add(e, KeyDelay);
  return "";
}

std::string ParseTypeLine(const ScriptLine& line, ScriptSink& sink) {
  // UTF-8 text is typed as a window's text input would type it; other bytes
  // are taken as code page 437 keys as they are.
  const std::string keys = Cp437Typed(line.rest).value_or(line.rest);
  for (char c : keys) {
    // Without the cast a byte from 128 up would turn negative where char is signed.
    sink.Add({ScriptEvent::Kind::Key, static_cast<unsigned char>(c), 0}, KeyDelay);
  }
  return "";
}

// "move", "click" and "rclick": the pointer to a place, and there a left or
// right click.
std::string ParsePointerLine(const ScriptLine& line, ScriptSink& sink) {
  int x, y;
  if (line.args.size() != 2 || !ParseInt(line.args[0], x) || !ParseInt(line.args[1], y)) {
    return "expected two numbers";
  }
  sink.Add({ScriptEvent::Kind::Move, x, y}, MoveDelay);
  if (line.verb != "move") {
    const int button = line.verb == "click" ? 1 : 2;
    sink.Add({ScriptEvent::Kind::Down, button}, PressDelay);
    sink.Add({ScriptEvent::Kind::Up, button}, ReleaseDelay);
  }
  return "";
}

// "down" and "up": a button pressed or released.
std::string ParseButtonLine(const ScriptLine& line, ScriptSink& sink) {
  if (line.args.size() != 1 || (line.args[0] != "left" && line.args[0] != "right")) {
    return "expected left or right";
  }
  const int button = line.args[0] == "left" ? 1 : 2;
  if (line.verb == "down") {
    sink.Add({ScriptEvent::Kind::Down, button}, PressDelay);
  } else {
    sink.Add({ScriptEvent::Kind::Up, button}, ReleaseDelay);
  }
  return "";
}

std::string ParseWheelLine(const ScriptLine& line, ScriptSink& sink) {
  int steps;
  if (line.args.size() != 1 || !ParseInt(line.args[0], steps) || steps < -1000 || steps > 1000) {
    return "expected a number of steps";
  }
  sink.Add({ScriptEvent::Kind::Wheel, steps}, KeyDelay);
  return "";
}

std::string ParseWaitLine(const ScriptLine& line, ScriptSink& sink) {
  try {
    size_t used = 0;
    const double seconds = std::stod(line.rest, &used);
    // At most about thirty years, so that the simulated clock stays exact.
    if (used != line.rest.size() || !(seconds >= 0 && seconds <= 1e9)) return "expected seconds";
    sink.extra += WholeMilliseconds(seconds * 1000.0);
  } catch (...) {
    return "expected seconds";
  }
  return "";
}

// "drop X Y PATH": the path is the rest of the line after the numbers.
std::string ParseDropLine(const ScriptLine& line, ScriptSink& sink) {
  int x, y;
  std::istringstream fields(line.rest);
  std::string xs, ys, path;
  fields >> xs >> ys;
  std::getline(fields >> std::ws, path);
  if (!ParseInt(xs, x) || !ParseInt(ys, y) || path.empty()) {
    return "expected two numbers and a path";
  }
  ScriptEvent e{ScriptEvent::Kind::Drop, x, y};
  e.file = path;
  sink.Add(e, DropDelay);
  return "";
}

std::string ParseShotLine(const ScriptLine& line, ScriptSink& sink) {
  if (line.rest.empty()) return "expected a file name";
  ScriptEvent e{ScriptEvent::Kind::Shot};
  e.file = line.rest;
  sink.Add(e, ShotDelay);
  return "";
}

// Names stand in small letters because ParseScript compares them with the lower-cased verb. Verbs
// that share a parser are told apart there by line.verb.
constexpr ScriptVerb ScriptVerbs[] = {
    {"key", ParseKeyLine},       {"type", ParseTypeLine},      {"move", ParsePointerLine},
    {"click", ParsePointerLine}, {"rclick", ParsePointerLine}, {"down", ParseButtonLine},
    {"up", ParseButtonLine},     {"wheel", ParseWheelLine},    {"wait", ParseWaitLine},
    {"drop", ParseDropLine},     {"shot", ParseShotLine},
};

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
  ScriptSink sink{events};
  int lineNumber = 0;
  for (const std::string& raw : SplitTextLines(text)) {
    ++lineNumber;
    const std::string trimmed = Trim(raw, " \t");
    if (trimmed.empty() || trimmed[0] == '#') continue;
    ScriptLine line;
    const size_t space = trimmed.find(' ');
    line.verb = ToLower(trimmed.substr(0, space));
    line.rest = space == std::string::npos ? "" : trimmed.substr(space + 1);
    std::istringstream words(line.rest);
    for (std::string w; words >> w;) line.args.push_back(w);
    std::string wrong = "unknown command";
    for (const ScriptVerb& verb : ScriptVerbs) {
      if (line.verb == verb.name) {
        wrong = verb.parse(line, sink);
        break;
      }
    }
    if (!wrong.empty()) {
      error = "line " + std::to_string(lineNumber) + ": ";
      error += wrong;
      error += ": ";
      error += raw;
      return false;
    }
  }
  // A trailing wait delays the end of the script.
  if (sink.extra > 0) {
    events.push_back({ScriptEvent::Kind::Wait, 0, 0, "", sink.extra});
  }
  return true;
}

HeadlessBackend::HeadlessBackend() : now_(int64_t{12} * 3600 * 1000), lastApplied_(now_) {}

void HeadlessBackend::SetEvents(std::vector<ScriptEvent> events, size_t start) {
  events_ = std::move(events);
  next_ = start;
  lastApplied_ = now_;
}

void HeadlessBackend::AddScript(const std::string& text) {
  std::vector<ScriptEvent> more;
  std::string error;
  if (!ParseScript(text, more, error)) throw std::invalid_argument(error);
  // Once the old events are used up, idle time must not count towards the first new one; while
  // some are pending, their timing stays.
  if (next_ >= events_.size()) lastApplied_ = now_;
  events_.insert(events_.end(), more.begin(), more.end());
}

void HeadlessBackend::LoadScriptFromEnvironment(bool boot) {
  scriptPath_ = GetEnv("TARVO_SCRIPT");
  if (scriptPath_.empty()) return;
  std::ifstream in(scriptPath_, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read the input script " << scriptPath_ << '\n';
    ExitProcess(3);
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ParseScript(text.str(), events, error)) {
    std::cerr << scriptPath_ << ": " << error << '\n';
    ExitProcess(3);
  }
  size_t start = 0;
  if (!boot) {
    std::ifstream pos(scriptPath_ + ".pos");
    size_t value;
    // A position beyond the end of a script that has become shorter is cut to its end; without a
    // readable number start stays 0.
    if (pos >> value) start = std::min(value, events.size());
  }
  SetEvents(std::move(events), start);
  waitForGraphics_ = true;
}

// Applies at most one event, even when the clock has jumped past several. If only queries move the
// clock, a key is applied at the 50th query after the event before it.
void HeadlessBackend::Query(QueryKind kind) {
  ++now_;
  if (waitForGraphics_) {
    if (!graphics_) return;
    waitForGraphics_ = false;
    lastApplied_ = now_;
  }
  if (next_ < events_.size()) {
    const ScriptEvent& e = events_[next_];
    // A due shot stays next in line at mouse queries and holds back the events behind it until a
    // keyboard poll.
    if (now_ >= lastApplied_ + e.delayMs &&
        (e.kind != ScriptEvent::Kind::Shot || kind == QueryKind::Keyboard)) {
      ++next_;
      lastApplied_ = now_;
      Apply(e);
    }
  } else if (now_ >= lastApplied_ + EndDelay) {
    std::cerr << "script ended\n";
    ExitProcess(3);
  }
}

void HeadlessBackend::Apply(const ScriptEvent& e) {
  MouseDriver& mouse = TheMouseDriver();
  switch (e.kind) {
    case ScriptEvent::Kind::Key:
      PushKey(e.a, e.b, e.flags);
      break;
    case ScriptEvent::Kind::Move:
      DriverMotion(e.a, e.b);
      break;
    case ScriptEvent::Kind::Down:
      DriverButtons(mouse.buttons | e.a);
      break;
    case ScriptEvent::Kind::Up:
      DriverButtons(mouse.buttons & ~e.a);
      break;
    case ScriptEvent::Kind::Wheel:
      DriverWheel(e.a);
      break;
    case ScriptEvent::Kind::Shot:
      WriteCanvasPng(e.file);
      break;
    case ScriptEvent::Kind::Drop:
      // The pointer is where the file was let go.
      DriverMotion(e.a, e.b);
      PushDrop({e.file, mouse.x, mouse.y});
      break;
    case ScriptEvent::Kind::Wait:
      break;
  }
}

double HeadlessBackend::TimeOfDay() {
  return TickTimeOfDay(now_);
}

// An hour has 65536 ticks of about 54.93 ms; the clock goes to the start of the next one, rounded
// up. From noon (43200000) that is 43200055. Rounded down, 43200054 would still lie in the old
// tick, and further calls would stay there.
void HeadlessBackend::WaitTick() {
  const int64_t tick = now_ * 65536 / 3600000 + 1;
  now_ = (tick * 3600000 + 65535) / 65536;
}

// The same rounding with 60 frames a second: from noon, calls in a row give 43200017, 43200034 and
// 43200050.
void HeadlessBackend::WaitRetrace() {
  const int64_t frame = now_ * 60 / 1000 + 1;
  now_ = (frame * 1000 + 59) / 60;
}

// Only code 2 saves the place. next_ is the first event not yet applied, where
// LoadScriptFromEnvironment goes on when boot is false.
void HeadlessBackend::Ending(int code) {
  if (code == 2 && !scriptPath_.empty()) {
    std::ofstream pos(scriptPath_ + ".pos", std::ios::trunc);
    pos << next_ << '\n';
  }
}
