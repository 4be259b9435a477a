/*
 * Runs programs and limited pieces of work in child processes and collects how they ended.
 * StartProcess and RunProcess share ForkChild, whose child goes on into RunChild; WaitProcess or
 * ProcessEnded then reaps it, which works once per child. ProgramOutput, StartDetached and
 * RunLimited add a pipe, and each closes the parent's write end at once, since the pipe could not
 * come to its end otherwise. Children leave with _exit, so that the parent's exit handlers do not
 * run a second time in them.
 */
#include "Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// The status must be that of an ended process. Death by a signal becomes 128 plus its number, as
// in shells: SIGKILL (9) gives 137.
int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Opens file in the child onto descriptor target; false when it cannot.
bool Redirect(const std::string& file, int flags, int target) {
  const int fd = open(file.c_str(), flags, 0666);
  if (fd < 0) return false;
  // open takes the lowest free descriptor, so when target was closed before, the file already lies
  // there and must not be closed again.
  if (fd != target) {
    dup2(fd, target);
    close(fd);
  }
  return true;
}

// The order counts: the environment is set before execvp looks at PATH, and the directory is
// entered before the redirections, so their relative paths start from options.dir.
[[noreturn]] void RunChild(const std::vector<std::string>& argv, const ProcessOptions& options) {
  if (options.ownGroup) setpgid(0, 0);
  // Clears the close-on-exec flag in the child alone, so the descriptor reaches the program while
  // the parent's copy keeps its flag.
  if (options.inheritFd >= 0) fcntl(options.inheritFd, F_SETFD, 0);
  for (const auto& [name, value] : options.env) SetEnv(name, value);
  if (!options.dir.empty() && chdir(options.dir.c_str()) != 0) _exit(127);
  constexpr int writeFlags = O_WRONLY | O_CREAT | O_TRUNC;
  if (!options.input.empty()) Redirect(options.input, O_RDONLY, 0);
  if (!options.output.empty()) Redirect(options.output, writeFlags, 1);
  if (!options.errors.empty()) {
    // Both streams share one open file and its position. Opened twice, the file would have two
    // positions and the streams would overwrite each other.
    if (options.errors == options.output) {
      dup2(1, 2);
    } else {
      Redirect(options.errors, writeFlags, 2);
    }
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  // exec finds the end of the list by this null pointer.
  args.push_back(nullptr);
  if (options.searchPath) {
    execvp(args[0], args.data());
  } else {
    execv(args[0], args.data());
  }
  // Reached only when exec failed; 127 is also what a shell reports for a command it cannot find.
  _exit(127);
}

// Forks and runs the program in the child, which first takes back the
// interrupt and quit dispositions when they are given.
pid_t ForkChild(const std::vector<std::string>& argv, const ProcessOptions& options,
                const struct sigaction* oldInt, const struct sigaction* oldQuit) {
  if (argv.empty()) return -1;
  // What this process has buffered must not be written twice.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (oldInt) sigaction(SIGINT, oldInt, nullptr);
    if (oldQuit) sigaction(SIGQUIT, oldQuit, nullptr);
    RunChild(argv, options);
  }
  return pid;
}

}  // namespace

pid_t ProcessId() {
  return getpid();
}

void SetEnv(const std::string& name, const std::string& value) {
  // An empty value removes the variable, so a variable cannot be set to empty text through here.
  if (value.empty()) {
    unsetenv(name.c_str());
  } else {
    setenv(name.c_str(), value.c_str(), 1);
  }
}

pid_t StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  return ForkChild(argv, options, nullptr, nullptr);
}

// Blocks until the child ends and reaps it. The 127 for a pid that is not positive covers a failed
// fork, and keeps wait4 from taking 0 or -1 as a request for other children.
int WaitProcess(pid_t pid, long* peakKilobytes) {
  if (pid <= 0) return 127;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) return 127;
  }
  if (peakKilobytes) *peakKilobytes = usage.ru_maxrss;
  return ExitCode(status);
}

// Asks without waiting. An answer also reaps the child, so later calls for the same pid give
// nothing; the caller must keep the code.
std::optional<int> ProcessEnded(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid) return std::nullopt;
  return ExitCode(status);
}

void SignalProcess(pid_t pid, int signal, bool group) {
  // The test matters: kill takes 0 as the caller's own group and -1 as every process it may
  // signal.
  if (pid > 0) kill(group ? -pid : pid, signal);
}

int RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction oldInt {
  }, oldQuit{};
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  const int code = WaitProcess(ForkChild(argv, options, &oldInt, &oldQuit));
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  return code;
}

// Gives the program's standard output, at most 64 KiB of it, and only when it ended with code 0 in
// time.
std::optional<std::string> ProgramOutput(const std::vector<std::string>& argv,
                                         int wallMilliseconds) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  ProcessOptions options;
  options.input = "/dev/null";
  options.errors = "/dev/null";
  options.output = "/dev/fd/" + std::to_string(pipeFds[1]);
  options.inheritFd = pipeFds[1];
  options.searchPath = true;
  // A group of its own lets the kill at the deadline reach the program's helpers too.
  options.ownGroup = true;
  const pid_t pid = StartProcess(argv, options);
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  constexpr size_t cap = 64 << 10;
  std::string output;
  const auto append = [&output](const char* bytes, ssize_t n) {
    if (n > 0 && output.size() < cap) {
      // Takes what still fits: with 65000 bytes held, 536 of a 4096-byte read are kept. Reading
      // goes on past the cap, so that a full pipe does not block the program.
      output.append(bytes, std::min(static_cast<size_t>(n), cap - output.size()));
    }
  };
  // The program's end, not the pipe's, ends the wait: a helper it leaves
  // running may hold the pipe open.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wallMilliseconds);
  std::optional<int> code;
  bool closed = false;
  char buffer[4096];
  while (!code) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{pipeFds[0], POLLIN, 0};
    // Waits at most 20 ms at a time, so the program's end is noticed soon even when the pipe stays
    // silent.
    const int wait = static_cast<int>(std::min<long long>(left.count(), 20));
    if (closed) {
      // A closed pipe would make poll return at once and the loop spin, so this merely sleeps.
      poll(nullptr, 0, wait);
    } else if (poll(&ready, 1, wait) > 0) {
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      append(buffer, n);
      closed = n == 0 || (n < 0 && errno != EINTR);
    }
    code = ProcessEnded(pid);
  }
  if (code && !closed) {
    // Collects what was written just before the end. A helper may still hold the write end, and a
    // blocking read would then wait for it.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) append(buffer, n);
  }
  close(pipeFds[0]);
  if (!code) {
    SignalProcess(pid, SIGKILL, true);
    // The loop ended without a code, so the child has not been reaped yet; this does it.
    WaitProcess(pid);
    return std::nullopt;
  }
  if (*code != 0) return std::nullopt;
  return output;
}

bool StartDetached(const std::vector<std::string>& argv, const std::string& dir,
                   std::string& error) {
  if (argv.empty()) {
    error = "no program";
    return false;
  }
  // The grandchild reports a failed start through the pipe; a successful exec
  // closes it empty.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    // A new session takes the program away from this terminal and its signals. After the second
    // fork the middle process exits at once, so the program is no child of this process and need
    // not be reaped by it.
    setsid();
    if (fork() != 0) _exit(0);
    auto fail = [&](const char* what) {
      const std::string text = std::string(what) + ": " + std::strerror(errno);
      [[maybe_unused]] const ssize_t written = write(report[1], text.data(), text.size());
      _exit(127);
    };
    // A handler is reset by exec, but an ignored signal would stay ignored in the new program.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    if (!dir.empty() && chdir(dir.c_str()) != 0) fail(("cannot enter " + dir).c_str());
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
      if (null > 2) close(null);
    }
    // Nothing of this process (a lock, a pipe of the caller) stays open in a
    // program that outlives it; the report pipe closes at the exec.
    if (report[1] > 3) close_range(3, static_cast<unsigned>(report[1]) - 1, 0);
    // With the report pipe at 7, the call above closes 3 to 6 and this one 8 and up.
    close_range(static_cast<unsigned>(report[1]) + 1, ~0U, 0);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    fail(("cannot start " + argv[0]).c_str());
  }
  close(report[1]);
  if (child < 0) {
    error = std::strerror(errno);
    close(report[0]);
    return false;
  }
  // Reaps the middle process, which ends right after its fork, so this does not wait for the
  // program.
  WaitProcess(child);
  std::string failure;
  char buffer[256];
  // Ends when the grandchild's write end closes, at its exec or its exit. Text received before
  // that is the reason it could not start.
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    failure.append(buffer, static_cast<size_t>(n));
  }
  close(report[0]);
  if (!failure.empty()) {
    error = failure;
    return false;
  }
  return true;
}

namespace {

// The address space this process holds now, in bytes.
int64_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0;
  statm >> pages;
  return pages * sysconf(_SC_PAGESIZE);
}

// In the child: the limits, the work, its outcome on fd ("1" and the bytes,
// or "0" and the reason), and the end.
[[noreturn]] void RunLimitedChild(
    const std::function<std::optional<std::string>(std::string& error)>& work,
    const ChildLimits& limits, int fd) {
  // Nothing of the work's reaches this process's terminal or files.
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, 1);
    dup2(null, 2);
    close(null);
  }
  // SIGXCPU at the limit, SIGKILL a second later; and no core file.
  const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds),
                   static_cast<rlim_t>(limits.cpuSeconds) + 1};
  setrlimit(RLIMIT_CPU, &cpu);
  const rlimit core{0, 0};
  setrlimit(RLIMIT_CORE, &core);
  // The child begins with a copy of the parent's address space, so the limit is added to what is
  // already held: with 300 MB mapped and 100 MB allowed it is 400 MB.
  const auto memory = static_cast<rlim_t>(AddressSpace() + limits.memoryBytes);
  const rlimit space{memory, memory};
  setrlimit(RLIMIT_AS, &space);
  std::string outcome;
  try {
    std::string reason;
    const std::optional<std::string> bytes = work(reason);
    outcome = bytes ? "1" + *bytes : "0" + reason;
  } catch (const std::bad_alloc&) {
    // This case must stand before std::exception, from which bad_alloc derives.
    outcome = "0it needs more memory than it may take";
  } catch (const std::exception& failure) {
    outcome = std::string("0") + failure.what();
  } catch (...) {
    // Whatever the work's libraries throw, the child ends here.
    _exit(1);
  }
  // A pipe may take fewer bytes than offered, so the rest is written in further rounds.
  for (size_t done = 0; done < outcome.size();) {
    const ssize_t n = write(fd, outcome.data() + done, outcome.size() - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<size_t>(n);
  }
  _exit(0);
}

}  // namespace

// Runs work in a forked child, so that a crash, a leak or endless work there leaves this process
// unharmed. Changes work makes to memory are lost; only the returned bytes come back.
std::optional<std::string> RunLimited(
    const std::function<std::optional<std::string>(std::string& error)>& work,
    const ChildLimits& limits, std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    error = std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    close(fds[0]);
    RunLimitedChild(work, limits, fds[1]);
  }
  close(fds[1]);
  // 64 KiB of answer and the marker byte before it, 65537 in all.
  constexpr size_t MaxOutcome = (64 << 10) + 1;
  std::string outcome;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.wallMilliseconds);
  bool ended = false, late = false;
  while (!ended && !late) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fds[0], POLLIN, 0};
    // With less than a whole millisecond left, n is 0, which counts as late.
    const int n = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      late = n == 0;
      ended = n < 0;
      break;
    }
    char buffer[4096];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended = true;
    } else if (outcome.size() < MaxOutcome) {
      // The last append may go past the limit, and that is how a long answer is told: 65536 bytes
      // and 4096 more make 69632. Further bytes are read but dropped, so the child can finish
      // writing.
      outcome.append(buffer, static_cast<size_t>(got));
    }
  }
  close(fds[0]);
  if (late) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Checked before the signal, because the SIGKILL sent above would otherwise be reported as too
  // much processor time.
  if (late) {
    error = "it took longer than " + std::to_string(limits.wallMilliseconds) + " ms";
    return std::nullopt;
  }
  if (WIFSIGNALED(status)) {
    const int stop = WTERMSIG(status);
    error = stop == SIGXCPU || stop == SIGKILL
                ? "it took more processor time than it may"
                : std::string("it ended with signal ") + strsignal(stop);
    return std::nullopt;
  }
  if (outcome.size() > MaxOutcome) {
    error = "its answer was too long";
    return std::nullopt;
  }
  // A lone "1" is a valid empty answer; a lone "0" carries no reason and gets the general text.
  if (outcome.empty() || outcome[0] != '1') {
    error = outcome.size() > 1 ? outcome.substr(1) : "it ended without an answer";
    return std::nullopt;
  }
  return outcome.substr(1);
}
