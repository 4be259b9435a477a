// Starting what a command line of the hand-off names, for the outer loop.
//
// Every start goes through StartProgram: a program and a list of arguments,
// each of which reaches the program exactly as it is, whatever bytes it holds.
// The program decides how it starts:
// - a desktop-file id (a bare name ending in ".desktop") starts as the Linux
//   desktop starts it (see Applications.h), as does a .desktop file named by
//   its path that may be executed or lies in an application folder; any
//   other .desktop file is a document;
// - a DOS program runs in the DOS emulator, its arguments made a DOS command
//   line (an argument holding a sign of DOS syntax is refused, see
//   DosSyntaxCharacter);
// - a document or a folder opens with the desktop's opener, on its own
//   beside the desktop when the desktop's default program for its type has a
//   window of its own (see OpensInItsOwnWindow), as the opener may wait for
//   that program;
// - a host program named by its path starts without a shell; a bare name
//   starts through /bin/sh with its arguments as words that the shell reads
//   back exactly, so that the shell's own commands and PATH work as typed;
// - a graphical host program (the program of an installed desktop entry with
//   Terminal=false, or a program that links a graphical toolkit, see
//   IsGraphicalProgram, or one whose link says it runs in its own window)
//   starts on its own, as an imported application does: the
//   desktop comes back at once and no pause follows.
//
// A command line of the hand-off is read as what a person typed, where the
// names the shell added are words of the host shell (see ShellWord): a DOS
// program's rest is its DOS command line as typed, but for the words in
// single quotes, which are names (they lose their quotes and are checked and
// written as DosArgument says); a document or folder opens; a desktop entry
// gets the rest's words as its files. Any other line that is made of nothing
// but words of the host shell (see LiteralWords) is a program and its
// arguments for StartProgram, and the rest runs through /bin/sh -c with its
// shell meaning.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// How a start went.
struct StartResult {
  int code = 0;               // the program's exit status (0 for one started on its own)
  bool mustPause = false;     // a report was written that wants a pause after it
  bool pausedInside = false;  // the DOS emulator took the pause that follows
  bool detached = false;      // started on its own, beside the desktop: no pause follows
};

// Where and how a start happens.
struct StartPlace {
  std::string dir;           // the host working directory ("" for none that exists)
  bool pauseInside = false;  // a pause follows, which a DOS program takes in the emulator
  bool ownWindow = false;    // the link says its program runs in a window of its own
};

// Starts program with arguments (shell text, code page 437, made host text
// here) in place; problems are reported on report.
StartResult StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const StartPlace& place, std::ostream& report);

// Runs one command line of the hand-off in the current directory; ownWindow
// as in StartPlace.
StartResult RunCommandLine(const std::string& line, bool pauseInside, std::ostream& report,
                           bool ownWindow = false);
