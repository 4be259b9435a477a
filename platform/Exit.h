// The one way a process of the shell ends.
//
// Ending the process throws ProcessExit; only the programs' main functions and
// the test harness catch it, so that every exit path (codes 0, 1, 2 and the
// script end's 3) can be exercised inside a test.
#pragma once

struct ProcessExit {
  int code;
};

// Tells the backend, writes the screenshot when one is asked for and the
// graphics screen is open, and throws ProcessExit{code}.
[[noreturn]] void ExitProcess(int code);
