#include "WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#ifndef TARVO_MODULE_DIR
#define TARVO_MODULE_DIR ""
#endif

namespace fs = std::filesystem;

const char* const WindowModuleName = "tarvo-sdl.so";

namespace {

std::vector<fs::path> ModuleCandidates() {
  std::vector<fs::path> candidates;
  std::error_code ec;
  const fs::path program = fs::canonical("/proc/self/exe", ec);
  if (!ec) candidates.push_back(program.parent_path() / WindowModuleName);
  if (*TARVO_MODULE_DIR) candidates.push_back(fs::path(TARVO_MODULE_DIR) / WindowModuleName);
  return candidates;
}

// The module's entry; null, with the reason in error, when it cannot be
// loaded. A module once loaded stays loaded: the backends it makes use it
// until the process ends.
CreateWindowBackendEntry LoadEntry(std::string& error) {
  static CreateWindowBackendEntry entry = nullptr;
  if (entry) return entry;
  std::string tried;
  for (const fs::path& candidate : ModuleCandidates()) {
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) {
      tried += (tried.empty() ? "" : ", ") + candidate.string();
      continue;
    }
    // Global, so that a library preloaded to watch SDL's calls finds SDL as
    // the next definition.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!module) {
      const char* reason = dlerror();
      error = "cannot load the window module: " + std::string(reason ? reason : candidate.string());
      return nullptr;
    }
    entry = reinterpret_cast<CreateWindowBackendEntry>(dlsym(module, TARVO_WINDOW_ENTRY));
    if (!entry) {
      error = candidate.string() + " is not the shell's window module";
      dlclose(module);
      return nullptr;
    }
    return entry;
  }
  error = std::string("the window module ") + WindowModuleName + " is missing (looked for " +
          tried + ")";
  return nullptr;
}

}  // namespace

std::unique_ptr<Backend> OpenWindowBackend(std::string& error) {
  const CreateWindowBackendEntry entry = LoadEntry(error);
  if (!entry) return nullptr;
  return std::unique_ptr<Backend>(entry(&error));
}
