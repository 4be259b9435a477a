// The host behind the screen, the keyboard, the mouse and the clock.
//
// Exactly one backend is current in a process: the program's entry installs the
// SDL window or the headless simulation, a test fixture installs a headless one.
// The layers above call the free functions of Screen.h and Input.h, which call
// into the current backend.
#pragma once

#include <memory>
#include <string>

#include "IconPixels.h"

enum class QueryKind { Keyboard, Mouse };

class Backend {
 public:
  virtual ~Backend() = default;

  // The graphics screen was opened or closed (a window appears or goes away).
  virtual void GraphicsOpened() = 0;
  virtual void GraphicsClosed() = 0;
  // Whether a pointing device is there; asked once, by the mouse presence test.
  virtual bool PointerPresent() = 0;
  // Called at every keyboard poll and every mouse query: lets host or scripted
  // events arrive (keys into the key buffer, motion and buttons into the mouse
  // driver), advances a simulated clock, presents a changed picture. May block
  // for a moment when nothing is happening, so that idle loops do not spin.
  virtual void Query(QueryKind kind) = 0;
  // The caller has work of its own to do between its polls (a file being
  // read): the queries up to the next call do not block for lack of events.
  virtual void StayAwake() {}
  // Seconds since local midnight in whole clock ticks of 3600/65536 s.
  virtual double TimeOfDay() = 0;
  // A clock for pacing work that is done between polls (a file being
  // indexed), in seconds from any start: real time.
  virtual double WorkSeconds();
  // Returns once the time of day has moved on by at least one tick.
  virtual void WaitTick() = 0;
  // Waits for the next display refresh.
  virtual void WaitRetrace() = 0;
  // The mouse driver moved the pointer itself (its limits narrowed).
  virtual void PointerWarped(int x, int y) = 0;
  // The process is about to end with this exit code.
  virtual void Ending(int code) = 0;
  // Whether the window fills the screen (Alt+Enter); false without a window.
  virtual bool FullScreen() { return false; }
  // Makes the window fill the screen or not, also one that opens later (a
  // shell back from a hand-off keeps the user's choice).
  virtual void SetFullScreen(bool) {}
  // Whether the text screen stays in view while the graphics screen is open
  // (a terminal beside a window), so that text need not be given time to be
  // read before the graphics screen covers it.
  virtual bool TextStaysVisible() { return false; }
  // The window's icon for the window system (docks and task bars): a 32x32
  // icon of colour numbers, -1 transparent; kept for a window that opens
  // later.
  virtual void SetWindowIcon(const IconPixels&) {}
  // The host clipboard's text ("" when it holds none), and replacing it.
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
};

// The current backend. Installing replaces (and destroys) the previous one.
Backend& CurrentBackend();
void InstallBackend(std::unique_ptr<Backend> backend);
bool HasBackend();

// What closing the window does: the shell sets it to end the run as a confirmed
// exit does. Backends call WindowClosed from within a query.
void SetWindowCloseAction(void (*action)());
void WindowClosed();
