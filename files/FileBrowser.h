// The built-in file browser: the file window on the folders of the mapped
// drives and of the host, where Enter or "Open" opens a file as the Execute
// command would (its association, the DOS emulator for a DOS program, the
// desktop's opener for other documents, the text viewer for a type
// associated with the shell) and "Make link" makes a desktop link of it
// through the "Add desktop link" editor.
#pragma once

#include <string>

// Runs the browser over the screen saved as "DESKTOP" and leaves the screen
// drawn over. True when a link was added, so that the desktop is repainted.
bool RunFileBrowser();

// The program and the path a file opens with: the file's name (in double
// quotes when it holds a blank; "./" before a host program's, so that the
// host shell runs that file rather than one on PATH) and its folder with a
// final "\", as a DOS path on the drive that maps it or else as the host path.
struct OpenCommand {
  std::string program;
  std::string path;
};
OpenCommand OpenCommandOf(const std::string& hostPath);
