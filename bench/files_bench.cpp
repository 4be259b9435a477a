// The file list on a folder of 100,000 files: read, sorted and its first page
// of rows made (names, sizes, dates), beside "ls -U" of the same folder (no
// sorting, no status calls), started and waited for in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FileListing.h"
#include "FileWindow.h"
#include "HostDirectory.h"
#include "Processes.h"

namespace {

constexpr int EntryCount = 100000;

// The folder, made once for the run and removed at its end.
const std::string& BigFolder() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/tarvo-bench-list-XXXXXX";
    std::string made = mkdtemp(pattern);
    for (int i = 0; i < EntryCount; ++i) {
      char name[48];
      std::snprintf(name, sizeof name, "/file-%06d-%d.txt", (i * 7919) % EntryCount, i);
      const int fd = open((made + name).c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) close(fd);
    }
    static const std::string removed = made;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    return made;
  }();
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

}  // namespace
