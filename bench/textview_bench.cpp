// The text viewer's costs, each beside its floor:
// - loading a generated 100 MB log to its first page shown (LoadTextFile and
//   DrawTextPage) against reading the same file and counting its line ends,
//   the work of "wc -l"; the load also reports the process's peak memory per
//   byte of the file;
// - moving the page by one line (26 rows copied, one drawn) against drawing
//   the whole page afresh.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Backend.h"
#include "Headless.h"
#include "Startup.h"
#include "Text.h"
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
      const size_t n = static_cast<size_t>(std::min<int64_t>(chunk.size(), bytes - written));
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
    fs::copy(TARVO_TEMPLATE_DIR, root, fs::copy_options::recursive);
    fs::create_directories(root / "DATA/TEMP");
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

int64_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

void BM_LoadLogToFirstPage(benchmark::State& state) {
  const std::string path = Tree().log.string();
  for (auto _ : state) {
    state.PauseTiming();
    ReleaseTextLines();
    state.ResumeTiming();
    if (LoadTextFile(path) != -1) state.SkipWithError("the log did not load");
    DrawTextPage(1);
  }
  state.SetBytesProcessed(state.iterations() * LogBytes);
  state.counters["lines"] = static_cast<double>(TextLineCount() - 2);
  state.counters["peak_memory_per_file_byte"] =
      static_cast<double>(PeakResidentBytes()) / static_cast<double>(LogBytes);
  ReleaseTextLines();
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
