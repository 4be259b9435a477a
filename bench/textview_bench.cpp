// The text viewer's costs, each beside its floor:
// - loading a generated 100 MB log whole (LoadTextFile, the index to its end)
//   and drawing its first page, against reading the same file and counting
//   its line ends, the work of "wc -l"; the peak resident memory of that
//   work is a process's of its own (viewer_first_page FILE load);
// - the whole index of the 100 MB log, of 100 MB of bare line ends, of
//   zeros, of other control bytes and of random bytes, against mapping the
//   file and finding its line ends with memchr;
// - End on a 1 GB and a 4 GB log (the viewer's process to its last page)
//   against a process that maps the file and counts its line ends with
//   memchr, in wall and processor time;
// - the longest pass of work between two polls while the viewer indexes a
//   file, on text, zeros, control bytes and random bytes;
// - the viewer's start to its first page as a process of its own
//   (viewer_first_page) on logs of 100 MB, 1 GB and 4 GB, against the same
//   start on a one-line file and against a program that maps the file and
//   reads its first 64 KB (map_first_bytes); each reports its own peak
//   resident memory, measured by the wrapper peak_of;
// - the peak resident memory of a process that indexes the whole file and
//   shows its last page, beyond that of the one-line file (the idle figure),
//   against the bound of 32 MB plus 1 % of the file's length;
// - moving the page by one line (26 rows copied, one drawn) against drawing
//   the whole page afresh.
// The large files are made in /tmp when a benchmark first needs them and
// removed at the end; run the benchmarks with --benchmark_repetitions and
// --benchmark_enable_random_interleaving for medians of interleaved runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "Headless.h"
#include "Processes.h"
#include "Startup.h"
#include "TemplateCopy.h"
#include "Text.h"
#include "TextStore.h"
#include "TextView.h"
#include "Theme.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t LogBytes = int64_t{100} << 20;

// A log of the kind a person opens in a viewer: short and long lines, some
// tabs and a few accented letters.
void WriteLog(const fs::path& path, int64_t bytes) {
  std::ofstream out(path, std::ios::binary);
  std::string chunk;
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
  const char* const levels[] = {"INFO ", "DEBUG", "WARN ", "ERROR"};
  int64_t written = 0;
  for (int64_t n = 0; written < bytes; ++n) {
    char head[96];
    std::snprintf(head, sizeof head, "2026-12-24 %02d:%02d:%02d.%03d %s [worker-%02u] ",
                  static_cast<int>(n / 3600000 % 24), static_cast<int>(n / 60000 % 60),
                  static_cast<int>(n / 1000 % 60), static_cast<int>(n % 1000), levels[next() % 4],
                  next() % 32);
    chunk += head;
    chunk +=
        "request " + std::to_string(next()) + " handled in " + std::to_string(next() % 900) + " ms";
    if (next() % 8 == 0)
      chunk += "\tuser=\"Ren\xC3\xA9\"\tpath=/srv/data/" + std::string(next() % 150, 'x');
    chunk += "\n";
    if (chunk.size() >= (1 << 20)) {
      const size_t n = std::min(chunk.size(), static_cast<size_t>(bytes - written));
      out.write(chunk.data(), static_cast<std::streamsize>(n));
      written += static_cast<int64_t>(n);
      chunk.clear();
    }
  }
}

// The install tree, the fonts and theme, a headless backend, and the log.
struct ViewerTree {
  fs::path root;
  fs::path log;
  ViewerTree() {
    char pattern[] = "/tmp/tarvo-textview-bench-XXXXXX";
    root = fs::path(mkdtemp(pattern)) / "TARVO";
    CopyTemplate(root);
    setenv("TARVO100", root.c_str(), 1);
    if (!HasBackend()) InstallBackend(std::make_unique<HeadlessBackend>());
    LoadFonts();
    LoadTheme();
    log = root / "BIG.LOG";
    WriteLog(log, LogBytes);
  }
  ~ViewerTree() {
    std::error_code ignored;
    fs::remove_all(root.parent_path(), ignored);
  }
};

ViewerTree& Tree() {
  static ViewerTree tree;
  return tree;
}

// The files beyond the 100 MB log, made on first use beside it: the log
// repeated to 1 GB and 4 GB, its first line alone, 100 MB of LF, 100 MB of
// zeros, 100 MB of the control bytes other than tab, LF and CR, and 100 MB of
// random bytes.
enum class Sample { OneLine, Log100M, Log1G, Log4G, BareLineEnds, Zeros, ControlBytes, Random };
const fs::path& SamplePath(Sample sample) {
  static std::map<Sample, fs::path> made;
  auto it = made.find(sample);
  if (it != made.end()) return it->second;
  const fs::path& log = Tree().log;
  fs::path path = log;
  auto repeatLog = [&](const fs::path& to, int64_t bytes) {
    std::ifstream in(log, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(to, std::ios::binary);
    for (int64_t written = 0; written < bytes;) {
      const auto n = static_cast<std::streamsize>(
          std::min<int64_t>(static_cast<int64_t>(whole.size()), bytes - written));
      out.write(whole.data(), n);
      written += n;
    }
  };
  switch (sample) {
    case Sample::OneLine: {
      path = log.parent_path() / "ONELINE.LOG";
      std::ifstream in(log, std::ios::binary);
      std::string line;
      std::getline(in, line);
      std::ofstream(path, std::ios::binary) << line << "\n";
      break;
    }
    case Sample::Log100M:
      break;
    case Sample::Log1G:
      path = log.parent_path() / "BIG1G.LOG";
      repeatLog(path, int64_t{1} << 30);
      break;
    case Sample::Log4G:
      path = log.parent_path() / "BIG4G.LOG";
      repeatLog(path, int64_t{4} << 30);
      break;
    case Sample::BareLineEnds: {
      path = log.parent_path() / "BARE.LOG";
      const std::string ends(1 << 20, '\n');
      std::ofstream out(path, std::ios::binary);
      for (int64_t i = 0; i < LogBytes >> 20; ++i) {
        out.write(ends.data(), static_cast<std::streamsize>(ends.size()));
      }
      break;
    }
    case Sample::Zeros:
    case Sample::ControlBytes:
    case Sample::Random: {
      const char* names[] = {"ZEROS.BIN", "CONTROL.BIN", "RANDOM.BIN"};
      path = log.parent_path() / names[static_cast<int>(sample) - static_cast<int>(Sample::Zeros)];
      std::string chunk(1 << 20, '\0');
      uint32_t seed = 7;
      static const char control[] =
          "\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10\x11"
          "\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F";
      std::ofstream out(path, std::ios::binary);
      for (int64_t i = 0; i < LogBytes >> 20; ++i) {
        for (char& c : chunk) {
          seed = seed * 1103515245 + 12345;
          if (sample == Sample::ControlBytes) c = control[(seed >> 16) % (sizeof control - 1)];
          if (sample == Sample::Random) c = static_cast<char>(seed >> 24);
        }
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      }
      break;
    }
  }
  return made[sample] = path;
}

// Runs a program of bin/ with the tree named by TARVO100: its exit code and
// its own peak resident memory and processor time (measured by the wrapper,
// so not the benchmark's).
struct ChildRun {
  int code = -1;
  int64_t peakBytes = 0;
  double cpuSeconds = 0;  // user and system time
  double seconds = 0;     // from start to end
};
ChildRun RunChild(const std::vector<std::string>& argv) {
  const Usage usage = RunMeasured(argv, {{"TARVO100", Tree().root.string()}});
  return {usage.code, static_cast<int64_t>(usage.peakMb * (1 << 20)), usage.cpuSeconds,
          usage.seconds};
}
std::string BinProgram(const char* name) {
  return std::string(TARVO_BIN_DIR) + "/" + name;
}

const char* SampleName(Sample sample) {
  switch (sample) {
    case Sample::OneLine:
      return "one line";
    case Sample::Log100M:
      return "100 MB log";
    case Sample::Log1G:
      return "1 GB log";
    case Sample::Log4G:
      return "4 GB log";
    case Sample::BareLineEnds:
      return "100 MB of LF";
    case Sample::Zeros:
      return "100 MB of zeros";
    case Sample::ControlBytes:
      return "100 MB of control bytes";
    case Sample::Random:
      return "100 MB of random bytes";
  }
  return "";
}

// The viewer's start to its first page, a process of its own.
void BM_ViewerFirstPage(benchmark::State& state) {
  const auto sample = static_cast<Sample>(state.range(0));
  const std::string path = SamplePath(sample).string();
  state.SetLabel(SampleName(sample));
  ChildRun run;
  double cpu = 0;
  for (auto _ : state) {
    run = RunChild({BinProgram("viewer_first_page"), path});
    if (run.code != 0) state.SkipWithError("the viewer did not show the file");
    cpu += run.cpuSeconds;
  }
  state.counters["peak_MB"] = static_cast<double>(run.peakBytes) / (1 << 20);
  state.counters["child_cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ViewerFirstPage)
    ->Arg(static_cast<int>(Sample::OneLine))
    ->Arg(static_cast<int>(Sample::Log100M))
    ->Arg(static_cast<int>(Sample::Log1G))
    ->Arg(static_cast<int>(Sample::Log4G))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: a program that maps the file and reads its first 64 KB.
void BM_BaselineMapFirst64K(benchmark::State& state) {
  const auto sample = static_cast<Sample>(state.range(0));
  const std::string path = SamplePath(sample).string();
  state.SetLabel(SampleName(sample));
  double cpu = 0;
  for (auto _ : state) {
    const ChildRun run = RunChild({BinProgram("map_first_bytes"), path});
    if (run.code != 0) state.SkipWithError("the file was not mapped");
    cpu += run.cpuSeconds;
  }
  state.counters["child_cpu_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BaselineMapFirst64K)
    ->Arg(static_cast<int>(Sample::Log100M))
    ->Arg(static_cast<int>(Sample::Log1G))
    ->Arg(static_cast<int>(Sample::Log4G))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A process that indexes the whole file and shows its last page: its peak
// resident memory beyond the same process on a one-line file, and the bound.
void BM_ViewerPeakMemoryToTheEnd(benchmark::State& state) {
  const auto sample = static_cast<Sample>(state.range(0));
  const std::string path = SamplePath(sample).string();
  const std::string oneLine = SamplePath(Sample::OneLine).string();
  state.SetLabel(SampleName(sample));
  ChildRun run, idle;
  for (auto _ : state) {
    run = RunChild({BinProgram("viewer_first_page"), path, "end"});
    if (run.code != 0) state.SkipWithError("the viewer did not show the file");
    state.PauseTiming();
    idle = RunChild({BinProgram("viewer_first_page"), oneLine, "end"});
    state.ResumeTiming();
  }
  const auto length = static_cast<double>(fs::file_size(path));
  state.counters["beyond_idle_MB"] =
      static_cast<double>(run.peakBytes - idle.peakBytes) / (1 << 20);
  state.counters["bound_MB"] = 32 + length / 100 / (1 << 20);
  state.counters["file_MB"] = length / (1 << 20);
}
BENCHMARK(BM_ViewerPeakMemoryToTheEnd)
    ->Arg(static_cast<int>(Sample::Log100M))
    ->Arg(static_cast<int>(Sample::Log4G))
    ->Arg(static_cast<int>(Sample::BareLineEnds))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// End on a large log: the viewer's process from its start to the last page,
// beside a process that maps the file and counts its line ends with memchr;
// wall and processor time, medians of runs taken in turn.
void BM_EndOfLargeLog(benchmark::State& state) {
  const auto sample = static_cast<Sample>(state.range(0));
  const std::string path = SamplePath(sample).string();
  state.SetLabel(SampleName(sample));
  std::vector<double> wall, cpu, baseWall, baseCpu;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      const ChildRun end = RunChild({BinProgram("viewer_first_page"), path, "end"});
      const ChildRun base = RunChild({BinProgram("map_first_bytes"), path, "all"});
      if (end.code != 0 || base.code != 0) state.SkipWithError("a child failed");
      wall.push_back(end.seconds);
      cpu.push_back(end.cpuSeconds);
      baseWall.push_back(base.seconds);
      baseCpu.push_back(base.cpuSeconds);
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["end_ms"] = 1000 * median(wall);
  state.counters["end_cpu_ms"] = 1000 * median(cpu);
  state.counters["baseline_map_memchr_ms"] = 1000 * median(baseWall);
  state.counters["baseline_map_memchr_cpu_ms"] = 1000 * median(baseCpu);
  state.counters["wall_ratio"] = median(wall) / median(baseWall);
  state.counters["cpu_ratio"] = median(cpu) / median(baseCpu);
}
BENCHMARK(BM_EndOfLargeLog)
    ->Arg(static_cast<int>(Sample::Log1G))
    ->Arg(static_cast<int>(Sample::Log4G))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The whole index of a file read where it lies, in the viewer's pieces, each
// read with the helper thread that reads ahead while the index works.
void BM_IndexToTheEnd(benchmark::State& state) {
  const auto sample = static_cast<Sample>(state.range(0));
  const std::string path = SamplePath(sample).string();
  state.SetLabel(SampleName(sample));
  int64_t lines = 0;
  for (auto _ : state) {
    TextStore store;
    if (!store.Open(path)) state.SkipWithError("the file did not open");
    while (store.IndexPiece()) {
    }
    lines = store.DisplayLines();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_IndexToTheEnd)
    ->Arg(static_cast<int>(Sample::Log100M))
    ->Arg(static_cast<int>(Sample::BareLineEnds))
    ->Arg(static_cast<int>(Sample::Zeros))
    ->Arg(static_cast<int>(Sample::ControlBytes))
    ->Arg(static_cast<int>(Sample::Random))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The floor: the file mapped and its line ends found with memchr.
void BM_BaselineMapAndMemchr(benchmark::State& state) {
  const auto sample = static_cast<Sample>(state.range(0));
  const std::string path = SamplePath(sample).string();
  state.SetLabel(SampleName(sample));
  int64_t lines = 0;
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY);
    struct stat st;
    fstat(fd, &st);
    const auto length = static_cast<size_t>(st.st_size);
    void* map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    const char* p = static_cast<const char*>(map);
    const char* end = p + length;
    lines = 0;
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
      ++lines;
      ++p;
    }
    munmap(map, length);
    close(fd);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BaselineMapAndMemchr)
    ->Arg(static_cast<int>(Sample::Log100M))
    ->Arg(static_cast<int>(Sample::BareLineEnds))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The viewer's passes of work between two polls while it indexes a file
// (as IndexTextFile does them, on the real clock): the longest and the
// median, against the 3 ms within which the next key is to be answered.
struct RealClockBackend : HeadlessBackend {
  double WorkSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

void BM_IdlePassWhileIndexing(benchmark::State& state) {
  const auto sample = static_cast<Sample>(state.range(0));
  const std::string path = SamplePath(sample).string();
  state.SetLabel(SampleName(sample));
  InstallBackend(std::make_unique<RealClockBackend>());
  std::vector<double> passes;
  for (auto _ : state) {
    state.PauseTiming();
    ReleaseTextLines();
    if (!OpenTextFile(path)) state.SkipWithError("the file did not open");
    state.ResumeTiming();
    for (bool more = true; more;) {
      const auto start = std::chrono::steady_clock::now();
      more = IndexTextFile();
      passes.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
  }
  ReleaseTextLines();
  InstallBackend(std::make_unique<HeadlessBackend>());
  std::sort(passes.begin(), passes.end());
  state.counters["longest_pass_ms"] = passes.back();
  state.counters["median_pass_ms"] = passes[passes.size() / 2];
  state.counters["passes"] = static_cast<double>(passes.size());
  state.counters["bound_ms"] = 3;
}
BENCHMARK(BM_IdlePassWhileIndexing)
    ->Arg(static_cast<int>(Sample::Log100M))
    ->Arg(static_cast<int>(Sample::Zeros))
    ->Arg(static_cast<int>(Sample::ControlBytes))
    ->Arg(static_cast<int>(Sample::Random))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_LoadLogToFirstPage(benchmark::State& state) {
  const std::string path = Tree().log.string();
  for (auto _ : state) {
    state.PauseTiming();
    ReleaseTextLines();
    state.ResumeTiming();
    if (!LoadTextFile(path)) state.SkipWithError("the log did not load");
    DrawTextPage(1);
  }
  state.SetBytesProcessed(state.iterations() * LogBytes);
  state.counters["lines"] = static_cast<double>(TextLineCount() - 2);
  ReleaseTextLines();
  // The memory of the same work, from a process that does only that: this
  // process's own peak holds whatever the benchmarks before it used.
  const ChildRun run = RunChild({BinProgram("viewer_first_page"), path, "load"});
  const ChildRun idle =
      RunChild({BinProgram("viewer_first_page"), SamplePath(Sample::OneLine).string(), "load"});
  if (run.code != 0 || idle.code != 0) state.SkipWithError("the viewer's process did not load");
  state.counters["peak_MB"] = static_cast<double>(run.peakBytes) / (1 << 20);
  state.counters["beyond_idle_per_file_byte"] =
      static_cast<double>(run.peakBytes - idle.peakBytes) / static_cast<double>(LogBytes);
}
BENCHMARK(BM_LoadLogToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineCountLineEnds(benchmark::State& state) {
  const std::string path = Tree().log.string();
  std::unique_ptr<char[]> buffer(new char[1 << 20]);
  int64_t lines = 0;
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_RDONLY);
    lines = 0;
    for (ssize_t n; (n = read(fd, buffer.get(), 1 << 20)) > 0;) {
      const char* p = buffer.get();
      const char* end = p + n;
      while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
        ++lines;
        ++p;
      }
    }
    close(fd);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * LogBytes);
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BaselineCountLineEnds)->Unit(benchmark::kMillisecond)->UseRealTime();

// A page of the log, moved down and up by one line in turn.
void BM_ScrollOneLine(benchmark::State& state) {
  LoadTextFile(Tree().log.string());
  int64_t top = 1000;
  DrawTextPage(top);
  for (auto _ : state) {
    const int64_t next = top == 1000 ? 1001 : 1000;
    ScrollTextPage(top, next);
    top = next;
  }
}
BENCHMARK(BM_ScrollOneLine);

void BM_BaselineRedrawPage(benchmark::State& state) {
  LoadTextFile(Tree().log.string());
  int64_t top = 1000;
  for (auto _ : state) {
    top = top == 1000 ? 1001 : 1000;
    DrawTextPage(top);
  }
}
BENCHMARK(BM_BaselineRedrawPage);

}  // namespace
