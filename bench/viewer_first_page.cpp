// The text viewer's start as a program of its own, for the whole-process
// benchmarks: with the install tree named by TARVO100, it loads the fonts and
// the theme, draws the viewer's screen headless and shows the first page of
// the file named first on the command line, as the viewer does when it
// opens. With "end" second it then indexes the whole file and shows the last
// page, as End does; with "load" second it indexes the whole file before the
// first page is shown (LoadTextFile). Exit code 0 when the file was shown.
#include <cstring>
#include <memory>
#include <string>

#include "Backend.h"
#include "Headless.h"
#include "Text.h"
#include "TextView.h"
#include "Theme.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  InstallBackend(std::make_unique<HeadlessBackend>());
  LoadFonts();
  LoadTheme();
  TextViewLayout layout = LayoutTextViewer();
  const bool load = argc > 2 && std::strcmp(argv[2], "load") == 0;
  if (!(load ? LoadTextFile(argv[1]) : OpenTextFile(argv[1]))) return 1;
  layout.window.caption.Set(std::string("Textviewer - ") + argv[1]);
  DrawWindow(layout.window);
  DrawButton(layout.open);
  DrawButton(layout.pageUp);
  DrawButton(layout.pageDown);
  DrawButton(layout.close);
  DrawTextBox(layout.textArea, "");
  DrawTextPage(1);
  if (argc > 2 && std::strcmp(argv[2], "end") == 0) {
    while (IndexTextFile()) {
    }
    DrawTextPage(std::max<int64_t>(TextLineCount() - (TextRows - 1), 1));
  }
  ReleaseTextLines();
  return 0;
}
