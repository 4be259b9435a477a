// Bytes of an open file mapped into memory, read where they lie without a
// copy. A file can become shorter while it is mapped; reading a page past its
// new end would end the process (SIGBUS). So the bytes are read within
// ReadGuarded: there such a page reads as zeros instead, and the read tells
// that the file changed under it. A mapping kept for long is guarded for its
// whole life instead (GuardForLife).
#pragma once

#include <cstdint>
#include <functional>

// How a mapping may be used: read only, or also written, each page written
// becoming a copy of the process's own (the file never changes).
enum class MapAccess { Read, CopyOnWrite };

class MappedBytes {
 public:
  MappedBytes() = default;
  // Maps length bytes of the open file fd from offset on (any offset; the
  // mapping starts at the page that holds it). Empty() when that failed.
  MappedBytes(int fd, int64_t offset, int64_t length, MapAccess access = MapAccess::Read);
  ~MappedBytes();
  MappedBytes(MappedBytes&& other) noexcept;
  MappedBytes& operator=(MappedBytes&& other) noexcept;
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;

  bool Empty() const { return data_ == nullptr; }
  // The first mapped byte of the file is the byte at Offset().
  const char* Data() const { return data_; }
  // The same bytes to write, in a CopyOnWrite mapping; null in another.
  char* Writable() const { return access_ == MapAccess::CopyOnWrite ? data_ : nullptr; }
  int64_t Offset() const { return offset_; }
  int64_t Length() const { return length_; }

  // Reads the file's pages into the mapping at once; false, errno set, when
  // one could not be read (or lies past the file's end now).
  bool Populate() const;
  // From now on until the mapping ends, a page of it that lies past the
  // file's end reads (and is written) as zeros on every thread, as within
  // ReadGuarded: a mapping that the process keeps for long then never ends
  // it when the file becomes shorter. False when no more mappings can be
  // guarded so; few are.
  bool GuardForLife();

 private:
  void Release();

  char* base_ = nullptr;  // the mapping, from the page that holds offset_
  size_t mapped_ = 0;
  char* data_ = nullptr;
  MapAccess access_ = MapAccess::Read;
  bool guarded_ = false;  // by GuardForLife
  int64_t offset_ = 0;
  int64_t length_ = 0;
};

// Runs read, which reads bytes of the mapping; false when a page of them
// lay past the file's end (the file became shorter), and read went on with
// zeros in its place. One guarded read at a time in a thread.
bool ReadGuarded(const MappedBytes& bytes, const std::function<void()>& read);
