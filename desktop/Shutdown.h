// The shell's normal end and its scratch files.
#pragma once

// Deletes the scratch files of DATA\TEMP (the run marker among them); the
// screen dumps (*.DAT) stay when keepDumps.
void DeleteScratchFiles(bool keepDumps);
// Deletes the scratch files, returns to the text screen and ends the process
// with exit code 0. With the command line "/DEV" the DATA\TEMP\*.DAT files
// survive.
[[noreturn]] void ExitShell();
