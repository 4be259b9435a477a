/* The floor of a restart: a C program that opens one file, reads it and
   exits. */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  char buffer[4096];
  int fd;
  if (argc < 2) return 2;
  fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
  close(fd);
  return 0;
}
