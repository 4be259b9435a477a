/*
 * Gets the creation function from the module and takes ownership of the backend it returns, null
 * on failure.
 */
#include "WindowModule.h"

#include "Modules.h"

const char* const WindowModuleName = "tarvo-sdl.so";

std::unique_ptr<Backend> OpenWindowBackend(std::string& error) {
  const auto entry = reinterpret_cast<CreateWindowBackendEntry>(
      ModuleEntry(WindowModuleName, TARVO_WINDOW_ENTRY, error));
  if (!entry) return nullptr;
  return std::unique_ptr<Backend>(entry(&error));
}
