// The processor time an idle shell window takes, under an X server of its own
// (Xvfb), beside an idle process that only sleeps. The goal is below 2 % of one
// core. Skipped when Xvfb is not installed.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Returns the child's pid in the parent, or -1 when fork fails. A program that cannot be started
// shows only as exit code 127 of the child. Each child has to be waited for by the caller.
pid_t Spawn(const std::vector<std::string>& argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    FILE* null = std::fopen("/dev/null", "w");
    if (null) {
      dup2(fileno(null), 1);
      dup2(fileno(null), 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execvp finds the end of the arguments by this null. The pointers borrow the strings of argv,
    // which live until the new program replaces the child.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    _exit(127);
  }
  return pid;
}

// User plus system time of a running process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses and may itself hold spaces or parentheses, so the split
  // starts behind the last one: "12 (a b) S 1" leaves "S 1".
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  // Counting starts at 3, the process state, so that i matches the field numbers of /proc stat: 14
  // is user time and 15 system time, both in clock ticks.
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Start-up work falls into the settle time and is left out. With a 4 s window, 0.08 s of processor
// time gives 2 %.
double IdlePercent(const std::vector<std::string>& argv, std::chrono::seconds settle,
                   std::chrono::seconds window) {
  const pid_t pid = Spawn(argv);
  std::this_thread::sleep_for(settle);
  const double before = CpuSeconds(pid);
  std::this_thread::sleep_for(window);
  const double used = CpuSeconds(pid) - before;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return 100.0 * used / static_cast<double>(window.count());
}

void BM_IdleShellWindow(benchmark::State& state) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  // Gives a display from 300 to 399: pid 12345 takes :345.
  const std::string display = ":" + std::to_string(300 + getpid() % 100);
  const pid_t xvfb = Spawn({"Xvfb", display, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
  std::this_thread::sleep_for(1s);
  const fs::path tree = fs::temp_directory_path() / ("tarvo-idle-" + std::to_string(getpid()));
  fs::copy(TARVO_TEMPLATE_DIR, tree, fs::copy_options::recursive);
  fs::create_directories(tree / "DATA/TEMP");
  std::ofstream(tree / "DATA/TEMP/RUNSTAT.TMP") << "1\r\n";
  fs::copy_file(std::string(TARVO_BIN_DIR) + "/TARVO100.EXE", tree / "TARVO100.EXE");
  // Set in this process, because Spawn passes no environment of its own and its children inherit
  // this one.
  setenv("DISPLAY", display.c_str(), 1);
  setenv("TARVO100", tree.c_str(), 1);
  setenv("TARVO_SCALE", "1", 1);
  for (auto _ : state) {
    state.counters["shell_cpu_percent"] = IdlePercent({(tree / "TARVO100.EXE").string()}, 2s, 4s);
    state.counters["baseline_sleep_cpu_percent"] = IdlePercent({"sleep", "60"}, 0s, 4s);
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  fs::remove_all(tree);
}
// One pass already sleeps 10 s (2 + 4 for the shell, 4 for the baseline). The results are the two
// counters, not the time reported.
BENCHMARK(BM_IdleShellWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
