// The file list on a folder of 100,000 files: read, sorted and its first page
// of rows made (names, sizes, dates), beside "ls -U" of the same folder (no
// sorting, no status calls), started and waited for in the same run. And the
// file list's start as a process of its own (list_first_page) on folders of
// 100,000 and 1,000,000 files, in the C locale and in en_US.UTF-8, beside
// "ls" of the same folder in the same locale (sorted), with its own peak
// memory (through the wrapper peak_of) beyond that on an empty folder, and
// that beyond the names' bytes for each entry; and the time to the whole
// folder in order, as End needs it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileListing.h"
#include "FileWindow.h"
#include "HostDirectory.h"
#include "Processes.h"

namespace {

constexpr int EntryCount = 100000;

// A folder of count empty files, made once for the run and removed at its
// end.
std::string MakeFolder(int count) {
  char pattern[] = "/tmp/tarvo-bench-list-XXXXXX";
  std::string made = mkdtemp(pattern);
  for (int i = 0; i < count; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "/file-%06d-%d.txt", (i * 7919) % count, i);
    const int fd = open((made + name).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  }
  static std::vector<std::string> removed;
  if (removed.empty()) {
    std::atexit([] {
      std::error_code ignored;
      for (const std::string& dir : removed) std::filesystem::remove_all(dir, ignored);
    });
  }
  removed.push_back(made);
  return made;
}

const std::string& BigFolder() {
  static const std::string dir = MakeFolder(EntryCount);
  return dir;
}

void BM_ListFolderToFirstPage(benchmark::State& state) {
  const std::string& dir = BigFolder();
  for (auto _ : state) {
    DirectoryListing listing;
    DirectoryFailure failure = DirectoryFailure::None;
    if (!listing.Read(dir, failure)) state.SkipWithError("cannot read the folder");
    size_t chars = 0;
    for (size_t i = 0; i < static_cast<size_t>(FileRows) && i < listing.Count(); ++i) {
      const DirectoryListing::Row& row = listing.At(i);
      const HostEntryDetails details = EntryDetails(dir, row.name);
      chars += ShownName(row.name).size() + SizeText(details.size).size() +
               LocalDateTime(details.modified).size();
    }
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_ListFolderToFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same read with the whole folder put in order, as the first move past
// the first rows (End, or typing a name further down) does.
void BM_ListFolderInFullOrder(benchmark::State& state) {
  const std::string& dir = BigFolder();
  for (auto _ : state) {
    DirectoryListing listing;
    DirectoryFailure failure = DirectoryFailure::None;
    if (!listing.Read(dir, failure)) state.SkipWithError("cannot read the folder");
    benchmark::DoNotOptimize(listing.At(listing.Count() - 1).name.size());
  }
}
BENCHMARK(BM_ListFolderInFullOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineLsUnsorted(benchmark::State& state) {
  const std::string& dir = BigFolder();
  for (auto _ : state) {
    const pid_t pid = SpawnQuietly({"ls", "-U", dir}, {});
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) state.SkipWithError("ls did not run");
  }
}
BENCHMARK(BM_BaselineLsUnsorted)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string& FolderOf(int count) {
  if (count == EntryCount) return BigFolder();
  static const std::string million = MakeFolder(count);
  return million;
}

// The bytes of the names of a folder.
double NameBytes(const std::string& dir) {
  DirectoryFailure failure = DirectoryFailure::None;
  const std::optional<HostEntries> entries = ReadHostDirectory(dir, failure);
  double bytes = 0;
  for (size_t i = 0; entries && i < entries->Count(); ++i) {
    bytes += static_cast<double>(entries->Name(i).size());
  }
  return bytes;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_FirstPageBesideLsSorted(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const char* locale = state.range(1) == 0 ? "C.UTF-8" : "en_US.UTF-8";
  state.SetLabel(std::to_string(count) + " entries, " + locale);
  const std::string& dir = FolderOf(count);
  const std::string empty = MakeFolder(0);
  const Environment env = {{"LC_ALL", locale}};
  const std::string lister = std::string(TARVO_BIN_DIR) + "/list_first_page";
  std::vector<double> ours, ls, peak, idle, whole;
  for (auto _ : state) {
    for (int i = 0; i < 5; ++i) {
      const Usage listed = RunMeasured({lister, dir}, env);
      whole.push_back(RunMeasured({lister, dir, "all"}, env).seconds);
      const Usage sorted = RunMeasured({"ls", dir}, env);
      if (listed.code != 0 || sorted.code != 0) state.SkipWithError("a child failed");
      ours.push_back(listed.seconds);
      ls.push_back(sorted.seconds);
      peak.push_back(listed.peakMb);
      idle.push_back(RunMeasured({lister, empty}, env).peakMb);
    }
  }
  const double beyond = Median(peak) - Median(idle);
  state.counters["first_page_ms"] = 1000 * Median(ours);
  state.counters["baseline_ls_sorted_ms"] = 1000 * Median(ls);
  state.counters["ratio"] = Median(ours) / Median(ls);
  state.counters["whole_order_ms"] = 1000 * Median(whole);
  state.counters["peak_MB"] = Median(peak);
  state.counters["beyond_idle_MB"] = beyond;
  state.counters["bytes_per_entry_beyond_names"] =
      (beyond * (1 << 20) - NameBytes(dir)) / static_cast<double>(count);
}
BENCHMARK(BM_FirstPageBesideLsSorted)
    ->Args({EntryCount, 0})
    ->Args({EntryCount, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
