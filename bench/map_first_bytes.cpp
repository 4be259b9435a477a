// The floor for a viewer's first page: a program that maps the file named on
// its command line and reads its first 64 KB (summing them, so that every
// page is touched), then ends.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) return 1;
  const size_t length = static_cast<size_t>(st.st_size);
  void* map = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) return 1;
  const auto* bytes = static_cast<const unsigned char*>(map);
  unsigned sum = 0;
  for (size_t i = 0; i < std::min<size_t>(length, 64 << 10); ++i) sum += bytes[i];
  munmap(map, length);
  close(fd);
  return sum == 1 ? 3 : 0;  // the sum is used, so the reads stay
}
