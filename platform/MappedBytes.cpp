#include "MappedBytes.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

namespace {

size_t PageSize() {
  static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

// The mapping being read under guard in a thread, and whether a page of it
// was found past the file's end.
struct Guarded {
  const char* from = nullptr;
  const char* to = nullptr;
  volatile sig_atomic_t fault = 0;
};
Guarded& ThisThreadsGuard() {
  thread_local Guarded guarded;
  return guarded;
}

// The bus error action there was before the guard's.
struct sigaction& PreviousBusAction() {
  static struct sigaction previous;
  return previous;
}

// A bus error inside the guarded mapping: the page is replaced by one of
// zeros, and the faulting read, which the system repeats, reads it. Any other
// bus error goes to the handler that was there before, or ends the process
// as without this one.
void OnBusError(int signal, siginfo_t* info, void* context) {
  Guarded& guarded = ThisThreadsGuard();
  const auto* at = static_cast<const char*>(info->si_addr);
  if (guarded.from != nullptr && at >= guarded.from && at < guarded.to) {
    char* page = const_cast<char*>(at) - (reinterpret_cast<uintptr_t>(at) & (PageSize() - 1));
    if (mmap(page, PageSize(), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      guarded.fault = 1;
      return;
    }
  }
  const struct sigaction& previous = PreviousBusAction();
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
  } else {
    // The fault repeats on return, now with the default action.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGBUS, &fallback, nullptr);
  }
}

void GuardBusErrors() {
  static std::once_flag once;
  std::call_once(once, [] {
    PageSize();
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &PreviousBusAction());
  });
}

}  // namespace

MappedBytes::MappedBytes(int fd, int64_t offset, int64_t length) {
  if (fd < 0 || offset < 0 || length <= 0) return;
  const auto start = static_cast<uint64_t>(offset) & ~static_cast<uint64_t>(PageSize() - 1);
  const size_t lead = static_cast<size_t>(static_cast<uint64_t>(offset) - start);
  const size_t size = lead + static_cast<size_t>(length);
  void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, static_cast<off_t>(start));
  if (map == MAP_FAILED) return;
  base_ = static_cast<char*>(map);
  mapped_ = size;
  data_ = base_ + lead;
  offset_ = offset;
  length_ = length;
}

MappedBytes::~MappedBytes() {
  Release();
}

MappedBytes::MappedBytes(MappedBytes&& other) noexcept {
  *this = std::move(other);
}

MappedBytes& MappedBytes::operator=(MappedBytes&& other) noexcept {
  if (this != &other) {
    Release();
    std::swap(base_, other.base_);
    std::swap(mapped_, other.mapped_);
    std::swap(data_, other.data_);
    std::swap(offset_, other.offset_);
    std::swap(length_, other.length_);
  }
  return *this;
}

void MappedBytes::Release() {
  if (base_) munmap(base_, mapped_);
  base_ = nullptr;
  mapped_ = 0;
  data_ = nullptr;
  offset_ = length_ = 0;
}

bool ReadGuarded(const MappedBytes& bytes, const std::function<void()>& read) {
  GuardBusErrors();
  Guarded& guarded = ThisThreadsGuard();
  guarded.fault = 0;
  guarded.from = bytes.Data();
  guarded.to = bytes.Data() + bytes.Length();
  read();
  guarded.from = guarded.to = nullptr;
  return guarded.fault == 0;
}
