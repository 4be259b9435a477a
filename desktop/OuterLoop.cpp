#include "OuterLoop.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "Dos.h"
#include "Drives.h"
#include "HostCommands.h"
#include "HostDirectory.h"
#include "Paths.h"
#include "Process.h"
#include "Screen.h"
#include "SettingsTable.h"
#include "ShippedFiles.h"
#include "StartProgram.h"
#include "TreeLock.h"

namespace fs = std::filesystem;

namespace {

bool IsDriveLine(const std::string& line) {
  return line.size() == 2 && std::isalpha(static_cast<unsigned char>(line[0])) && line[1] == ':';
}

// A name that leads somewhere else once the current directory changes: no
// drive and no leading separator.
bool IsRelative(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  return !IsDriveLine(path.substr(0, 2));
}

bool IsTree(const fs::path& dir) {
  std::error_code ignored;
  return fs::is_directory(dir / "DATA" / "CONFIG", ignored);
}

// One batch line; with pauseInside a pause follows, which a DOS program may
// take inside the emulator.
StartResult RunLine(const std::string& line, std::ostream& report, bool pauseInside,
                    bool ownWindow = false) {
  if (line.empty() || line == "@ECHO OFF") return {};
  if (IsDriveLine(line)) {
    if (!ChangeDrive(line[0])) report << "Invalid drive: " << line << '\n';
    return {};
  }
  if (line == "CD\\" || line.rfind("CD ", 0) == 0) {
    const std::string path = line == "CD\\" ? "\\" : line.substr(3);
    if (!ChangeDir(path)) report << "Invalid directory: " << path << '\n';
    return {};
  }
  if (line == "PAUSE") {
    std::cout << "Press any key to continue . . ." << std::flush;
    WaitTextKey();
    std::cout << std::endl;
    return {};
  }
  return RunCommandLine(line, pauseInside, report, ownWindow);
}

}  // namespace

int RunBatchLine(const std::string& line, std::ostream& report, bool* mustPause) {
  const StartResult result = RunLine(line, report, false);
  if (mustPause) *mustPause = result.mustPause;
  return result.code;
}

void RunBatchText(const std::string& text, std::ostream& report, bool ownWindow) {
  const std::vector<std::string> lines = SplitTextLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool pauseNext = i + 1 < lines.size() && lines[i + 1] == "PAUSE";
    const StartResult result = RunLine(lines[i], report, pauseNext, ownWindow);
    // A DOS program's emulator took the pause that follows it; a program
    // started beside the desktop wants none.
    if (result.pausedInside || (result.detached && pauseNext)) {
      ++i;
      continue;
    }
    // A message the user must read waits for a key, once.
    if (result.mustPause && !pauseNext) RunBatchLine("PAUSE", report);
  }
}

void StartBatchInHome() {
  ResetDosState();
  const std::string home = HomeFolder();
  if (!home.empty()) ChangeDir(home);
}

std::string UserTreeDir() {
  const std::string data = GetEnv("XDG_DATA_HOME");
  if (!data.empty() && data[0] == '/') return (fs::path(data) / "tarvo").string();
  const std::string home = GetEnv("HOME");
  if (home.empty()) return "";
  return (fs::path(home) / ".local" / "share" / "tarvo").string();
}

std::string FindTemplate(const std::string& programDir, const std::string& installedRelative) {
  for (const fs::path& candidate :
       {fs::path(programDir) / installedRelative, fs::path(programDir) / ".." / "template"}) {
    if (IsTree(candidate)) return fs::weakly_canonical(candidate).string();
  }
  return "";
}

std::string FindShellProgram(const std::string& programDir, const std::string& installedRelative) {
  for (const fs::path& candidate : {fs::path(programDir) / installedRelative / "TARVO100.EXE",
                                    fs::path(programDir) / "TARVO100.EXE"}) {
    std::error_code ignored;
    if (fs::is_regular_file(candidate, ignored)) return fs::weakly_canonical(candidate).string();
  }
  return "";
}

bool PrepareUserTree(const std::string& tree, const std::string& templateDir,
                     const std::string& shellProgram, std::string& error) {
  std::error_code ec;
  const fs::path root(tree);
  if (!IsTree(root)) {
    if (templateDir.empty()) {
      error = "the shipped data template was not found";
      return false;
    }
    const fs::path fresh = root.string() + ".new-" + std::to_string(ProcessId());
    fs::remove_all(fresh, ec);
    fs::create_directories(root.parent_path(), ec);
    fs::copy(templateDir, fresh, fs::copy_options::recursive, ec);
    if (!ec) {
      // A directory left empty or half-made by an earlier attempt gives way.
      if (fs::exists(root) && fs::is_empty(root)) fs::remove(root, ec);
      fs::rename(fresh, root, ec);
    }
    if (ec) {
      std::error_code ignored;
      fs::remove_all(fresh, ignored);
      error = "cannot create " + tree + " from " + templateDir + ": " + ec.message();
      return false;
    }
  }
  // Files a newer template ships reach the tree; the user's own stay as they
  // are. A tree that cannot be brought up to date is still used.
  if (!templateDir.empty()) {
    TreeUpdate update;
    std::string updateError;
    if (!UpdateUserTree(tree, templateDir, update, updateError)) {
      std::cerr << "tarvo: " << updateError << "; " << tree << " is used as it is\n";
    }
    for (const std::string& link : update.linksLeft) {
      std::cerr << "tarvo: " << (root / link).string()
                << " is a link: the shipped files there are not updated\n";
    }
  }
  // The shell's install check wants a non-empty TARVO100.EXE in the tree.
  const fs::path link = root / "TARVO100.EXE";
  const fs::file_status status = fs::symlink_status(link, ec);
  if (fs::is_symlink(status)) {
    if (fs::read_symlink(link, ec) == fs::path(shellProgram)) return true;
    fs::remove(link, ec);
  } else if (fs::exists(status)) {
    return true;
  }
  fs::create_symlink(shellProgram, link, ec);
  if (ec) {
    error = "cannot link " + link.string() + " to " + shellProgram + ": " + ec.message();
    return false;
  }
  return true;
}

bool HoldTree(const std::string& dir, std::ostream& report) {
  std::string holder;
  if (LockTree(dir, holder)) return true;
  report << "tarvo: the data tree " << dir << " is in use by " << holder
         << ", a shell running on it.\n"
         << "Only one shell can use a data tree at a time: leave that one first.\n";
  return false;
}

int RunOuterLoop(const std::string& shellProgram, const std::string& installDir,
                 std::ostream& report) {
  std::string dir = installDir;
  std::string installPath = installDir;
  if (!installPath.empty() && installPath.back() != '\\') installPath += '\\';
  // An install directory that is not there is left to the shell's own check.
  std::string hostDir = HostPath(installPath).value_or("");
  std::error_code ignored;
  if (!fs::is_directory(hostDir, ignored)) hostDir.clear();
  // The shell runs in the install directory, where a relative name would lead
  // elsewhere: it is given the directory found from here.
  if (IsRelative(dir) && !hostDir.empty()) {
    dir = hostDir;
    installPath = hostDir + '\\';
  }
  if (!hostDir.empty() && !HoldTree(hostDir, report)) return 1;
  SetEnv("TARVO100", dir);
  LoadDriveTable();
  // Commands may start "the user's shell" as $SHELL (the shipped command
  // prompt link does); where none is named, that is the system's sh.
  if (GetEnv("SHELL").empty()) SetEnv("SHELL", "/bin/sh");
  const std::string batch = installPath + Paths::RunBatch;

  // The shell shares the loop's lock of the tree.
  auto startShell = [&](const std::string& argument) {
    ProcessOptions options;
    options.dir = hostDir;
    options.inheritFd = TreeLockDescriptor();
    if (options.inheritFd >= 0) options.env[TreeLockVariable] = std::to_string(options.inheritFd);
    std::vector<std::string> argv = {shellProgram};
    if (!argument.empty()) argv.push_back(argument);
    return RunProcess(argv, options);
  };
  int code = startShell("/BOOT");
  while (code == 2) {
    // The shell may have changed the drive table before it handed over.
    LoadDriveTable();
    StartBatchInHome();
    // The link said its program runs in a window of its own.
    const std::string ownWindowMarker = installPath + Paths::OwnWindowMarker;
    const bool ownWindow = FileExists(ownWindowMarker);
    DeleteFile(ownWindowMarker);
    if (std::optional<std::string> text = ReadFile(batch)) {
      RunBatchText(*text, report, ownWindow);
    } else {
      report << "tarvo: the shell handed over, but " << HostPath(batch).value_or(batch)
             << " cannot be read\n";
    }
    code = startShell("");
  }
  return code;
}
