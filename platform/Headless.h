// The headless backend: a simulated keyboard, mouse and clock, fed by an input
// script, with no window at all.
//
// Timing follows a person's hand on the simulated clock: the clock advances by
// 1 ms at every keyboard or mouse query and jumps to the end of pauses and
// refresh waits. Each event becomes due a fixed time after the previous one was
// applied (a key or a wheel turn 50 ms, a move 10 ms, a press 50 ms, a release 100 ms, a shot
// 100 ms, a drop 50 ms; "wait S" adds S seconds) and is applied at the next query; a shot
// only at a keyboard poll. Once the last event was applied and 200 ms passed,
// the next query writes TARVO_SHOT, prints "script ended" and ends the process
// with exit code 3.
//
// A script read by a program's entry starts counting at the first query after
// the graphics screen opened, as a person starts typing once the desktop is
// there; keys discarded during start-up are thus never the script's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Backend.h"

struct ScriptEvent {
  // Wait applies nothing: it carries the delay of a wait at the end of a script.
  // A wheel turn's a holds its steps, positive away from the user.
  enum class Kind { Key, Move, Down, Up, Wheel, Shot, Wait, Drop };
  Kind kind = Kind::Key;
  int a = 0;  // key: character (0 for an extended key); move, drop: x; buttons: 1 left, 2 right
  int b = 0;  // key: scan code; move, drop: y
  std::string file;     // shot: the PNG to write; drop: the dropped file's host path
  int64_t delayMs = 0;  // how long after the previous event this one is due
  int flags = 0;        // key: the Shift, Ctrl and Alt keys held (KeyFlags)
};

// Parses a script. On a malformed line returns false and describes it in error
// ("line N: ...").
bool ParseScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

class HeadlessBackend : public Backend {
 public:
  // The clock starts at noon.
  HeadlessBackend();

  // Replaces the script; events start at index start.
  void SetEvents(std::vector<ScriptEvent> events, size_t start = 0);
  // Appends the events of a script text (throws std::invalid_argument when it is
  // malformed).
  void AddScript(const std::string& text);
  // Reads TARVO_SCRIPT; unless boot is set, continues from FILE.pos when that
  // exists. A script that cannot be read or parsed is reported on standard
  // error and ends the process with exit code 3.
  void LoadScriptFromEnvironment(bool boot);
  // Holds the script back until the first query after the graphics screen
  // opens (the program's entry does this for TARVO_SCRIPT).
  void WaitForGraphics() { waitForGraphics_ = true; }

  // Milliseconds since midnight on the simulated clock (not wrapped).
  int64_t Now() const { return now_; }
  void SetNow(int64_t millisecondsSinceMidnight) { now_ = millisecondsSinceMidnight; }
  size_t NextEvent() const { return next_; }
  size_t EventCount() const { return events_.size(); }

  void GraphicsOpened() override { graphics_ = true; }
  void GraphicsClosed() override { graphics_ = false; }
  bool PointerPresent() override { return true; }
  void Query(QueryKind kind) override;
  double TimeOfDay() override;
  // Each look at the work clock counts as a tenth of a millisecond of work,
  // so that a run does the same work between two polls on any machine.
  double WorkSeconds() override { return static_cast<double>(++workLooks_) / 10000; }
  void WaitTick() override;
  void WaitRetrace() override;
  void PointerWarped(int, int) override {}
  void Ending(int code) override;
  // The clipboard is a text held in the process.
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override { clipboard_ = text; }

 private:
  void Apply(const ScriptEvent& event);

  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  int64_t workLooks_ = 0;
  int64_t now_;
  int64_t lastApplied_;
  std::string scriptPath_;
  bool graphics_ = false;
  bool waitForGraphics_ = false;  // the script has not started yet
  std::string clipboard_;
};
