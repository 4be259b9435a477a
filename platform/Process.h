// Child processes on the host: starting a program with its own environment,
// directory and standard files, waiting for it, and ending it. One helper for
// the outer loop, the tests and the benchmarks.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// This process's id.
pid_t ProcessId();
// Sets an environment variable of this process (an empty value removes it);
// children started afterwards inherit it.
void SetEnv(const std::string& name, const std::string& value);

struct ProcessOptions {
  // Variables to set in the child; an empty value removes the variable.
  std::map<std::string, std::string> env;
  std::string dir;          // host working directory; "" keeps the current one
  std::string input;        // host file for standard input; "" keeps it
  std::string output;       // host file for standard output, created or truncated; "" keeps it
  std::string errors;       // the same for standard error; the name of output shares that file
  bool searchPath = false;  // find a bare program name along PATH
  bool ownGroup = false;    // a process group of its own, so that its children end with it
  int inheritFd = -1;       // a descriptor the child keeps open though it closes on exec
};

// Starts argv[0] with the arguments; -1 when no process could be made. A
// program that cannot be started or a directory that cannot be entered ends
// the child with code 127.
pid_t StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
// Waits for the child to end: its exit code, or 128 + the signal that ended
// it; 127 for -1. peakKilobytes, when given, receives its peak resident size.
int WaitProcess(pid_t pid, long* peakKilobytes = nullptr);
// The child's exit code when it has ended, else nothing (does not wait).
std::optional<int> ProcessEnded(pid_t pid);
// Sends signal to the child, or to its whole group when it has one of its own.
void SignalProcess(pid_t pid, int signal, bool group = false);
// Starts the program and waits for it. While it runs the terminal's interrupt
// and quit keys go to it alone: this process ignores them.
int RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Runs argv[0] (looked up along PATH when it has no "/") with standard input
// and error on /dev/null, and gives what it wrote on standard output (at most
// 64 KiB) when it ended with exit code 0 within wallMilliseconds (a helper
// it leaves running is not waited for); nothing otherwise (a program still
// running then is ended, with its group).
std::optional<std::string> ProgramOutput(const std::vector<std::string>& argv,
                                         int wallMilliseconds = 5000);

// Starts argv[0] (looked up along PATH when it has no "/") in the host
// directory dir ("" keeps the current one) on its own: in a session of its
// own, with standard input, output and error on /dev/null and no other file
// of this process open, and as a grandchild
// that the system adopts, so that nothing waits for it and it keeps running
// when this process ends. Returns once the program has been started: false,
// with the reason in error, when it could not be.
bool StartDetached(const std::vector<std::string>& argv, const std::string& dir,
                   std::string& error);

// What a limited child may take: processor time, memory beyond what this
// process holds when it starts, and time on the clock.
struct ChildLimits {
  int cpuSeconds = 2;
  int64_t memoryBytes = 256ll << 20;
  int wallMilliseconds = 5000;
};
// Runs work in a child process of its own within limits (see ChildLimits), so
// that work on untrusted data can neither hang nor exhaust this process: the
// child is ended when its time on the clock is up. The bytes work returns (at
// most 64 KiB); nothing, with the reason in error, when work failed (with
// its own reason), exceeded a limit or ended otherwise. Work must not write to
// this process's files.
std::optional<std::string> RunLimited(
    const std::function<std::optional<std::string>(std::string& error)>& work,
    const ChildLimits& limits, std::string& error);
