// bifgen: turns an icon source grid into a .BIF file at build time.
//   bifgen <icon.txt> <out.BIF>
#include <cstdio>
#include <exception>

#include "IconFile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bifgen <icon.txt> <out.BIF>\n");
    return 1;
  }
  try {
    icongen::WriteBif(argv[2], icongen::ReadGrid(argv[1]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bifgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
