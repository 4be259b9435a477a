// Screen dumps: the input, cut into four quarters, is the four plane files of
// one dump; restoring it leaves every pixel a colour number.
#include <algorithm>

#include "Canvas.h"
#include "Exit.h"
#include "FuzzTree.h"
#include "Screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  const std::string text = InputText(data, size);
  const size_t quarter = text.size() / 4;
  const char* const planes[] = {"BLU", "GRN", "RED", "INT"};
  for (size_t i = 0; i < 4; ++i) {
    const size_t length = i == 3 ? std::string::npos : quarter;
    WriteTreeFile(std::string("DATA/TEMP/FUZZ.") + planes[i], text.substr(i * quarter, length));
  }
  ResetCanvas();
  try {
    RestoreScreen("FUZZ");
  } catch (const ProcessExit&) {
  }
  const auto& pixels = TheCanvas().pixels;
  Require(std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p < 16; }),
          "every pixel is a colour number");
  return 0;
}
