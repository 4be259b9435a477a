// Start-up of every shell process: the command line, the install directory,
// the file test and the initialisation that opens the graphics screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sets the command line from the program's arguments: joined by single blanks,
// leading blanks removed, letters a-z turned into capitals (trailing blanks stay).
void SetCommandLine(const std::vector<std::string>& arguments);
// The command line as set above.
const std::string& CommandLine();

// The value of TARVO100 with one "\" appended when it does not end in one; ""
// when the variable is unset or empty. Read afresh at every call.
std::string InstallPath();

// -1 when name (a full path) is an existing file of non-zero length, else 0.
// Never creates or deletes anything.
int16_t FileExists(const std::string& name);

// The version switches, the run-marker test, LoadFonts, LoadTheme and
// OpenCanvas. Returns only when the shell may run; otherwise ends the process
// (exit code 0 for the version text and the refusal, 1 for missing fonts).
void InitShell();

// The text of the version query, as printed by InitShell.
extern const char* const NoticeLine;
