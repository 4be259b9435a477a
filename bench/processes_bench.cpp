// The benchmarks' own measure of a child's memory, checked: a test child that
// allocates 10 MB is seen 10 MB larger than one that allocates nothing, while
// the benchmark process itself has grown large. Beside it, the same child
// forked straight from the benchmark and its peak read on waiting, which
// reports the benchmark's size instead.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "Processes.h"

namespace {

const std::string Bin = TARVO_BIN_DIR;
constexpr size_t BenchmarkGrowth = size_t{256} << 20;

// The peak of a child forked from this process, read when it has ended.
double ForkedPeakMb(const std::string& program, const std::string& megabytes) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(program.c_str(), program.c_str(), megabytes.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_ChildPeakIsTheChildsOwn(benchmark::State& state) {
  // This process made large, every page touched.
  const std::unique_ptr<char[]> ballast(new char[BenchmarkGrowth]);
  std::memset(ballast.get(), 1, BenchmarkGrowth);
  benchmark::DoNotOptimize(ballast.get());
  const std::string child = Bin + "/touch_memory";
  Usage none, ten;
  for (auto _ : state) {
    none = RunMeasured({child, "0"}, {});
    ten = RunMeasured({child, "10"}, {});
    if (none.code != 0 || ten.code != 0) state.SkipWithError("the test child failed");
  }
  const double seen = ten.peakMb - none.peakMb;
  if (seen < 9.5 || seen > 11) state.SkipWithError("the 10 MB of the child were not seen");
  state.counters["child_peak_MB"] = none.peakMb;
  state.counters["child_with_10MB_peak_MB"] = ten.peakMb;
  state.counters["seen_MB"] = seen;
  state.counters["baseline_forked_child_peak_MB"] = ForkedPeakMb(child, "10");
  state.counters["benchmark_grown_MB"] = static_cast<double>(BenchmarkGrowth >> 20);
}
BENCHMARK(BM_ChildPeakIsTheChildsOwn)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
