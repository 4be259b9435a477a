// Start-up of every shell process: the command line and the initialisation
// that opens the graphics screen. (The install directory and the file test are
// in Paths.h, which this header brings along for the modules that start up.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Paths.h"

// Sets the command line from the program's arguments: joined by single blanks,
// leading blanks removed, letters a-z turned into capitals (trailing blanks stay).
void SetCommandLine(const std::vector<std::string>& arguments);
// The command line as set above.
const std::string& CommandLine();

// The version switches, the run-marker test, the drive table (LoadDriveTable),
// LoadFonts, LoadTheme and OpenCanvas. Returns only when the shell may run; otherwise ends the
// process (exit code 0 for the version text and the refusal, 1 for missing fonts).
void InitShell();

// The text of the version query, as printed by InitShell.
extern const char* const NoticeLine;
