// The program entry of the shell and its normal end.
#pragma once

// The whole life of a shell process: the first-start steps on "/BOOT",
// InitShell, then the desktop. Ends only through ProcessExit.
[[noreturn]] void ProgramEntry();
// Deletes the scratch files (and with them the run marker), returns to the text
// screen and ends the process with exit code 0. With the command line "/DEV"
// the DATA\TEMP\*.DAT files survive.
[[noreturn]] void ExitShell();
