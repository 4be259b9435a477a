// The floor for a viewer's first page: a program that maps the file named on
// its command line and reads its first 64 KB (summing them, so that every
// page is touched), then ends. With "all" second it is the floor for the
// viewer's End instead: it maps the whole file and counts its line ends with
// memchr.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const bool all = argc > 2 && std::strcmp(argv[2], "all") == 0;
  const int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) return 1;
  const size_t length = static_cast<size_t>(st.st_size);
  void* map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) return 1;
  const auto* bytes = static_cast<const unsigned char*>(map);
  size_t sum = 0;
  if (all) {
    const auto* end = bytes + length;
    for (const auto* p = bytes; (p = static_cast<const unsigned char*>(
                                     std::memchr(p, '\n', static_cast<size_t>(end - p))));
         ++p) {
      ++sum;
    }
  } else {
    for (size_t i = 0; i < std::min<size_t>(length, 64 << 10); ++i) sum += bytes[i];
  }
  munmap(map, length);
  close(fd);
  return sum == 1 ? 3 : 0;  // the sum is used, so the reads stay
}
