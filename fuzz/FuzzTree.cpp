/*
 * Gives the fuzz targets one scratch tree per process and small helpers for input and checks. The
 * path in treeHost is the shared state: it is empty until MakeFuzzTree has run, so that call comes
 * before FuzzTreeHost or WriteTreeFile.
 */
#include "FuzzTree.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Backend.h"
#include "Headless.h"

namespace fs = std::filesystem;

namespace {

std::string treeHost;

void RemoveTree() {
  std::error_code ignored;
  if (!treeHost.empty()) fs::remove_all(treeHost, ignored);
}

}  // namespace

void MakeFuzzTree() {
  if (!treeHost.empty()) return;
  // In memory where the host has it: the shell flushes its settings and links
  // to the disk, which on a disk would cost most of the run.
  std::error_code ignored;
  const fs::path base =
      fs::is_directory("/dev/shm", ignored) ? "/dev/shm" : fs::temp_directory_path();
  std::string pattern = (base / "tarvo-fuzz-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern holds the real directory name from here on.
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  treeHost = pattern + "/";
  // Registered after treeHost was constructed, so it runs before the string is destroyed.
  std::atexit(RemoveTree);
  fs::copy(TARVO_TEMPLATE_DIR, treeHost, fs::copy_options::recursive);
  fs::create_directories(treeHost + "DATA/TEMP");
  setenv("TARVO100", pattern.c_str(), 1);
  if (!std::freopen("/dev/null", "r", stdin)) std::abort();
  InstallBackend(std::make_unique<HeadlessBackend>());
}

const std::string& FuzzTreeHost() {
  return treeHost;
}

void WriteTreeFile(const std::string& relative, const std::string& bytes) {
  std::ofstream out(treeHost + relative, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string InputText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string> InputParts(const uint8_t* data, size_t size, size_t count) {
  const std::string text = InputText(data, size);
  std::vector<std::string> parts;
  size_t start = 0;
  // Stops after count - 1 cuts, so with count 3 the bytes a, NUL, b, NUL, c, NUL, d give "a", "b"
  // and a last part that keeps its NUL. Adding on the left avoids the wrap-around of count - 1 at
  // zero.
  while (parts.size() + 1 < count) {
    const size_t cut = text.find('\0', start);
    if (cut == std::string::npos) break;
    parts.push_back(text.substr(start, cut - start));
    start = cut + 1;
  }
  parts.push_back(start <= text.size() ? text.substr(start) : "");
  // Pads short input: "a" alone with count 3 gives "a" and two empty parts.
  parts.resize(count);
  return parts;
}

void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}
