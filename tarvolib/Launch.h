// Starting what a link or the Run dialog names: a built-in accessory inside the
// shell, or an external program through the restart hand-off (RUN.BAT and exit
// code 2).
#pragma once

#include <cstdint>
#include <string>

// The entries of the built-in accessories. The program's entry installs them,
// so that this library does not depend on the accessories (which depend on it).
struct BuiltInEntries {
  void (*ticTacToe)() = nullptr;
  void (*configurationHub)() = nullptr;
  void (*textViewer)(const std::string& fileName) = nullptr;
  void (*calculator)() = nullptr;
  // The desktop's DrawLinks, for an accessory that repaints the desktop.
  void (*drawLinks)() = nullptr;
};
void InstallBuiltIns(const BuiltInEntries& entries);
// Draws every desktop link through the entry the program installed; nothing
// when none was installed.
void DrawDesktopLinks();

// Starts program with parameters in path. Trims program and parameters and
// rewrites path in the caller's variables. Returns only for a built-in target
// and for a document opened in the built-in text viewer; otherwise writes
// DATA\TEMP\RUN.BAT and ends the process with exit code 2.
void LaunchProgram(std::string& program, std::string& parameters, std::string& path,
                   int16_t& pause);
