// Programs the benchmarks start from outside: quietly, with extra environment
// variables, and under an X server of the benchmark's own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

using Environment = std::map<std::string, std::string>;

// Starts a program (argv[0] a path, or a name looked up on the PATH) with its
// standard streams on /dev/null and extra environment variables.
pid_t SpawnQuietly(const std::vector<std::string>& argv, const Environment& env);

// What a child used itself, started through the small wrapper peak_of: its
// peak resident memory (and that of its own children) is its own, not that of
// the benchmark it was started from, which a forked child's peak includes.
struct Usage {
  int code = -1;          // exit code, or 128 + the signal that ended it
  double seconds = 0;     // from the start to the end
  double peakMb = 0;      // peak resident memory
  double cpuSeconds = 0;  // user and system time
};

// A program started quietly (as SpawnQuietly) through the wrapper; signals
// sent to Pid() reach the program.
class MeasuredChild {
 public:
  MeasuredChild(const std::vector<std::string>& argv, const Environment& env);
  ~MeasuredChild();
  MeasuredChild(const MeasuredChild&) = delete;
  MeasuredChild& operator=(const MeasuredChild&) = delete;
  pid_t Pid() const { return pid_; }
  // Waits for the program to end.
  Usage Wait();

 private:
  pid_t pid_ = -1;
  std::string report_;
  std::chrono::steady_clock::time_point start_;
};
// Runs a program to its end through the wrapper.
Usage RunMeasured(const std::vector<std::string>& argv, const Environment& env);

// An Xvfb of this process's own on a display it picks itself, with one screen
// of the given size ("800x600x24"); display stays empty when Xvfb is not
// installed or did not start. Ended with the object.
struct XServer {
  explicit XServer(const std::string& screen);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  pid_t pid = -1;
  std::string display;
};
