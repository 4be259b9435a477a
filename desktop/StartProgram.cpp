#include "StartProgram.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "Applications.h"
#include "Dos.h"
#include "DosPrograms.h"
#include "HostCommands.h"
#include "Paths.h"
#include "Process.h"
#include "Settings.h"
#include "SettingsTable.h"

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

StartResult Failed(std::ostream& report, const std::string& message, int code = 127) {
  report << message << '\n';
  return {code, true, false};
}

// The file a command's program names from the host directory dir: the host
// file of exactly that name when there is one, else the one the DOS layer
// finds without regard to letter case; nothing when neither exists.
std::optional<std::string> CommandFile(const std::string& program, const std::string& dir) {
  const std::string name = program.rfind("./", 0) == 0 ? program.substr(2) : program;
  const fs::path exact = name[0] == '/' ? fs::path(name) : fs::path(dir) / name;
  std::error_code missing;
  if (fs::exists(fs::symlink_status(exact, missing))) return exact.string();
  return HostPath(program);
}

// The host file a program names, looked for as the host shell would not find
// it: nothing for a bare name (no extension, no directory) of a program on
// PATH, which is the host command it names ("install", "make") even where a
// file of that name in another letter case lies in the directory.
std::optional<std::string> ProgramFile(const std::string& program, const std::string& dir) {
  if (program.empty() || dir.empty()) return std::nullopt;
  const bool hostCommand =
      program.find_first_of("./\\:") == std::string::npos && FindProgram(program).has_value();
  return hostCommand ? std::nullopt : CommandFile(program, dir);
}

// A DOS program in the emulator the DosEmulator setting names, with its DOS
// command line tail. With place.pauseInside and a display to show it on, the
// emulator waits for a key after the program, so that its last screen can be
// read.
StartResult RunDosProgram(const std::string& name, const std::string& host, const std::string& tail,
                          const StartPlace& place, std::ostream& report) {
  EmulatorRun run;
  run.emulator = CommandWords(ReadSetting(Setting::DosEmulator));
  if (run.emulator.empty()) run.emulator = CommandWords(Setting::DosEmulator.fallback);
  const std::optional<std::string> emulator = FindProgram(run.emulator[0]);
  if (!emulator) {
    return Failed(report, name + " is a DOS program. DOS programs run in the DOS emulator \"" +
                              run.emulator[0] +
                              "\", which is not installed.\n"
                              "Install DOSBox (on Debian: sudo apt-get install dosbox), or name "
                              "the emulator to\nuse as DosEmulator in DATA\\CONFIG\\TARVO.CFG.");
  }
  run.emulator[0] = *emulator;
  run.currentHostDir = place.dir;
  run.currentDrive = CurrentDrive();
  run.programHost = host;
  run.parameters = tail;
  const bool headless = GetEnv("TARVO_VIDEO") == "headless";
  // Without a display no key can come to the emulator's own pause.
  run.pause = place.pauseInside && !headless;
  std::string error;
  std::vector<std::string> argv;
  if (AddDosProfile(run, error)) argv = EmulatorArguments(run, error);
  if (argv.empty()) return Failed(report, MessageText(error));
  // DOSBox's output goes to a log, which tells what it did not take of the
  // configuration: the restarted shell shows that in a message box.
  const std::string logDos = InstallPath() + Paths::DosBoxLog;
  const std::string log =
      IsDirectory(InstallPath() + Paths::TempDir) ? HostPath(logDos).value_or("") : "";
  StartResult result;
  result.code = Spawn(argv, place.dir, EmulatorEnvironment(headless), log);
  const std::string output = log.empty() ? "" : ReadFile(logDos).value_or("");
  if (const std::string complaints = DosRunComplaints(output); !complaints.empty()) {
    report << "DOSBox reported:\n" << MessageText(complaints) << '\n';
    LeaveDosReport(complaints);
  }
  // The emulator ends with 0 whatever the DOS program did; anything else is
  // its own failure (no display, a bad option), which its output tells.
  if (result.code != 0) {
    report << "The DOS emulator \"" << run.emulator[0] << "\" ended with exit code " << result.code
           << ".\n";
    if (!log.empty()) report << "Its output is in " << log << ".\n";
    result.mustPause = true;
  }
  result.pausedInside = run.pause && result.code == 0;
  return result;
}

// A DOS command line's tail as typed: words in single quotes (names the shell
// wrote as words of the host shell) lose their quotes and are checked as
// names; a word that starts with "./" starts with ".\" instead; the rest is
// taken as typed. Nothing, with the reason in error, when a name holds a sign
// of DOS syntax.
std::optional<std::string> DosCommandTail(const std::string& typed, std::string& error) {
  std::string tail;
  for (size_t at = 0; at < typed.size();) {
    const bool wordStart = at == 0 || typed[at - 1] == ' ';
    if (typed[at] == '\'' && typed.find('\'', at + 1) != std::string::npos) {
      // A quoted word with its escaped quotes: '...'\''...'.
      std::string name;
      while (at < typed.size() && typed[at] == '\'') {
        const size_t close = typed.find('\'', at + 1);
        if (close == std::string::npos) break;
        name.append(typed, at + 1, close - at - 1);
        at = close + 1;
        if (typed.compare(at, 2, "\\'") == 0) {
          name += '\'';
          at += 2;
        }
      }
      const std::optional<std::string> argument = DosArgument(name, error);
      if (!argument) return std::nullopt;
      tail += *argument;
    } else if (wordStart && typed.compare(at, 2, "./") == 0) {
      tail += ".\\";
      at += 2;
    } else {
      tail += typed[at++];
    }
  }
  return tail;
}

// argv started on its own in dir, beside the desktop.
StartResult RunDetached(const std::vector<std::string>& argv, const std::string& dir,
                        std::ostream& report) {
  std::string error;
  if (!StartDetached(argv, dir, error))
    return Failed(report, "Cannot start " + argv[0] + ": " + error);
  StartResult result;
  result.detached = true;
  return result;
}

// A document or a folder, through the desktop's opener.
StartResult OpenDocument(const std::string& name, const std::string& host, const std::string& dir,
                         std::ostream& report) {
  const std::optional<std::string> opener = FindProgram(DesktopOpener);
  if (!opener) {
    return Failed(report,
                  "No program is associated with " + name +
                      ".\nAdd one for its file type in the configuration's file associations, "
                      "or install\nxdg-utils (on Debian: sudo apt-get install xdg-utils) to open "
                      "it with the\nprogram your Linux desktop uses.");
  }
  // A graphical program that the opener starts comes up beside the desktop;
  // the opener may wait for it, and the desktop must not.
  if (OpensInItsOwnWindow(host)) return RunDetached({*opener, host}, dir, report);
  StartResult result;
  result.code = Spawn({*opener, host}, dir);
  if (result.code != 0) {
    report << DesktopOpener << " could not open " << name << '\n';
    result.mustPause = true;
  }
  return result;
}

// The desktop entry a program names: a desktop-file id, or a .desktop file
// that may be started as one (see StartProgram.h); nothing for a document.
std::optional<std::string> EntryName(const std::string& program, const std::string& dir) {
  if (!IsDesktopEntryName(program)) return std::nullopt;
  if (program.find_first_of("/\\:") == std::string::npos) return program;
  const std::optional<std::string> host = ProgramFile(program, dir.empty() ? "." : dir);
  if (!host) return HostPath(program).value_or(program);
  const FileKind kind = KindOfFile(*host);
  if (kind == FileKind::HostProgram || (kind == FileKind::Document && InApplicationFolder(*host))) {
    return fs::absolute(*host).string();
  }
  if (kind == FileKind::Missing) return *host;
  return std::nullopt;
}

// A desktop entry, started as the Linux desktop starts it: its Exec as an
// argument list (never through a shell), in its Path or the current
// directory. A terminal program runs here with the terminal, and is waited
// for; a graphical one is started on its own, and the loop goes on at once.
// The arguments are the files it is given for its field codes, each made a
// whole path, as the entry's Path may be another directory.
StartResult RunDesktopEntry(const std::string& program, const std::string& name,
                            const std::vector<std::string>& files, const std::string& dir,
                            std::ostream& report) {
  std::string error;
  const std::optional<Application> app = FindApplication(name, error);
  std::optional<std::vector<std::string>> argv;
  if (app) {
    ExecContext context;
    std::error_code ignored;
    const fs::path base = dir.empty() ? fs::current_path(ignored) : fs::path(dir);
    for (const std::string& file : files) {
      const fs::path host(HostText(file));
      context.files.push_back(host.is_absolute() ? host.string()
                                                 : (base / host).lexically_normal().string());
    }
    context.icon = app->entry.icon;
    context.name = app->entry.name;
    context.location = app->file;
    argv = ExecArguments(app->entry.exec, context, error);
    if (!argv) error = app->file + ": " + error;
  }
  if (!argv) return Failed(report, "Cannot start " + program + ": " + error);
  const std::string workDir = app->entry.path.empty() ? dir : app->entry.path;
  if (app->entry.terminal) {
    ProcessOptions options;
    options.dir = workDir;
    options.searchPath = true;
    return {RunProcess(*argv, options), false, false};
  }
  if (!StartDetached(*argv, workDir, error)) {
    return Failed(report, "Cannot start " + app->entry.name + ": " + error);
  }
  return {};
}

// A host program and its arguments, as host text. One named by its path
// starts without a shell; a bare name through /bin/sh, given the words the
// shell reads back exactly ("--" keeps a name that starts with "-" from being
// read as an option of the shell).
StartResult RunHostProgram(const std::vector<std::string>& words, const StartPlace& place,
                           std::ostream& report) {
  const std::string& dir = place.dir;
  if (place.ownWindow || IsGraphicalProgram(words[0])) return RunDetached(words, dir, report);
  if (words[0].find('/') == std::string::npos) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + ShellWord(word);
    return {Spawn({"/bin/sh", "-c", "--", line}, dir), false, false};
  }
  StartResult result;
  result.code = Spawn(words, dir);
  const fs::path named = fs::path(dir.empty() ? "." : dir) / words[0];
  if (result.code == 127 && !FindProgram(named.string())) {
    report << words[0] << " cannot be started: it is missing or not executable.\n";
    result.mustPause = true;
  }
  return result;
}

// The current directory, or "" (reported) when it is not one.
std::string WorkingDir(std::ostream& report) {
  std::string dir = CurrentHostDir();
  std::error_code error;
  if (fs::is_directory(dir, error)) return dir;
  report << "Invalid directory: " << dir << '\n';
  return "";
}

}  // namespace

StartResult StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const StartPlace& place, std::ostream& report) {
  if (const std::optional<std::string> entry = EntryName(program, place.dir)) {
    return RunDesktopEntry(program, *entry, arguments, place.dir, report);
  }
  const std::optional<std::string> host = ProgramFile(program, place.dir);
  switch (host ? KindOfFile(*host) : FileKind::Missing) {
    case FileKind::DosProgram: {
      std::string tail, error;
      auto cannotStart = [&] {
        return Failed(report, "Cannot start " + program + ": " + error + ".");
      };
      for (const std::string& argument : arguments) {
        const std::optional<std::string> dos = DosArgument(argument, error);
        if (!dos) return cannotStart();
        tail += (tail.empty() ? "" : " ") + *dos;
      }
      return RunDosProgram(program, *host, tail, place, report);
    }
    case FileKind::Document:
    case FileKind::Directory:
      return OpenDocument(program, *host, place.dir, report);
    default:
      break;
  }
  std::vector<std::string> words = {HostText(program)};
  for (const std::string& argument : arguments) words.push_back(HostText(argument));
  return RunHostProgram(words, place, report);
}

StartResult RunCommandLine(const std::string& line, bool pauseInside, std::ostream& report,
                           bool ownWindow) {
  const StartPlace place{WorkingDir(report), pauseInside, ownWindow};
  std::string rest;
  const std::string program = CommandProgram(line, rest);
  if (IsDesktopEntryName(program)) {
    std::vector<std::string> files;
    while (!rest.empty()) files.push_back(CommandProgram(rest, rest));
    return StartProgram(program, files, place, report);
  }
  const std::optional<std::string> host = ProgramFile(program, place.dir);
  switch (host ? KindOfFile(*host) : FileKind::Missing) {
    case FileKind::DosProgram: {
      std::string error;
      const std::optional<std::string> tail = DosCommandTail(rest, error);
      if (!tail) return Failed(report, "Cannot start " + program + ": " + error + ".");
      return RunDosProgram(program, *host, *tail, place, report);
    }
    case FileKind::Document:
    case FileKind::Directory:
      return OpenDocument(program, *host, place.dir, report);
    default:
      break;
  }
  if (const std::optional<std::vector<std::string>> words = LiteralWords(line);
      words && !words->empty()) {
    return StartProgram(words->front(), {words->begin() + 1, words->end()}, place, report);
  }
  // What a person typed, with its shell meaning; on the host its names are
  // UTF-8. A graphical program's line runs on its own.
  const std::vector<std::string> shellLine = {"/bin/sh", "-c", "--", HostText(line)};
  if (place.ownWindow || IsGraphicalProgram(HostText(program))) {
    return RunDetached(shellLine, place.dir, report);
  }
  return {Spawn(shellLine, place.dir), false, false};
}
