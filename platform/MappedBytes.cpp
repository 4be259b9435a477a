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

// The mapping being read under guard in this thread, and whether a page of
// it was found past the file's end.
thread_local const char* guardedFrom = nullptr;
thread_local const char* guardedTo = nullptr;
thread_local volatile sig_atomic_t guardedFault = 0;

struct sigaction previousBusAction;

// A bus error inside the guarded mapping: the page is replaced by one of
// zeros, and the faulting read, which the system repeats, reads it. Any other
// bus error goes to the handler that was there before, or ends the process
// as without this one.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto* at = static_cast<const char*>(info->si_addr);
  if (guardedFrom != nullptr && at >= guardedFrom && at < guardedTo) {
    const auto page = reinterpret_cast<uintptr_t>(at) & ~(PageSize() - 1);
    if (mmap(reinterpret_cast<void*>(page), PageSize(), PROT_READ,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      guardedFault = 1;
      return;
    }
  }
  if ((previousBusAction.sa_flags & SA_SIGINFO) != 0 && previousBusAction.sa_sigaction) {
    previousBusAction.sa_sigaction(signal, info, context);
  } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
    previousBusAction.sa_handler(signal);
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
    sigaction(SIGBUS, &action, &previousBusAction);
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

void MappedBytes::WillNeed(int64_t offset, int64_t length) const {
  if (!base_ || length <= 0) return;
  const int64_t from = std::max(offset, offset_) - offset_;
  const int64_t to = std::min(offset + length, offset_ + length_) - offset_;
  if (to <= from) return;
  const auto first = reinterpret_cast<uintptr_t>(data_ + from) & ~(PageSize() - 1);
  madvise(reinterpret_cast<void*>(first),
          static_cast<size_t>(reinterpret_cast<uintptr_t>(data_ + to) - first), MADV_WILLNEED);
}

bool ReadGuarded(const MappedBytes& bytes, const std::function<void()>& read) {
  GuardBusErrors();
  guardedFault = 0;
  guardedFrom = bytes.Data();
  guardedTo = bytes.Data() + bytes.Length();
  read();
  guardedFrom = guardedTo = nullptr;
  return guardedFault == 0;
}
