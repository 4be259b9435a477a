// gallery: draws the widget toolkit's review screens (every widget state, the
// four message boxes and the input box with and without icon, every icon of
// the install tree) and writes each as a 640x480 palette PNG.
//
//   gallery [install directory] [output directory]
//
// The install directory defaults to TARVO100, the output directory to the
// current one; the files are gallery-widgets.png, gallery-dialogs.png and
// gallery-icons.png. The screens use the install tree's fonts and theme.
// Exit code 0 when all were written, 1 when the fonts could not be loaded or a
// file not written.
#include "Gallery.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include "Exit.h"
#include "Png.h"
#include "Screen.h"
#include "Startup.h"
#include "Text.h"
#include "Theme.h"

int main(int argc, char** argv) {
  if (argc > 3 ||
      (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
    std::cout << "usage: gallery [install directory] [output directory]\n"
                 "Writes gallery-widgets.png, gallery-dialogs.png and gallery-icons.png.\n";
    return argc > 3 ? 1 : 0;
  }
  if (argc > 1) setenv("TARVO100", argv[1], 1);
  const std::string outDir = argc > 2 ? std::string(argv[2]) + "/" : "";
  if (InstallPath().empty()) {
    std::cerr << "gallery: name the install directory or set TARVO100\n";
    return 1;
  }
  try {
    LoadFonts();
  } catch (const ProcessExit& exit) {
    std::cerr << "gallery: cannot load the fonts of " << InstallPath() << '\n';
    return 1;
  }
  LoadTheme();
  int failures = 0;
  for (const std::string& name : GalleryScreenNames()) {
    DrawGalleryScreen(name);
    std::string file = outDir + "gallery-";
    file += name + ".png";
    if (WriteCanvasPng(file)) {
      std::cout << file << '\n';
    } else {
      std::cerr << "gallery: cannot write " << file << '\n';
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
