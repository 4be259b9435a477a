/*
 * Turns a module name and an entry name into an address. The library handle comes from a cache
 * that lasts as long as the process, or else from the first candidate path that is a regular file.
 * A failed load leaves the cached handle null, so the next call searches again.
 */
#include "Modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#ifndef TARVO_MODULE_DIR
#define TARVO_MODULE_DIR ""
#endif

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Candidates(const std::string& name) {
  std::vector<fs::path> candidates;
  std::error_code ec;
  const fs::path program = fs::canonical("/proc/self/exe", ec);
  if (!ec) candidates.push_back(program.parent_path() / name);
  if (*TARVO_MODULE_DIR) candidates.push_back(fs::path(TARVO_MODULE_DIR) / name);
  return candidates;
}

}  // namespace

void* ModuleEntry(const std::string& name, const char* entry, std::string& error) {
  static std::map<std::string, void*> loaded;
  // A new name gets a null handle here, and the reference lets dlopen's result land directly in
  // the map.
  void*& module = loaded[name];
  if (!module) {
    std::string tried;
    for (const fs::path& candidate : Candidates(name)) {
      std::error_code ec;
      if (!fs::is_regular_file(candidate, ec)) {
        tried += (tried.empty() ? "" : ", ") + candidate.string();
        continue;
      }
      // Global, so that a library preloaded to watch a module's library calls
      // finds that library as the next definition.
      module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
      // A file that exists but does not load ends the search; the next candidate is tried only
      // when a file is absent.
      if (!module) {
        const char* reason = dlerror();
        error = "cannot load the module " + name + ": " + (reason ? reason : candidate.string());
        return nullptr;
      }
      break;
    }
    if (!module) {
      error = "the module " + name + " is missing (looked for " + tried + ")";
      return nullptr;
    }
  }
  void* address = dlsym(module, entry);
  if (!address) error = "the module " + name + " lacks its entry " + entry;
  return address;
}
