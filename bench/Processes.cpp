#include "Processes.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Process.h"

pid_t SpawnQuietly(const std::vector<std::string>& argv, const Environment& env) {
  ProcessOptions options;
  options.env = env;
  options.input = options.output = options.errors = "/dev/null";
  options.searchPath = true;
  return StartProcess(argv, options);
}

MeasuredChild::MeasuredChild(const std::vector<std::string>& argv, const Environment& env) {
  static std::atomic<int> made{0};
  report_ = (std::filesystem::temp_directory_path() /
             ("tarvo-bench-usage-" + std::to_string(ProcessId()) + "-" + std::to_string(made++)))
                .string();
  std::vector<std::string> wrapped = {std::string(TARVO_BIN_DIR) + "/peak_of", report_};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  start_ = std::chrono::steady_clock::now();
  pid_ = SpawnQuietly(wrapped, env);
}

MeasuredChild::~MeasuredChild() {
  if (pid_ > 0) {
    SignalProcess(pid_, SIGTERM);
    WaitProcess(pid_);
  }
  std::remove(report_.c_str());
}

Usage MeasuredChild::Wait() {
  Usage usage;
  if (pid_ <= 0) return usage;
  usage.code = WaitProcess(pid_);
  pid_ = -1;
  usage.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  std::ifstream in(report_);
  double peakKb = 0, user = 0, system = 0;
  if (in >> peakKb >> user >> system) {
    usage.peakMb = peakKb / 1024;
    usage.cpuSeconds = user + system;
  }
  return usage;
}

Usage RunMeasured(const std::vector<std::string>& argv, const Environment& env) {
  MeasuredChild child(argv, env);
  return child.Wait();
}

XServer::XServer(const std::string& screen) {
  // Xvfb writes the number of the display it took into the pipe once it
  // accepts clients. Where it is not installed the child ends at once, its end
  // of the pipe closes and no number arrives. It does not reset when its last
  // client leaves, so that a program started just then finds it.
  int fds[2];
  if (pipe(fds) != 0) return;
  ProcessOptions options;
  options.output = options.errors = "/dev/null";
  options.searchPath = true;
  pid = StartProcess({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                      "-nolisten", "tcp", "-noreset"},
                     options);
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) display = ":" + number;
}

XServer::~XServer() {
  if (pid > 0) {
    SignalProcess(pid, SIGTERM);
    WaitProcess(pid);
  }
}
