/*
 * Keeps the process's one backend and the action to run when the window closes, both reached
 * through free functions.
 */
#include "Backend.h"

#include <chrono>
#include <stdexcept>

#include "ProcessState.h"

namespace {
std::unique_ptr<Backend>& Current() {
  static std::unique_ptr<Backend> current;
  return current;
}
}  // namespace

double Backend::WorkSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Backend& CurrentBackend() {
  if (!Current()) throw std::logic_error("no backend installed");
  return *Current();
}

void InstallBackend(std::unique_ptr<Backend> backend) {
  // The old backend is destroyed here, so a reference got earlier from CurrentBackend must not be
  // used afterwards.
  Current() = std::move(backend);
}

bool HasBackend() {
  return Current() != nullptr;
}

namespace {
void (*closeAction)() = nullptr;
const StateReset closeActionReset([] { closeAction = nullptr; });
}  // namespace

void SetWindowCloseAction(void (*action)()) {
  closeAction = action;
}

void WindowClosed() {
  // With no action set, closing does nothing.
  if (closeAction) closeAction();
}
