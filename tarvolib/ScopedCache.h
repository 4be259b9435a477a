// A cache that keeps what it reads only while a batch of it is open: for work
// that reads the same files many times in a row (drawing every desktop link),
// without ever serving a stale copy to later work.
#pragma once

#include <map>
#include <string>

// Values by key. Outside a batch every Get reads afresh; inside, the first Get
// of a key reads it and later ones return what was read. Batches nest; the end
// of the outermost one forgets everything.
template <typename Value>
class ScopedCache {
 public:
  // The value of key: read(key) outside a batch (kept in unkept) or at its
  // first Get in a batch, else the value kept.
  template <typename Read>
  const Value& Get(const std::string& key, Value& unkept, Read read) {
    if (depth_ == 0) return unkept = read(key);
    auto kept = kept_.find(key);
    if (kept == kept_.end()) kept = kept_.emplace(key, read(key)).first;
    return kept->second;
  }
  void Open() { ++depth_; }
  void Close() {
    if (--depth_ == 0) kept_.clear();
  }
  // Forgets what was read, as when a file was written; open batches stay.
  void Forget() { kept_.clear(); }
  // As a fresh process: no batch open, nothing kept.
  void Reset() {
    depth_ = 0;
    kept_.clear();
  }

 private:
  int depth_ = 0;
  std::map<std::string, Value> kept_;
};

// A batch of the cache that Kind names, open for the object's lifetime. Each
// cache's file defines the constructor and the destructor (its Open and
// Close).
template <typename Kind>
class CacheBatch {
 public:
  CacheBatch();
  ~CacheBatch();
  CacheBatch(const CacheBatch&) = delete;
  CacheBatch& operator=(const CacheBatch&) = delete;
};
