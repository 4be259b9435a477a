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

constexpr int64_t KeyDelay = 50, MoveDelay = 10, PressDelay = 50, ReleaseDelay = 100,
                  ShotDelay = 100, DropDelay = 50, EndDelay = 200;

bool KeyByName(const std::string& name, BufferKey& key) {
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
  const std::string lower = ToLower(name);
  // Ctrl+A .. Ctrl+Z: the control characters 1 .. 26.
  if (lower.size() == 6 && lower.rfind("ctrl+", 0) == 0 && lower[5] >= 'a' && lower[5] <= 'z') {
    key = ControlKey(lower[5]);
    return true;
  }
  auto it = names.find(lower);
  if (it == names.end()) return false;
  key = it->second;
  return true;
}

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

bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error) {
  int64_t extra = 0;  // from "wait", added to the next event's delay
  int lineNumber = 0;
  auto add = [&](ScriptEvent e, int64_t delay) {
    e.delayMs = delay + extra;
    extra = 0;
    events.push_back(e);
  };
  for (const std::string& raw : SplitTextLines(text)) {
    ++lineNumber;
    const std::string line = Trim(raw, " \t");
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const std::string verb = ToLower(line.substr(0, space));
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    std::istringstream words(rest);
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNumber) + ": " + what + ": " + raw;
      return false;
    };
    if (verb == "key") {
      BufferKey key;
      if (rest.empty() || !KeyByName(rest, key)) return fail("unknown key");
      add({ScriptEvent::Kind::Key, key.ascii, static_cast<int>(key.scan)}, KeyDelay);
    } else if (verb == "type") {
      // UTF-8 text is typed as a window's text input would type it; other
      // bytes are taken as code page 437 keys as they are.
      const std::string keys = Cp437Typed(rest).value_or(rest);
      for (char c : keys) add({ScriptEvent::Kind::Key, static_cast<unsigned char>(c), 0}, KeyDelay);
    } else if (verb == "move" || verb == "click" || verb == "rclick") {
      int x, y;
      if (args.size() != 2 || !ParseInt(args[0], x) || !ParseInt(args[1], y)) {
        return fail("expected two numbers");
      }
      add({ScriptEvent::Kind::Move, x, y}, MoveDelay);
      if (verb != "move") {
        const int button = verb == "click" ? 1 : 2;
        add({ScriptEvent::Kind::Down, button}, PressDelay);
        add({ScriptEvent::Kind::Up, button}, ReleaseDelay);
      }
    } else if (verb == "down" || verb == "up") {
      if (args.size() != 1 || (args[0] != "left" && args[0] != "right")) {
        return fail("expected left or right");
      }
      const int button = args[0] == "left" ? 1 : 2;
      if (verb == "down") {
        add({ScriptEvent::Kind::Down, button}, PressDelay);
      } else {
        add({ScriptEvent::Kind::Up, button}, ReleaseDelay);
      }
    } else if (verb == "wheel") {
      int steps;
      if (args.size() != 1 || !ParseInt(args[0], steps) || steps < -1000 || steps > 1000) {
        return fail("expected a number of steps");
      }
      add({ScriptEvent::Kind::Wheel, steps}, KeyDelay);
    } else if (verb == "wait") {
      try {
        size_t used = 0;
        const double seconds = std::stod(rest, &used);
        // At most about thirty years, so that the simulated clock stays exact.
        if (used != rest.size() || !(seconds >= 0 && seconds <= 1e9)) {
          return fail("expected seconds");
        }
        extra += static_cast<int64_t>(seconds * 1000.0 + 0.5);
      } catch (...) {
        return fail("expected seconds");
      }
    } else if (verb == "drop") {
      // "drop X Y PATH": the path is the rest of the line after the numbers.
      int x, y;
      std::istringstream fields(rest);
      std::string xs, ys, path;
      fields >> xs >> ys;
      std::getline(fields >> std::ws, path);
      if (!ParseInt(xs, x) || !ParseInt(ys, y) || path.empty()) {
        return fail("expected two numbers and a path");
      }
      ScriptEvent e{ScriptEvent::Kind::Drop, x, y};
      e.file = path;
      add(e, DropDelay);
    } else if (verb == "shot") {
      if (rest.empty()) return fail("expected a file name");
      ScriptEvent e{ScriptEvent::Kind::Shot};
      e.file = rest;
      add(e, ShotDelay);
    } else {
      return fail("unknown command");
    }
  }
  // A trailing wait delays the end of the script.
  if (extra > 0) {
    events.push_back({ScriptEvent::Kind::Wait, 0, 0, "", extra});
  }
  return true;
}

HeadlessBackend::HeadlessBackend() : now_(12 * 3600 * 1000), lastApplied_(now_) {}

void HeadlessBackend::SetEvents(std::vector<ScriptEvent> events, size_t start) {
  events_ = std::move(events);
  next_ = start;
  lastApplied_ = now_;
}

void HeadlessBackend::AddScript(const std::string& text) {
  std::vector<ScriptEvent> more;
  std::string error;
  if (!ParseScript(text, more, error)) throw std::invalid_argument(error);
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
    if (pos >> value) start = std::min(value, events.size());
  }
  SetEvents(std::move(events), start);
  waitForGraphics_ = true;
}

void HeadlessBackend::Query(QueryKind kind) {
  ++now_;
  if (waitForGraphics_) {
    if (!graphics_) return;
    waitForGraphics_ = false;
    lastApplied_ = now_;
  }
  if (next_ < events_.size()) {
    const ScriptEvent& e = events_[next_];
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
      PushKey(e.a, e.b);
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

void HeadlessBackend::WaitTick() {
  const int64_t tick = now_ * 65536 / 3600000 + 1;
  now_ = (tick * 3600000 + 65535) / 65536;
}

void HeadlessBackend::WaitRetrace() {
  const int64_t frame = now_ * 60 / 1000 + 1;
  now_ = (frame * 1000 + 59) / 60;
}

void HeadlessBackend::Ending(int code) {
  if (code == 2 && !scriptPath_.empty()) {
    std::ofstream pos(scriptPath_ + ".pos", std::ios::trunc);
    pos << next_ << '\n';
  }
}
