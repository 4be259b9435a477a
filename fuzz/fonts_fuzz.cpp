// Font files: the input replaces one of the three fonts (chosen by its length);
// loading either succeeds and text draws in every font, or it ends the process
// with the font error's exit code 1.
#include "Exit.h"
#include "FuzzTree.h"
#include "Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  static const char* const fonts[] = {"HEADING.FNT", "NORMAL.FNT", "SYSTEM.FNT"};
  const std::string font = std::string("DATA/FONTS/") + fonts[size % 3];
  WriteTreeFile(font, InputText(data, size));
  try {
    LoadFonts();
  } catch (const ProcessExit& exit) {
    Require(exit.code == 1, "a bad font ends with exit code 1");
  }
  for (Font f : {Font::Heading, Font::Normal, Font::System}) {
    const std::string sample = "The quick brown fox, 0123 ~{|} K\x84ytt\x94 \xC9\xCD\xBB\xB0\xFF";
    DrawText(sample, 10, 100 * FontIndex(f), 15, f);
    TextWidth(sample, f);
  }
  return 0;
}
