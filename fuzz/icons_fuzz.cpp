// Icon files: drawn on the screen, across its edges and off it; every pixel
// stays a colour number.
#include <algorithm>

#include "Canvas.h"
#include "Exit.h"
#include "FuzzTree.h"
#include "Images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  WriteTreeFile("DATA/IMAGES/FUZZ.BIF", InputText(data, size));
  ResetCanvas();
  const int places[][2] = {{300, 200}, {-10, -10}, {620, 470}, {-40, 100}};
  for (const auto& place : places) {
    ImageRecord image;
    SetRect(image, place[0], place[1], 0, 0);
    image.name = "FUZZ";
    try {
      DrawImage(image);
    } catch (const ProcessExit&) {
    }
  }
  const auto& pixels = TheCanvas().pixels;
  Require(std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p < 16; }),
          "every pixel is a colour number");
  return 0;
}
