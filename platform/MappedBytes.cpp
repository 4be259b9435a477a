#include "MappedBytes.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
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

// The mappings guarded for their whole life, on every thread: a few slots,
// each free while its start is null. A slot is filled end first and emptied
// start first, so that the handler never sees a start without its end.
struct LastingGuard {
  std::atomic<const char*> from{nullptr}, to{nullptr};
  std::atomic<int> protection{PROT_READ};
};
std::array<LastingGuard, 8>& LastingGuards() {
  static std::array<LastingGuard, 8> guards;
  return guards;
}

// The protection a page past the file's end gets in place of the file's, for
// a fault at at: that of the guard that holds it, or -1 when none does.
int GuardedProtection(const char* at) {
  const Guarded& guarded = ThisThreadsGuard();
  if (guarded.from != nullptr && at >= guarded.from && at < guarded.to) return PROT_READ;
  for (const LastingGuard& guard : LastingGuards()) {
    const char* const from = guard.from.load();
    if (from != nullptr && at >= from && at < guard.to.load()) return guard.protection.load();
  }
  return -1;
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
  const auto* at = static_cast<const char*>(info->si_addr);
  if (const int protection = GuardedProtection(at); protection >= 0) {
    char* page = const_cast<char*>(at) - (reinterpret_cast<uintptr_t>(at) & (PageSize() - 1));
    if (mmap(page, PageSize(), protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
        MAP_FAILED) {
      ThisThreadsGuard().fault = 1;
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

MappedBytes::MappedBytes(int fd, int64_t offset, int64_t length, MapAccess access) {
  if (fd < 0 || offset < 0 || length <= 0) return;
  const auto start = static_cast<uint64_t>(offset) & ~static_cast<uint64_t>(PageSize() - 1);
  const size_t lead = static_cast<size_t>(static_cast<uint64_t>(offset) - start);
  const size_t size = lead + static_cast<size_t>(length);
  const int protection = access == MapAccess::CopyOnWrite ? PROT_READ | PROT_WRITE : PROT_READ;
  void* map = mmap(nullptr, size, protection, MAP_PRIVATE, fd, static_cast<off_t>(start));
  if (map == MAP_FAILED) return;
  base_ = static_cast<char*>(map);
  mapped_ = size;
  data_ = base_ + lead;
  offset_ = offset;
  length_ = length;
  access_ = access;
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
    std::swap(access_, other.access_);
    std::swap(guarded_, other.guarded_);
  }
  return *this;
}

void MappedBytes::Release() {
  if (guarded_) {
    for (LastingGuard& guard : LastingGuards()) {
      if (guard.from.load() != base_) continue;
      guard.from.store(nullptr);
      guard.to.store(nullptr);
    }
  }
  if (base_) munmap(base_, mapped_);
  base_ = nullptr;
  mapped_ = 0;
  data_ = nullptr;
  offset_ = length_ = 0;
  access_ = MapAccess::Read;
  guarded_ = false;
}

bool MappedBytes::Populate() const {
  if (base_ == nullptr) return true;
  if (madvise(base_, mapped_, MADV_POPULATE_READ) == 0) return true;
  // Kernels before 5.14 do not know the advice: the pages are read one by
  // one, a page past the file's end found as ReadGuarded finds it.
  if (errno != EINVAL) return false;
  const bool whole = ReadGuarded(*this, [this] {
    // A byte of each page, the first one's from the first mapped byte.
    for (const char* at = data_; at < data_ + length_;
         at = base_ + (static_cast<size_t>(at - base_) / PageSize() + 1) * PageSize()) {
      static_cast<void>(*static_cast<volatile const char*>(at));
    }
  });
  if (!whole) errno = EIO;
  return whole;
}

bool MappedBytes::GuardForLife() {
  if (base_ == nullptr || guarded_) return base_ != nullptr;
  GuardBusErrors();
  for (LastingGuard& guard : LastingGuards()) {
    if (guard.to.load() != nullptr) continue;
    const char* none = nullptr;
    if (!guard.to.compare_exchange_strong(none, base_ + mapped_)) continue;
    guard.protection.store(access_ == MapAccess::CopyOnWrite ? PROT_READ | PROT_WRITE : PROT_READ);
    guard.from.store(base_);
    guarded_ = true;
    return true;
  }
  return false;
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
