// The shell in a real window, under an X server of this process's own (Xvfb),
// each figure beside its baselines in the same run, as medians of several runs:
// - peak memory (the kernel's maximum resident set of the process, the figure
//   /usr/bin/time -v reports, measured by the wrapper peak_of) of the shell at scale 2 on its idle
//   desktop, beside a bare SDL2 program with a renderer and a bare one with the window surface,
//   each showing one picture;
// - tarvo started cold (a "/BOOT" start) until the desktop is
//   shown in the window, beside the bare window-surface program to its first
//   picture;
// - the processor time of an idle desktop window, beside a process that only
//   sleeps;
// - on Wayland (weston with its X11 backend in a window of the X server), a
//   restart to its first picture and the peak memory of the idle desktop,
//   beside the bare renderer program on the same compositor.
// Skipped when Xvfb (or, for Wayland, weston) is not installed.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Process.h"
#include "Processes.h"
#include "TemplateCopy.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int Runs = 5;
const std::string Bin = TARVO_BIN_DIR;

// Runs a program to its end: its exit code and the time it took, without the
// wrapper that measures memory (which would add its own start).
Usage RunToEnd(const std::vector<std::string>& argv, const Environment& env) {
  const auto start = std::chrono::steady_clock::now();
  Usage usage;
  usage.code = WaitProcess(SpawnQuietly(argv, env));
  usage.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return usage;
}

// Runs a program for a while, then ends it.
Usage RunFor(const std::vector<std::string>& argv, const Environment& env,
             std::chrono::milliseconds span) {
  MeasuredChild child(argv, env);
  std::this_thread::sleep_for(span);
  SignalProcess(child.Pid(), SIGTERM);
  return child.Wait();
}

// The processor time all threads of a running process have used, in seconds
// (the scheduler's nanosecond count, finer than the clock ticks of stat).
double CpuSeconds(pid_t pid) {
  double total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (in >> ns) total += ns / 1e9;
  }
  return total;
}

double IdlePercent(const std::vector<std::string>& argv, const Environment& env,
                   std::chrono::seconds settle, std::chrono::seconds span) {
  const pid_t pid = SpawnQuietly(argv, env);
  std::this_thread::sleep_for(settle);
  const double before = CpuSeconds(pid);
  std::this_thread::sleep_for(span);
  const double used = CpuSeconds(pid) - before;
  SignalProcess(pid, SIGKILL);
  WaitProcess(pid);
  return 100.0 * used / static_cast<double>(span.count());
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double MedianOf(const std::function<double()>& measure, int runs = Runs) {
  std::vector<double> values;
  values.reserve(static_cast<size_t>(runs));
  for (int i = 0; i < runs; ++i) values.push_back(measure());
  return Median(values);
}

// An X server of this process's own (it picks a free display itself) and an
// install tree with the shell, as a restarted shell finds it.
struct Window {
  XServer server{"1600x1200x24"};
  const std::string& display = server.display;
  fs::path tree;

  Window() {
    if (display.empty()) return;
    tree = fs::temp_directory_path() / ("tarvo-window-bench-" + std::to_string(ProcessId()));
    fs::remove_all(tree);
    CopyTemplate(tree);
    std::ofstream(tree / "DATA/TEMP/RUNSTAT.TMP") << "1\r\n";
    fs::create_symlink(Bin + "/TARVO100.EXE", tree / "TARVO100.EXE");
  }
  ~Window() {
    if (!tree.empty()) fs::remove_all(tree);
  }

  Environment Env(const std::string& scale) const {
    return {{"DISPLAY", display},
            {"TARVO100", tree.string()},
            {"TARVO_SCALE", scale},
            {"SDL_AUDIODRIVER", "dummy"}};
  }
  std::vector<std::string> Shell() const { return {(tree / "TARVO100.EXE").string()}; }
};

Window& TheWindow(benchmark::State& state) {
  static Window window;
  if (window.display.empty()) state.SkipWithError("Xvfb is not installed or did not start");
  return window;
}

Environment WithProbe(Environment env, const std::string& pixels = "") {
  env["LD_PRELOAD"] = Bin + "/present_probe.so";
  if (!pixels.empty()) env["PROBE_PIXELS"] = pixels;
  return env;
}

void BM_PeakMemoryInWindowAtScale2(benchmark::State& state) {
  Window& window = TheWindow(state);
  if (window.display.empty()) return;
  const Environment env = window.Env("2");
  for (auto _ : state) {
    state.counters["shell_peak_mb"] =
        MedianOf([&] { return RunFor(window.Shell(), env, 2s).peakMb; });
    state.counters["baseline_bare_renderer_peak_mb"] =
        MedianOf([&] { return RunMeasured({Bin + "/bare_sdl"}, env).peakMb; });
    state.counters["baseline_bare_surface_peak_mb"] =
        MedianOf([&] { return RunMeasured({Bin + "/bare_surface"}, env).peakMb; });
  }
}
BENCHMARK(BM_PeakMemoryInWindowAtScale2)->Iterations(1)->Unit(benchmark::kSecond);

// The desktop is shown once its menu bar, drawn last before the desktop polls,
// is there: the "Exit" button's white edge over the desktop colour.
const std::string DesktopPixels = "545,2,ffffff;520,440,00aaaa";

void BM_ColdStartToDesktopInWindow(benchmark::State& state) {
  Window& window = TheWindow(state);
  if (window.display.empty()) return;
  const Environment env = WithProbe(window.Env("1"), DesktopPixels);
  const Environment bare = WithProbe(window.Env("1"));
  for (auto _ : state) {
    state.counters["tarvo_cold_start_ms"] = MedianOf([&] {
      const Usage ended = RunToEnd({Bin + "/tarvo"}, env);
      if (ended.code != 42)
        state.SkipWithError(("exit code " + std::to_string(ended.code)).c_str());
      return 1000 * ended.seconds;
    });
    state.counters["baseline_bare_surface_first_picture_ms"] =
        MedianOf([&] { return 1000 * RunToEnd({Bin + "/bare_surface"}, bare).seconds; });
  }
}
BENCHMARK(BM_ColdStartToDesktopInWindow)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleShellWindow(benchmark::State& state) {
  Window& window = TheWindow(state);
  if (window.display.empty()) return;
  const Environment env = window.Env("1");
  for (auto _ : state) {
    state.counters["shell_cpu_percent"] =
        MedianOf([&] { return IdlePercent(window.Shell(), env, 2s, 5s); }, 3);
    state.counters["baseline_sleep_cpu_percent"] = MedianOf([&] {
      return IdlePercent({"sleep", "60"}, {}, 0s, 5s);
    });
  }
}
BENCHMARK(BM_IdleShellWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The processor time a program uses while the pointer moves over its window,
// 100 moves a second for a few seconds, in percent of one core.
double PercentWhileMoving(const std::vector<std::string>& argv, const Environment& env) {
  const pid_t pid = SpawnQuietly(argv, env);
  std::this_thread::sleep_for(2s);
  // Round the middle of the window, which stands in the middle of the screen,
  // over the empty desktop.
  const std::vector<std::string> mover = {Bin + "/move_pointer", "100", "4", "800", "650", "120"};
  const double before = CpuSeconds(pid);
  const auto start = std::chrono::steady_clock::now();
  RunToEnd(mover, env);
  const double span =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double used = CpuSeconds(pid) - before;
  SignalProcess(pid, SIGKILL);
  WaitProcess(pid);
  return 100.0 * used / span;
}

// The shell's idle desktop against the bare SDL program waiting in
// SDL_WaitEvent, the pointer moving over either; runs interleaved.
void BM_PointerMovingOverWindow(benchmark::State& state) {
  Window& window = TheWindow(state);
  if (window.display.empty()) return;
  if (!fs::exists(Bin + "/move_pointer")) {
    state.SkipWithError("move_pointer was not built (no Xlib development files)");
    return;
  }
  const Environment env = window.Env("1");
  for (auto _ : state) {
    std::vector<double> shell, bare;
    for (int i = 0; i < Runs; ++i) {
      shell.push_back(PercentWhileMoving(window.Shell(), env));
      bare.push_back(PercentWhileMoving({Bin + "/bare_sdl", "wait"}, env));
    }
    state.counters["shell_cpu_percent"] = Median(shell);
    state.counters["baseline_bare_wait_cpu_percent"] = Median(bare);
    state.counters["ratio"] = Median(shell) / Median(bare);
  }
}
BENCHMARK(BM_PointerMovingOverWindow)->Iterations(1)->Unit(benchmark::kSecond);

// A Wayland compositor of this process's own: weston, drawing into a window
// of its own X server; socket stays empty when weston is not installed or did
// not start.
struct Compositor {
  XServer server{"1024x768x24"};
  fs::path runtimeDir;
  std::string socket;
  pid_t pid = -1;

  Compositor() {
    if (server.display.empty()) return;
    runtimeDir = fs::temp_directory_path() / ("tarvo-wayland-bench-" + std::to_string(ProcessId()));
    fs::create_directories(runtimeDir);
    fs::permissions(runtimeDir, fs::perms::owner_all);
    const std::string name = "tarvo-bench-" + std::to_string(ProcessId());
    pid = SpawnQuietly({"weston", "--backend=x11-backend.so", "--socket=" + name, "--width=800",
                        "--height=600", "--idle-time=0"},
                       {{"DISPLAY", server.display},
                        {"XDG_RUNTIME_DIR", runtimeDir.string()},
                        {"WAYLAND_DISPLAY", ""}});
    for (int i = 0; i < 200 && !fs::exists(runtimeDir / name); ++i) {
      std::this_thread::sleep_for(50ms);
    }
    if (fs::exists(runtimeDir / name)) socket = name;
  }
  ~Compositor() {
    if (pid > 0) {
      // Its own clients (panel, keyboard) end with its socket.
      SignalProcess(pid, SIGTERM);
      WaitProcess(pid);
    }
    if (!runtimeDir.empty()) fs::remove_all(runtimeDir);
  }

  Environment Env(const Window& window) const {
    Environment env = window.Env("1");
    env["DISPLAY"] = "";
    env["WAYLAND_DISPLAY"] = socket;
    env["XDG_RUNTIME_DIR"] = runtimeDir.string();
    env["SDL_VIDEODRIVER"] = "wayland";
    return env;
  }
};

void BM_WaylandRestartAndMemory(benchmark::State& state) {
  Window& window = TheWindow(state);
  if (window.display.empty()) return;
  static Compositor compositor;
  if (compositor.socket.empty()) {
    state.SkipWithError("weston is not installed or did not start");
    return;
  }
  const Environment env = compositor.Env(window);
  const Environment probed = WithProbe(env);
  for (auto _ : state) {
    state.counters["shell_first_picture_ms"] = MedianOf([&] {
      const Usage ended = RunToEnd(window.Shell(), probed);
      if (ended.code != 42)
        state.SkipWithError(("exit code " + std::to_string(ended.code)).c_str());
      return 1000 * ended.seconds;
    });
    state.counters["baseline_bare_renderer_first_picture_ms"] =
        MedianOf([&] { return 1000 * RunToEnd({Bin + "/bare_sdl"}, probed).seconds; });
    state.counters["shell_peak_mb"] =
        MedianOf([&] { return RunFor(window.Shell(), env, 2s).peakMb; });
    state.counters["baseline_bare_renderer_peak_mb"] =
        MedianOf([&] { return RunMeasured({Bin + "/bare_sdl"}, env).peakMb; });
  }
}
BENCHMARK(BM_WaylandRestartAndMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
