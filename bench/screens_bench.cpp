// Screen dumps, text drawing and the theme load, each beside a baseline:
// - SaveScreen + RestoreScreen against writing and reading the same four files
//   of 38407 bytes with plain stdio calls;
// - DrawText of an 80-character line against running the same glyphs, parsed
//   before the timing, with DrawStrokes directly;
// - LoadTheme (thirteen scans of the theme file) against reading the file
//   thirteen times with plain stdio calls.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Process.h"
#include "Screens.h"
#include "Strokes.h"
#include "TemplateCopy.h"
#include "Text.h"
#include "Theme.h"

namespace {

namespace fs = std::filesystem;

// A copy of the built install tree in a temporary directory, with TARVO100
// naming it, and the fonts loaded.
struct BenchTree {
  std::string root;
  BenchTree() {
    char pattern[] = "/tmp/tarvo-bench-XXXXXX";
    root = std::string(mkdtemp(pattern)) + "/TARVO";
    CopyTemplate(root);
    SetEnv("TARVO100", root);
    LoadFonts();
    LoadTheme();
  }
  ~BenchTree() {
    std::error_code ignored;
    fs::remove_all(fs::path(root).parent_path(), ignored);
  }
};

BenchTree& Tree() {
  static BenchTree tree;
  // Benchmarks of other files in the run name trees of their own.
  SetEnv("TARVO100", tree.root);
  return tree;
}

void DrawPicture() {
  auto& px = TheCanvas().pixels;
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7 + i / 640) % 16);
}

void BM_SaveAndRestoreScreen(benchmark::State& state) {
  Tree();
  DrawPicture();
  for (auto _ : state) {
    SaveScreen("BENCH");
    RestoreScreen("BENCH");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * 4 * 38407);
}
BENCHMARK(BM_SaveAndRestoreScreen);

void BM_PlainFileWriteAndRead(benchmark::State& state) {
  const std::string dir = Tree().root + "/DATA/TEMP/";
  const char* const names[] = {"PLAIN.BLU", "PLAIN.GRN", "PLAIN.RED", "PLAIN.INT"};
  std::vector<char> data(38407, 'x');
  std::vector<char> back(38407);
  for (auto _ : state) {
    for (const char* name : names) {
      FILE* out = std::fopen((dir + name).c_str(), "wb");
      std::fwrite(data.data(), 1, data.size(), out);
      std::fclose(out);
    }
    for (const char* name : names) {
      FILE* in = std::fopen((dir + name).c_str(), "rb");
      benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), in));
      std::fclose(in);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * 4 * 38407);
}
BENCHMARK(BM_PlainFileWriteAndRead);

std::string EightyColumns() {
  std::string line =
      "The quick brown fox jumps over the lazy dog. PACK MY BOX WITH FIVE DOZEN JUGS!";
  line.resize(80, '#');
  return line;
}

void BM_DrawText80(benchmark::State& state) {
  Tree();
  const Font font = static_cast<Font>(state.range(0));
  const std::string line = EightyColumns();
  for (auto _ : state) {
    ThePen() = PenState{};
    DrawText(line, 0, 100, 0, font);
  }
}
BENCHMARK(BM_DrawText80)->Arg(1)->Arg(2)->Arg(3);

void BM_BaselineDrawParsedGlyphs(benchmark::State& state) {
  Tree();
  const int font = static_cast<int>(state.range(0));
  std::vector<ParsedStrokes> glyphs;
  for (char c : EightyColumns())
    glyphs.push_back(ParseStrokes(GlyphStrings[font][static_cast<unsigned char>(c)]));
  for (auto _ : state) {
    ThePen() = PenState{};
    MovePen(0, 111);
    for (const ParsedStrokes& glyph : glyphs) DrawStrokes(glyph);
  }
}
BENCHMARK(BM_BaselineDrawParsedGlyphs)->Arg(1)->Arg(2)->Arg(3);

void BM_LoadTheme(benchmark::State& state) {
  Tree();
  for (auto _ : state) LoadTheme();
  benchmark::DoNotOptimize(ThemeColors);
}
BENCHMARK(BM_LoadTheme);

void BM_ReadThemeFileThirteenTimes(benchmark::State& state) {
  const std::string path = Tree().root + "/DATA/THEMES/Default.THM";
  char buffer[4096];
  for (auto _ : state) {
    for (int i = 0; i < 13; ++i) {
      FILE* in = std::fopen(path.c_str(), "rb");
      benchmark::DoNotOptimize(std::fread(buffer, 1, sizeof buffer, in));
      std::fclose(in);
    }
  }
}
BENCHMARK(BM_ReadThemeFileThirteenTimes);

}  // namespace
