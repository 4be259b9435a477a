// Bytes of an open file mapped into memory, read where they lie without a
// copy. A file can become shorter while it is mapped; reading a page past its
// new end would end the process (SIGBUS). So the bytes are read within
// ReadGuarded: there such a page reads as zeros instead, and the read tells
// that the file changed under it.
#pragma once

#include <cstdint>
#include <functional>

class MappedBytes {
 public:
  MappedBytes() = default;
  // Maps length bytes of the open file fd from offset on (any offset; the
  // mapping starts at the page that holds it). Empty() when that failed.
  MappedBytes(int fd, int64_t offset, int64_t length);
  ~MappedBytes();
  MappedBytes(MappedBytes&& other) noexcept;
  MappedBytes& operator=(MappedBytes&& other) noexcept;
  MappedBytes(const MappedBytes&) = delete;
  MappedBytes& operator=(const MappedBytes&) = delete;

  bool Empty() const { return data_ == nullptr; }
  // The first mapped byte of the file is the byte at Offset().
  const char* Data() const { return data_; }
  int64_t Offset() const { return offset_; }
  int64_t Length() const { return length_; }

 private:
  void Release();

  char* base_ = nullptr;  // the mapping, from the page that holds offset_
  size_t mapped_ = 0;
  const char* data_ = nullptr;
  int64_t offset_ = 0;
  int64_t length_ = 0;
};

// Runs read, which reads bytes of the mapping; false when a page of them
// lay past the file's end (the file became shorter), and read went on with
// zeros in its place. One guarded read at a time in a thread.
bool ReadGuarded(const MappedBytes& bytes, const std::function<void()>& read);
