/* A test child for the benchmarks' memory figures: allocates the number of
   megabytes named on its command line, writes to every page of them, and
   ends. */
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const size_t bytes = (size_t)(argc > 1 ? atoi(argv[1]) : 0) << 20;
  char* memory = bytes ? malloc(bytes) : NULL;
  if (bytes && !memory) return 1;
  if (memory) memset(memory, 1, bytes);
  return memory && memory[bytes / 2] != 1;
}
