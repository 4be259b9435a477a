#include "OuterLoop.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "Applications.h"
#include "Dos.h"
#include "DosPrograms.h"
#include "HostCommands.h"
#include "Paths.h"
#include "Process.h"
#include "Screen.h"
#include "SettingsTable.h"
#include "ShippedFiles.h"
#include "TreeLock.h"

namespace fs = std::filesystem;

namespace {

// Starts argv[0] in the host directory dir (the current one when empty), with
// env added to the environment, and waits for it; the terminal's interrupt
// and quit keys go to the child.
// Its standard output and error go to the host file output when one is named.
int Spawn(const std::vector<std::string>& argv, const std::string& dir,
          const std::vector<std::pair<std::string, std::string>>& env = {},
          const std::string& output = "") {
  ProcessOptions options;
  options.dir = dir;
  options.env.insert(env.begin(), env.end());
  options.output = output;
  options.errors = output;
  return RunProcess(argv, options);
}

// A message of the shell's (lines ended with carriage returns) for the
// terminal.
std::string MessageText(std::string message) {
  std::replace(message.begin(), message.end(), '\r', '\n');
  return message;
}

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

// The file a command's program names from the host directory dir: the host
// file of exactly that name when there is one, else the one the DOS layer
// finds without regard to letter case; nothing when neither exists.
std::optional<std::string> CommandFile(const std::string& program, const std::string& dir) {
  const fs::path exact = program[0] == '/' ? fs::path(program) : fs::path(dir) / program;
  std::error_code missing;
  if (fs::exists(fs::symlink_status(exact, missing))) return exact.string();
  return HostPath(program);
}

// Parameters for a DOS program: DOS has no quoting, so words in single quotes
// for the host shell (a document's name added by an association) lose their
// quotes; any other text (DOS paths with "\") stays as it is.
std::string DosCommandTail(const std::string& parameters) {
  if (parameters.find('\'') == std::string::npos) return parameters;
  const std::optional<std::vector<std::string>> words = LiteralWords(parameters);
  if (!words) return parameters;
  std::string tail;
  for (const std::string& word : *words) tail += (tail.empty() ? "" : " ") + word;
  return tail;
}

// A DOS program in the emulator the DosEmulator setting names. With
// pauseInside (a pause follows) and a display to show it on, the emulator
// waits for a key after the program, so that its last screen can be read;
// pausedInside then tells that it did.
int RunDosProgram(const std::string& name, const std::string& host, const std::string& parameters,
                  const std::string& dir, std::ostream& report, bool& mustPause, bool pauseInside,
                  bool& pausedInside) {
  EmulatorRun run;
  run.emulator = CommandWords(ReadSetting(Setting::DosEmulator));
  if (run.emulator.empty()) run.emulator = CommandWords(Setting::DosEmulator.fallback);
  const std::optional<std::string> emulator = FindProgram(run.emulator[0]);
  if (!emulator) {
    report << name << " is a DOS program. DOS programs run in the DOS emulator \""
           << run.emulator[0] << "\", which is not installed.\n"
           << "Install DOSBox (on Debian: sudo apt-get install dosbox), or name the emulator to\n"
           << "use as DosEmulator in DATA\\CONFIG\\TARVO.CFG.\n";
    mustPause = true;
    return 127;
  }
  run.emulator[0] = *emulator;
  run.currentHostDir = dir;
  run.currentDrive = CurrentDrive();
  run.programHost = host;
  run.parameters = parameters;
  const bool headless = GetEnv("TARVO_VIDEO") == "headless";
  // Without a display no key can come to the emulator's own pause.
  run.pause = pauseInside && !headless;
  std::string error;
  std::vector<std::string> argv;
  if (AddDosProfile(run, error)) argv = EmulatorArguments(run, error);
  if (argv.empty()) {
    report << MessageText(error) << '\n';
    mustPause = true;
    return 127;
  }
  // DOSBox's output goes to a log, which tells what it did not take of the
  // configuration: the restarted shell shows that in a message box.
  const std::string logDos = InstallPath() + Paths::DosBoxLog;
  const std::string log =
      IsDirectory(InstallPath() + Paths::TempDir) ? HostPath(logDos).value_or("") : "";
  const int code = Spawn(argv, dir, EmulatorEnvironment(headless), log);
  const std::string output = log.empty() ? "" : ReadFile(logDos).value_or("");
  if (const std::string complaints = DosRunComplaints(output); !complaints.empty()) {
    report << "DOSBox did not take the settings:\n" << MessageText(complaints) << '\n';
    LeaveDosReport(complaints);
  }
  // The emulator ends with 0 whatever the DOS program did; anything else is
  // its own failure (no display, a bad option), which its output tells.
  if (code != 0) {
    report << "The DOS emulator \"" << run.emulator[0] << "\" ended with exit code " << code
           << ".\n";
    if (!log.empty()) report << "Its output is in " << log << ".\n";
    mustPause = true;
  }
  pausedInside = run.pause && code == 0;
  return code;
}

// A document or a folder, through the desktop's opener.
int OpenDocument(const std::string& name, const std::string& host, const std::string& dir,
                 std::ostream& report, bool& mustPause) {
  const std::optional<std::string> opener = FindProgram(DesktopOpener);
  if (!opener) {
    report << "No program is associated with " << name << ".\n"
           << "Add one for its file type in the configuration's file associations, or install\n"
           << "xdg-utils (on Debian: sudo apt-get install xdg-utils) to open it with the\n"
           << "program your Linux desktop uses.\n";
    mustPause = true;
    return 127;
  }
  const int code = Spawn({*opener, host}, dir);
  if (code != 0) {
    report << DesktopOpener << " could not open " << name << '\n';
    mustPause = true;
  }
  return code;
}

// A desktop entry, started as the Linux desktop starts it: its Exec as an
// argument list (never through a shell), in its Path or the current
// directory. A terminal program runs here with the terminal, and is waited
// for; a graphical one is started on its own, and the loop goes on at once.
// The parameters are the files it is given for its field codes.
int RunDesktopEntry(const std::string& program, const std::string& parameters,
                    const std::string& dir, std::ostream& report, bool& mustPause) {
  std::string error;
  std::string name = program;
  if (program.find_first_of("/\\:") != std::string::npos) {
    name = HostPath(program).value_or(program);
  }
  const std::optional<Application> app = FindApplication(name, error);
  std::optional<std::vector<std::string>> argv;
  if (app) {
    ExecContext context;
    for (std::string rest = HostText(parameters); !rest.empty();) {
      context.files.push_back(CommandProgram(rest, rest));
    }
    context.icon = app->entry.icon;
    context.name = app->entry.name;
    context.location = app->file;
    argv = ExecArguments(app->entry.exec, context, error);
    if (!argv) error = app->file + ": " + error;
  }
  if (!argv) {
    report << "Cannot start " << program << ": " << error << '\n';
    mustPause = true;
    return 127;
  }
  const std::string workDir = app->entry.path.empty() ? dir : app->entry.path;
  if (app->entry.terminal) {
    ProcessOptions options;
    options.dir = workDir;
    options.searchPath = true;
    return RunProcess(*argv, options);
  }
  if (!StartDetached(*argv, workDir, error)) {
    report << "Cannot start " << app->entry.name << ": " << error << '\n';
    mustPause = true;
    return 127;
  }
  return 0;
}

// A command line: a desktop entry as the desktop starts it, a DOS program in the emulator, a
// document or folder through the opener, anything else through the host shell.
int RunCommand(const std::string& line, std::ostream& report, bool& mustPause, bool pauseInside,
               bool& pausedInside) {
  std::string dir = CurrentHostDir();
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    report << "Invalid directory: " << dir << '\n';
    dir.clear();
  }
  std::string parameters;
  const std::string program = CommandProgram(line, parameters);
  if (IsDesktopEntryName(program)) {
    return RunDesktopEntry(program, parameters, dir, report, mustPause);
  }
  // A bare name (no extension, no directory) of a program on PATH is the host
  // command it names ("install", "make"), even where a file of that name in
  // another letter case lies in the current directory.
  const bool hostCommand =
      program.find_first_of("./\\:") == std::string::npos && FindProgram(program).has_value();
  const std::optional<std::string> host =
      program.empty() || dir.empty() || hostCommand ? std::nullopt : CommandFile(program, dir);
  switch (host ? KindOfFile(*host) : FileKind::Missing) {
    case FileKind::DosProgram:
      return RunDosProgram(program, *host, DosCommandTail(parameters), dir, report, mustPause,
                           pauseInside, pausedInside);
    case FileKind::Document:
    case FileKind::Directory:
      return OpenDocument(program, *host, dir, report, mustPause);
    default:
      break;
  }
  // On the host the line's names are UTF-8.
  const std::string hostLine = HostText(line);
  // A program named by its path in a line of plain words (a link made from a
  // file) starts as those words say, without a shell that could read more
  // into them.
  const std::optional<std::vector<std::string>> words = LiteralWords(hostLine);
  if (words && !words->empty() && (*words)[0].find('/') != std::string::npos && !dir.empty()) {
    const int code = Spawn(*words, dir);
    if (code == 127 && !FindProgram((fs::path(dir) / (*words)[0]).string())) {
      report << (*words)[0] << " cannot be started: it is missing or not executable.\n";
      mustPause = true;
    }
    return code;
  }
  // "--" keeps a command that starts with "-" from being read as options of
  // the shell.
  return Spawn({"/bin/sh", "-c", "--", hostLine}, dir);
}

// One batch line; pauseInside and pausedInside as for RunDosProgram.
int RunLine(const std::string& line, std::ostream& report, bool& mustPause, bool pauseInside,
            bool& pausedInside) {
  if (line.empty() || line == "@ECHO OFF") return 0;
  if (IsDriveLine(line)) {
    if (!ChangeDrive(line[0])) report << "Invalid drive: " << line << '\n';
    return 0;
  }
  if (line == "CD\\" || line.rfind("CD ", 0) == 0) {
    const std::string path = line == "CD\\" ? "\\" : line.substr(3);
    if (!ChangeDir(path)) report << "Invalid directory: " << path << '\n';
    return 0;
  }
  if (line == "PAUSE") {
    std::cout << "Press any key to continue . . ." << std::flush;
    WaitTextKey();
    std::cout << std::endl;
    return 0;
  }
  return RunCommand(line, report, mustPause, pauseInside, pausedInside);
}

}  // namespace

int RunBatchLine(const std::string& line, std::ostream& report, bool* mustPause) {
  bool pause = false, pausedInside = false;
  const int code = RunLine(line, report, pause, false, pausedInside);
  if (mustPause) *mustPause = pause;
  return code;
}

void RunBatchText(const std::string& text, std::ostream& report) {
  const std::vector<std::string> lines = SplitTextLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool pauseNext = i + 1 < lines.size() && lines[i + 1] == "PAUSE";
    bool mustPause = false, pausedInside = false;
    RunLine(lines[i], report, mustPause, pauseNext, pausedInside);
    // A DOS program's emulator took the pause that follows it.
    if (pausedInside) {
      ++i;
      continue;
    }
    // A message the user must read waits for a key, once.
    if (mustPause && !pauseNext) RunBatchLine("PAUSE", report);
  }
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
  // Commands may start "the user's shell" as $SHELL (the shipped command
  // prompt link does); where none is named, that is the system's sh.
  if (GetEnv("SHELL").empty()) SetEnv("SHELL", "/bin/sh");
  const std::string batch = installPath + Paths::RunBatch;
  // The loop starts in the install directory, as the shell's first start
  // leaves it on the PC: a command of a link without a path runs there.
  if (installPath.size() >= 2 && installPath[1] == ':') ChangeDrive(installPath[0]);
  ChangeDir(installPath.size() > 1 ? installPath.substr(0, installPath.size() - 1) : installPath);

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
    if (std::optional<std::string> text = ReadFile(batch)) {
      RunBatchText(*text, report);
    } else {
      report << "tarvo: the shell handed over, but " << HostPath(batch).value_or(batch)
             << " cannot be read\n";
    }
    code = startShell("");
  }
  return code;
}
