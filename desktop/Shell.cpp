#include "Shell.h"

#include <cstring>
#include <iostream>

#include "Desktop.h"
#include "Dos.h"
#include "Exit.h"
#include "GroupMove.h"
#include "Input.h"
#include "Paths.h"
#include "Screen.h"
#include "Shutdown.h"
#include "Startup.h"
#include "TreeLock.h"

namespace {

// One shell per data tree: a start on a tree that another shell holds says so
// and ends, having changed nothing.
void HoldTree() {
  const std::string ip = InstallPath();
  const std::optional<std::string> dir = ip.empty() ? std::nullopt : HostPath(ip);
  std::string holder;
  if (!dir || LockTree(*dir, holder)) return;
  std::cerr << "TARVO100.EXE: the data tree " << *dir << " is in use by " << holder
            << ", a shell running on it.\n"
            << "Only one shell can use a data tree at a time: leave that one first.\n";
  ExitProcess(1);
}

void FirstStart() {
  const std::string ip = InstallPath();
  if (ip.empty() || !FileExists(ip + "TARVO100.EXE")) {
    // Without TARVO100, tarvo makes the per-user tree, which passes this check.
    ClearTextScreen();
    PrintLine("The environment variable TARVO100, which contains the path to Tarvo, is either");
    PrintLine("not set or contains an invalid path.");
    PrintLine("");
    PrintLine("Run tarvo with TARVO100 unset to fix this issue.");
    PrintLine("");
    ExitProcess(1);
  }
  HoldTree();
  // Errors are ignored from here to the clean-up: the tree may exist already.
  ChangeDrive(ip[0]);
  ChangeDir(ip.substr(0, ip.size() - 1));
  MakeDir("DATA");
  if (ChangeDir("DATA")) {
    for (const char* dir : {"TEMP", "CONFIG", "FONTS", "IMAGES", "THEMES"}) MakeDir(dir);
    ChangeDir("..");
  }
  DeleteScratchFiles(false);

  const std::string marker = ip + Paths::RunMarker;
  if (!WriteFile(marker, "1\r\n")) {
    std::cerr << "TARVO100.EXE: cannot write the run marker " << HostPath(marker).value_or(marker)
              << ": " << std::strerror(errno) << '\n';
    ExitProcess(1);
  }
  SetTextMode();
  PrintLine("");
  PrintLine("  The Tarvo Graphical Shell");
  PrintLine(NoticeLine);
  PrintLine("");
  // The banner is given time to be read before the graphics screen replaces
  // it, unless it stays in view anyway.
  if (!TextStaysVisible()) Pause(1.9f);
}

}  // namespace

void ProgramEntry() {
  const std::string& line = CommandLine();
  if (line == "/BOOT") {
    FirstStart();
  } else if (line.find("/VER") == std::string::npos && line.find("/?") == std::string::npos) {
    HoldTree();
  }
  // Replacements that a killed shell left half-done are thrown away; the files
  // they were to replace are whole.
  const std::string ip = InstallPath();
  if (!ip.empty()) {
    for (const char* dir : {Paths::ConfigDir, Paths::ThemesDir, Paths::GroupsDir}) {
      RemoveStaleTemporaries(ip + dir);
    }
    // A link that a kill caught between two groups is on one of them only.
    MendInterruptedMove();
  }
  InitShell();
  RunDesktop();
}
