/*
 * Switches between the terminal's text and the backend's canvas, with one shared flag recording
 * whether graphics is open. The backend is told only when that flag changes, and a run without a
 * backend still keeps the flag.
 */
#include "Screen.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "Backend.h"
#include "Canvas.h"
#include "Dos.h"
#include "Png.h"
#include "ProcessState.h"

namespace {
bool graphicsOpen = false;
const StateReset screenReset([] { graphicsOpen = false; });
}  // namespace

void SetGraphicsMode() {
  // Runs even when graphics is already open, so a repeated call still resets the canvas.
  ResetCanvas();
  if (!graphicsOpen) {
    graphicsOpen = true;
    if (HasBackend()) CurrentBackend().GraphicsOpened();
  }
}

void SetTextMode() {
  if (graphicsOpen) {
    // Must precede clearing the flag, because WriteRequestedShot returns at once when graphics is
    // closed.
    WriteRequestedShot();
    graphicsOpen = false;
    if (HasBackend()) CurrentBackend().GraphicsClosed();
  }
}

bool GraphicsOpen() {
  return graphicsOpen;
}

void PrintLine(const std::string& text) {
  std::cout << text << '\n';
  std::cout.flush();
}

void ClearTextScreen() {
  if (isatty(STDOUT_FILENO)) {
    std::cout << "\x1b[2J\x1b[H";
    std::cout.flush();
  }
}

void WaitTextKey() {
  if (!isatty(STDIN_FILENO)) return;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  // Without ICANON, read does not wait for Enter; VMIN 1 with VTIME 0 blocks until one byte
  // arrives.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char c;
  [[maybe_unused]] ssize_t n = read(STDIN_FILENO, &c, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

bool TextStaysVisible() {
  return HasBackend() && CurrentBackend().TextStaysVisible();
}

void WaitRetrace() {
  if (HasBackend()) CurrentBackend().WaitRetrace();
}

void WriteRequestedShot() {
  if (!graphicsOpen) return;
  const std::string shot = GetEnv("TARVO_SHOT");
  if (!shot.empty()) WriteCanvasPng(shot);
}
