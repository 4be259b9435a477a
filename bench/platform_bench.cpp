// The canvas operations against the plain memory operations they amount to.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Canvas.h"
#include "Strokes.h"

namespace {

// The corners are inclusive, so 0..639 by 0..479 covers 640 x 480 pixels. Masking the counter with
// 15 steps the colour through 0 to 15 and round again, so successive fills differ.
void BM_FillBoxWholeScreen(benchmark::State& state) {
  ResetCanvas();
  int colour = 0;
  for (auto _ : state) {
    FillBox(0, 0, 639, 479, colour++ & 15);
    benchmark::DoNotOptimize(TheCanvas().pixels.data());
  }
}
BENCHMARK(BM_FillBoxWholeScreen);

// The buffer holds one byte per pixel and takes the same colour sequence as the box fill, so the
// two loops differ only in how the bytes are set.
void BM_BaselineMemsetWholeScreen(benchmark::State& state) {
  std::vector<uint8_t> pixels(ScreenPixels);
  int colour = 0;
  for (auto _ : state) {
    std::memset(pixels.data(), colour++ & 15, pixels.size());
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_BaselineMemsetWholeScreen);

void BM_FloodFillWholeScreen(benchmark::State& state) {
  ResetCanvas();
  int colour = 1;
  for (auto _ : state) {
    FloodFill(320, 240, colour, colour);
    // Steps through 1 to 15 and never gives 0: 14 becomes 15, and 15 becomes 1. Each fill
    // therefore asks for a colour other than the one just painted.
    colour = colour % 15 + 1;
  }
}
BENCHMARK(BM_FloodFillWholeScreen);

void BM_CaptureAndPasteStrip(benchmark::State& state) {
  ResetCanvas();
  for (auto _ : state) {
    ImageBuffer strip = CaptureRect(6, 100, 632, 114);  // 627 x 15
    // The strip goes back one row lower, onto rows 101 to 115, so it overlaps the rows it was
    // taken from.
    PasteRect(6, 101, strip);
  }
}
BENCHMARK(BM_CaptureAndPasteStrip);

void BM_BaselineMemcpyStrip(benchmark::State& state) {
  constexpr size_t Width = 627;
  std::vector<uint8_t> screen(ScreenPixels), strip(Width * 15);
  for (auto _ : state) {
    for (size_t row = 0; row < 15; ++row) {
      std::memcpy(&strip[row * Width], &screen[(100 + row) * ScreenWidth + 6], Width);
    }
    // A second loop is needed because source and target share rows 101 to 114: copying row 100
    // straight to 101 would overwrite row 101 before it was read.
    for (size_t row = 0; row < 15; ++row) {
      std::memcpy(&screen[(101 + row) * ScreenWidth + 6], &strip[row * Width], Width);
    }
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(BM_BaselineMemcpyStrip);

std::string ThousandCommands() {
  const std::string steps = "R3D2BM+2,-1E1L2U1F1NH1G1BR4";  // ten commands
  std::string s = "C15";
  // Room for the colour command and 100 copies of the 27-character steps, 2703 characters, so the
  // appends do not reallocate.
  s.reserve(3 + 100 * steps.size());
  for (int i = 0; i < 100; ++i) s.append(steps);
  return s;
}

void BM_StrokeString1000Commands(benchmark::State& state) {
  ResetCanvas();
  const std::string strokes = ThousandCommands();
  for (auto _ : state) {
    // The steps are relative, so the pen is put back for each pass to start from the same point.
    MovePen(20, 200);
    DrawStrokes(strokes);
  }
}
BENCHMARK(BM_StrokeString1000Commands);

void BM_BaselineParsedStrokes1000Commands(benchmark::State& state) {
  ResetCanvas();
  // Parsed once before the loop, so that only the execution is timed.
  const ParsedStrokes parsed = ParseStrokes(ThousandCommands());
  for (auto _ : state) {
    MovePen(20, 200);
    ExecuteStrokes(parsed, ThePen());
  }
}
BENCHMARK(BM_BaselineParsedStrokes1000Commands);

// A glyph of a hundred moves of 637,436 pixels each (scale 255), across the
// screen and off it, beside a glyph of a hundred moves that fit the screen:
// lines are stepped only where they are visible, so the two cost alike.
void BM_GlyphOfHugeMoves(benchmark::State& state) {
  ResetCanvas();
  std::string glyph = "S255";
  // Scale 255 counts in quarters: 9999 * 255 / 4 gives the 637,436 pixels. Each left move undoes
  // the right move before it.
  for (int i = 0; i < 50; ++i) glyph += "R9999L9999";
  for (auto _ : state) {
    MovePen(320, 240);
    DrawStrokes(glyph);
  }
}
BENCHMARK(BM_GlyphOfHugeMoves)->Unit(benchmark::kMicrosecond);

void BM_BaselineGlyphOfScreenWideMoves(benchmark::State& state) {
  ResetCanvas();
  std::string glyph = "S4";  // moves as written
  // From x = 320, 319 to the right ends on the last column, 639, and the left move returns to 320.
  for (int i = 0; i < 50; ++i) glyph += "R319L319";
  for (auto _ : state) {
    MovePen(320, 240);
    DrawStrokes(glyph);
  }
}
BENCHMARK(BM_BaselineGlyphOfScreenWideMoves)->Unit(benchmark::kMicrosecond);

void BM_ReadAndWriteAllPlanes(benchmark::State& state) {
  ResetCanvas();
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) {
      std::vector<uint8_t> plane = ReadPlane(k);
      WritePlane(k, plane.data(), plane.size());
    }
  }
}
BENCHMARK(BM_ReadAndWriteAllPlanes)->Unit(benchmark::kMicrosecond);

void BM_BaselineMemcpyAllPlanes(benchmark::State& state) {
  std::vector<uint8_t> screen(ScreenPixels), planes(size_t{4} * PlaneBytes);
  for (auto _ : state) {
    std::memcpy(planes.data(), screen.data(), planes.size() / 2);
    std::memcpy(screen.data(), planes.data(), planes.size() / 2);
    // The second copy puts back the bytes the first one took, so without this the compiler could
    // drop both.
    benchmark::DoNotOptimize(screen.data());
  }
}
BENCHMARK(BM_BaselineMemcpyAllPlanes)->Unit(benchmark::kMicrosecond);

}  // namespace
