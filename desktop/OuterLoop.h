// The outer loop "tarvo": it plays the part of the batch file that ran the
// shell on the PC. It finds the install directory, starts the shell with
// "/BOOT", and while the shell ends with exit code 2 it runs the hand-off
// batch file DATA\TEMP\RUN.BAT and starts the shell again with an empty
// command line, from the install directory. Any other exit code ends it with
// that code.
//
// The install directory is TARVO100 when that is set. Otherwise it is a tree
// of the user's own, $XDG_DATA_HOME/tarvo (~/.local/share/tarvo by default),
// copied from the shipped template on first use and given a TARVO100.EXE that
// links to the shell program, so that the shell's install check passes.
//
// The batch file is run line by line with the DOS meaning of the lines the
// shell writes, matched as it writes them: "@ECHO OFF" does nothing; a drive
// "X:" makes that drive current (through the TARVO_DRIVE_<L> map); "CD\" and
// "CD " followed by a path change the directory, names matched without regard
// to case; "PAUSE" prints "Press any key to continue . . ." and reads one key
// (no wait without a terminal). Every other line is a command, started as
// StartProgram.h says, in the current directory with the terminal attached. A
// DOS program followed by "PAUSE" gets the pause inside the emulator when
// there is a display, so that its last screen stays in view until a key is
// pressed; that "PAUSE" line is then not run again.
// When that cannot happen (no emulator, no opener) the reason is reported and
// a pause follows, so that it can be read. A failing drive or directory change
// is reported and ignored, as DOS did, and the command still runs.
#pragma once

#include <ostream>
#include <string>

// Runs one batch line; problems are reported on report. Returns the command's
// exit status (0 for the other lines). mustPause, when given, tells whether a
// report wants a pause after it.
int RunBatchLine(const std::string& line, std::ostream& report, bool* mustPause = nullptr);
// Makes the user's home folder the current directory of drive C:, the
// current drive, as every hand-off's batch file starts: a command without a
// directory of its own (a link without a path, a command typed in Execute,
// the shipped Command prompt) runs in the home folder, where a person
// expects it; one with a path changes to that path first. The install
// directory stays the shell's own.
void StartBatchInHome();
// Runs the lines of a batch file's text in order.
// With ownWindow (the link handed over says its program runs in a window of
// its own) the command starts beside the desktop, as a graphical one does.
void RunBatchText(const std::string& text, std::ostream& report, bool ownWindow = false);

// The per-user tree: $XDG_DATA_HOME/tarvo when that is an absolute path, else
// $HOME/.local/share/tarvo; "" when neither is known.
std::string UserTreeDir();

// The shipped template for a tarvo program in programDir: the installed one
// (installedRelative, from the binary directory to the template, such as
// "../share/tarvo/template") or, for a program run from the build tree, the
// build's "../template". "" when neither holds the data tree.
std::string FindTemplate(const std::string& programDir, const std::string& installedRelative);

// The shell program for a tarvo program in programDir: TARVO100.EXE in the
// installed place (installedRelative, from the binary directory to the
// shell's directory, such as "../libexec/tarvo") or, in the build tree, beside
// tarvo. "" when neither is there.
std::string FindShellProgram(const std::string& programDir, const std::string& installedRelative);

// Makes the per-user tree usable: on first use a copy of the template (made
// beside it and renamed into place, so that an interrupted copy is never taken
// for a tree); then the files a newer template ships (see ShippedFiles.h);
// then TARVO100.EXE as a link to shellProgram unless it is a file of the
// user's own. false, with a reason in error, when that fails.
bool PrepareUserTree(const std::string& tree, const std::string& templateDir,
                     const std::string& shellProgram, std::string& error);

// Takes the lock of the data tree in the host directory dir for this process
// (see TreeLock.h); when another shell holds it, says so on report (which
// process, which tree) and returns false.
bool HoldTree(const std::string& dir, std::ostream& report);

// The loop itself, with the shell program and the install directory (a host
// path or a DOS path, also set as TARVO100 for the shell; a relative one is
// set as the host directory it names from tarvo's own). The loop holds the
// tree's lock and hands it to each shell it starts; a tree another shell
// holds ends it at once with code 1, nothing changed. Returns the code tarvo
// ends with.
int RunOuterLoop(const std::string& shellProgram, const std::string& installDir,
                 std::ostream& report);
