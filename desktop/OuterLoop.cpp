#include "OuterLoop.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "Dos.h"
#include "Paths.h"
#include "Screen.h"

namespace fs = std::filesystem;

namespace {

// Starts argv[0] in the host directory dir (the current one when empty) and
// waits for it. While a child runs, tarvo itself ignores the terminal's
// interrupt and quit keys, which go to the child.
int Spawn(const std::vector<std::string>& argv, const std::string& dir) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::cout.flush();
  std::cerr.flush();

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {
  }, oldQuit{};
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  const pid_t pid = fork();
  if (pid == 0) {
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  int code = 127;
  if (pid > 0) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return code;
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

}  // namespace

int RunBatchLine(const std::string& line, std::ostream& report) {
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
  // "--" keeps a command that starts with "-" from being read as options of
  // the shell.
  const std::vector<std::string> command = {"/bin/sh", "-c", "--", line};
  const std::string dir = CurrentHostDir();
  std::error_code error;
  if (!fs::is_directory(dir, error)) {
    report << "Invalid directory: " << dir << '\n';
    return Spawn(command, "");
  }
  return Spawn(command, dir);
}

void RunBatchText(const std::string& text, std::ostream& report) {
  for (const std::string& line : SplitTextLines(text)) RunBatchLine(line, report);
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

bool PrepareUserTree(const std::string& tree, const std::string& templateDir,
                     const std::string& shellProgram, std::string& error) {
  std::error_code ec;
  const fs::path root(tree);
  if (!IsTree(root)) {
    if (templateDir.empty()) {
      error = "the shipped data template was not found";
      return false;
    }
    const fs::path fresh = root.string() + ".new-" + std::to_string(getpid());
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

int RunProgram(const std::string& program, const std::string& argument, const std::string& dir) {
  std::vector<std::string> argv = {program};
  if (!argument.empty()) argv.push_back(argument);
  return Spawn(argv, dir);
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
  setenv("TARVO100", dir.c_str(), 1);
  // Commands may start "the user's shell" as $SHELL (the shipped command
  // prompt link does); where none is named, that is the system's sh.
  if (GetEnv("SHELL").empty()) setenv("SHELL", "/bin/sh", 1);
  const std::string batch = installPath + Paths::RunBatch;
  // The loop starts in the install directory, as the shell's first start
  // leaves it on the PC: a command of a link without a path runs there.
  if (installPath.size() >= 2 && installPath[1] == ':') ChangeDrive(installPath[0]);
  ChangeDir(installPath.size() > 1 ? installPath.substr(0, installPath.size() - 1) : installPath);

  int code = RunProgram(shellProgram, "/BOOT", hostDir);
  while (code == 2) {
    if (std::optional<std::string> text = ReadFile(batch)) {
      RunBatchText(*text, report);
    } else {
      report << "tarvo: the shell handed over, but " << HostPath(batch).value_or(batch)
             << " cannot be read\n";
    }
    code = RunProgram(shellProgram, "", hostDir);
  }
  return code;
}
