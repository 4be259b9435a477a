// Stroke strings: parsed and run twice against the pen (the state carries
// over). The pen stays within its limits and every pixel is a colour number.
#include <algorithm>
#include <cstdlib>

#include "Canvas.h"
#include "FuzzTree.h"
#include "Strokes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  const std::string text = InputText(data, size);
  ResetCanvas();
  ThePen() = PenState{};
  DrawStrokes(text);
  ExecuteStrokes(ParseStrokes(text), ThePen());
  const PenState& pen = ThePen();
  Require(std::abs(int64_t{pen.x256}) <= (int64_t{1} << 30) &&
              std::abs(int64_t{pen.y256}) <= (int64_t{1} << 30),
          "the pen stays within its limits");
  const auto& pixels = TheCanvas().pixels;
  Require(std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p < 16; }),
          "every pixel is a colour number");
  return 0;
}
