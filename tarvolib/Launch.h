// Starting what a link or the Run dialog names: a built-in accessory inside the
// shell, or an external program through the restart hand-off (RUN.BAT and exit
// code 2).
#pragma once

#include <cstdint>
#include <string>

#include "Accessories.h"

// Starts program with parameters in path. Trims program and parameters and
// rewrites path in the caller's variables. Returns only for a built-in target,
// for a document opened in the built-in text viewer and for a DOS program
// that cannot start (DosProgramReady, after its message box); otherwise writes
// DATA\TEMP\RUN.BAT and ends the process with exit code 2.
void LaunchProgram(std::string& program, std::string& parameters, std::string& path,
                   int16_t& pause);
