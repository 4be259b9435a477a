// Icons of untrusted pictures: a 4096x4096 PNG (70 KB on the disk) made into
// its 32x32 icon as the shell makes it (decoded row by row into the fitted
// size) beside the whole picture decoded and scaled, both in this process;
// and the shell's conversion in a limited child beside the same work here.
// Each case's peak_MB counter is the memory the work took above what the
// process held, measured in a child of its own that first clears its peak
// (a forked child inherits its parent's).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "IconPicture.h"

namespace {

namespace fs = std::filesystem;

// A PNG of side x side opaque pixels of one colour, in a temporary file.
std::string HugePng() {
  static const std::string path = [] {
    constexpr uint32_t side = 4096;
    auto big = [](uint32_t v) {
      return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                         static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
      const std::string body = type + data;
      const uLong crc =
          crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
      return big(static_cast<uint32_t>(data.size())) + body + big(static_cast<uint32_t>(crc));
    };
    std::string row(1, '\0');
    for (uint32_t x = 0; x < side; ++x) row += std::string("\xFF\x55\x55\xFF", 4);
    std::string raw;
    for (uint32_t y = 0; y < side; ++y) raw += row;
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 9);
    packed.resize(packedSize);
    const std::string header = big(side) + big(side) + std::string("\x08\x06\x00\x00\x00", 5);
    std::string file = (fs::temp_directory_path() / "tarvo-bench-huge.png").string();
    std::ofstream(file, std::ios::binary)
        << "\x89PNG\r\n\x1a\n"
        << chunk("IHDR", header) << chunk("IDAT", packed) << chunk("IEND", "");
    return file;
  }();
  return path;
}

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return 0;
}

// The peak memory of work above what the process held, in MB, from a child.
double PeakMegabytes(const std::function<void()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKilobytes("VmRSS:");
    work();
    const long grown = StatusKilobytes("VmHWM:") - before;
    (void)!write(fds[1], &grown, sizeof grown);
    _exit(0);
  }
  close(fds[1]);
  long grown = -1024;
  (void)!read(fds[0], &grown, sizeof grown);
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return static_cast<double>(grown) / 1024;
}

void Streamed() {
  std::string error;
  benchmark::DoNotOptimize(IconFromPicture(*LoadFittedPicture(HugePng(), 32, error)));
}

void Whole() {
  std::string error;
  benchmark::DoNotOptimize(IconFromPicture(*LoadPicture(HugePng(), 32, error)));
}

void BM_IconOfHugePngRowByRow(benchmark::State& state) {
  for (auto _ : state) Streamed();
  state.counters["peak_MB"] = PeakMegabytes(Streamed);
}
BENCHMARK(BM_IconOfHugePngRowByRow)->Unit(benchmark::kMillisecond);

void BM_BaselineIconOfHugePngWhole(benchmark::State& state) {
  for (auto _ : state) Whole();
  state.counters["peak_MB"] = PeakMegabytes(Whole);
}
BENCHMARK(BM_BaselineIconOfHugePngWhole)->Unit(benchmark::kMillisecond);

void BM_IconOfHugePngInALimitedChild(benchmark::State& state) {
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertIconFile(HugePng(), error));
}
BENCHMARK(BM_IconOfHugePngInALimitedChild)->Unit(benchmark::kMillisecond);

}  // namespace
