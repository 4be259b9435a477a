// The program entry of the shell.
#pragma once

// The whole life of a shell process: the first-start steps on "/BOOT",
// InitShell, then the desktop. Ends only through ProcessExit.
[[noreturn]] void ProgramEntry();
