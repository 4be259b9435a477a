/*
 * Holds one normalised command line for the process and runs the checks and loading that precede
 * the graphics screen. SetCommandLine has to run before InitShell, which searches the stored text
 * for its switches. The version query and the refusal print text and end the process, so the
 * canvas opens last.
 */
#include "Startup.h"

#include "Backend.h"
#include "Dos.h"
#include "Drives.h"
#include "Exit.h"
#include "Images.h"
#include "Paths.h"
#include "ProcessState.h"
#include "Screen.h"
#include "Screens.h"
#include "ShellVersion.h"
#include "Text.h"
#include "Theme.h"

const char* const NoticeLine =
    "  A graphical shell for the 640x480, 16-colour screen. Free software.";

namespace {
std::string commandLine;
const StateReset commandLineReset([] { commandLine.clear(); });
}  // namespace

void SetCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    line += arguments[i];
  }
  // Empty arguments can leave blanks in front: "" and "/ver" join to " /ver", stored as "/VER". No
  // arguments, or only blanks, give an empty line.
  const size_t start = line.find_first_not_of(' ');
  commandLine = ToUpper(start == std::string::npos ? "" : line.substr(start));
}

const std::string& CommandLine() {
  return commandLine;
}

void InitShell() {
  const std::string& line = CommandLine();
  // A switch matches anywhere in the capitalised line, so "/version" also counts.
  if (line.find("/VER") != std::string::npos || line.find("/?") != std::string::npos) {
    PrintLine("");
    PrintLine("The Tarvo Graphical Shell");
    PrintLine(NoticeLine);
    PrintLine("");
    PrintLine(std::string("Version ") + ShellVersion);
    PrintLine("");
    ExitProcess(0);
  }
  if (!FileExists(InstallPath() + Paths::RunMarker)) {
    // tarvo is built and installed in the directory of the shell program.
    ClearTextScreen();
    PrintLine("This program is a part of The Tarvo Graphical Shell and should not be executed");
    PrintLine("directly from the command prompt.");
    PrintLine("");
    PrintLine("To start Tarvo, run tarvo. If it isn't found, run the one beside TARVO100.EXE.");
    PrintLine("");
    ExitProcess(0);
  }
  LoadDriveTable();
  // A bad font file ends the process with a text-screen message, so this must precede OpenCanvas.
  LoadFonts();
  LoadTheme();
  if (HasBackend() && FileExists(InstallPath() + Paths::FullScreenMarker)) {
    CurrentBackend().SetFullScreen(true);
  }
  // The logo is the window's icon in docks and task bars.
  if (HasBackend()) {
    // Without a logo the window's icon is simply not set.
    if (const std::shared_ptr<const IconPixels> logo = IconOfName("LOGO")) {
      CurrentBackend().SetWindowIcon(*logo);
    }
  }
  OpenCanvas();
}
