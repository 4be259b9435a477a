// The desktop's costs, each beside its floor:
// - DrawLinks of 50 links, icons and settings taken from their files, against
//   drawing the same icons and captions from memory;
// - LoadLinks plus SaveLinks of 1,000 and 10,000 links against reading and
//   replacing the same bytes as durably;
// - a restart of the shell (TARVO100.EXE without "/BOOT", with a saved desktop)
//   to its first picture: headless (to the end of an empty script) against
//   the same program printing its version and against a C program that
//   reads one file and exits (the floor), with 1,000, 10,000 and 32,767 links
//   against 10, and
//   in a window under an X server
//   of its own against two bare SDL2 programs that open a window of the same
//   size and present once: with a renderer and a streaming texture (the usual
//   way), and with the window surface (the floor). The window runs are
//   skipped without Xvfb.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Backend.h"
#include "Canvas.h"
#include "DesktopRules.h"
#include "Dos.h"
#include "Groups.h"
#include "Headless.h"
#include "LinkFields.h"
#include "LinkPage.h"
#include "Links.h"
#include "Paths.h"
#include "Process.h"
#include "Processes.h"
#include "Screens.h"
#include "Startup.h"
#include "TemplateCopy.h"
#include "Text.h"
#include "Theme.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A copy of the template with a run marker, as a restarted shell finds it.
struct Tree {
  fs::path root;
  Tree() {
    root = fs::temp_directory_path() / ("tarvo-desktop-bench-" + std::to_string(ProcessId()));
    fs::remove_all(root);
    CopyTemplate(root);
    std::ofstream(root / "DATA/TEMP/RUNSTAT.TMP") << "1\r\n";
    SetEnv("TARVO100", root.string());
    if (!HasBackend()) InstallBackend(std::make_unique<HeadlessBackend>());
    LoadFonts();
    LoadTheme();
  }
  ~Tree() { fs::remove_all(root); }
};

Tree& TheTree() {
  static Tree tree;
  // Benchmarks of other files in the run name trees of their own.
  SetEnv("TARVO100", tree.root.string());
  return tree;
}

std::vector<std::string> IconNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TheTree().root / "DATA/IMAGES")) {
    names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

LinkTable FiftyLinks() {
  const std::vector<std::string> icons = IconNames();
  LinkTable links;
  for (int i = 0; i < 50; ++i) {
    LinkRecord link{};
    SetField(link.Description, "Link number " + std::to_string(i));
    SetField(link.Program, "C:\\APPS\\PROGRAM" + std::to_string(i) + ".EXE");
    SetField(link.Path, "C:\\APPS");
    SetField(link.Parameters, "");
    SetField(link.Image, icons[static_cast<size_t>(i) % icons.size()]);
    link.X = static_cast<int16_t>(4 + (i % 5) * 126);
    link.Y = static_cast<int16_t>(34 + (i / 5) * 44);
    links.push_back(link);
  }
  return links;
}

// Icon files copied a moment ago are read again at every draw until their
// times have settled; the desktop's icons normally lie there for long.
void WaitUntilIconsSettle() {
  for (const std::string& name : IconNames()) {
    const std::string path = InstallPath() + "DATA\\IMAGES\\" + name + ".BIF";
    while (!StampFile(path)->settled) std::this_thread::sleep_for(100ms);
  }
}

void BM_DrawLinks50IconsFromFiles(benchmark::State& state) {
  TheTree();
  WaitUntilIconsSettle();
  LinkPage desk;
  desk.links = FiftyLinks();
  for (auto _ : state) {
    desk.Draw();
    benchmark::DoNotOptimize(TheCanvas().pixels.data());
  }
}
BENCHMARK(BM_DrawLinks50IconsFromFiles)->Unit(benchmark::kMicrosecond);

void BM_BaselineDraw50IconsFromMemory(benchmark::State& state) {
  TheTree();
  const LinkTable links = FiftyLinks();
  // The icons' pixels, read once.
  std::map<std::string, std::vector<int>> icons;
  for (const LinkRecord& link : links) {
    const std::string name = FieldText(link.Image);
    std::ifstream in(TheTree().root / "DATA/IMAGES" / (name + ".BIF"), std::ios::binary);
    std::vector<int16_t> fields(1024);
    in.seekg(9);
    in.read(reinterpret_cast<char*>(fields.data()), 2048);
    icons[name] = std::vector<int>(fields.begin(), fields.end());
  }
  for (auto _ : state) {
    for (const LinkRecord& link : links) {
      SetPixels(link.X, link.Y, 32, 32, icons[FieldText(link.Image)].data());
      DrawText(FieldText(link.Description), link.X + 38, link.Y + 4, ThemeColors.ClrDesktopText,
               Font::Heading);
      DrawText(ToLower(FieldText(link.Program)), link.X + 38, link.Y + 18,
               ThemeColors.ClrDesktopText, Font::Normal);
    }
    benchmark::DoNotOptimize(TheCanvas().pixels.data());
  }
}
BENCHMARK(BM_BaselineDraw50IconsFromMemory)->Unit(benchmark::kMicrosecond);

LinkTable ScatteredLinks(int count) {
  LinkTable links;
  for (int i = 0; i < count; ++i) {
    LinkRecord link{};
    SetField(link.Description, "Link " + std::to_string(i));
    SetField(link.Program, "PROGRAM.EXE");
    SetField(link.Path, "C:\\");
    SetField(link.Parameters, "");
    SetField(link.Image, "PROGRAM");
    link.X = static_cast<int16_t>((i * 7919) % 609);
    link.Y = static_cast<int16_t>(30 + (i * 104729) % 419);
    links.push_back(link);
  }
  return links;
}

void WriteLinks(int count) {
  fs::remove_all(TheTree().root / "DATA/GROUPS");
  LinkPage desk;
  desk.links = ScatteredLinks(count);
  desk.Save();
}

// A desktop of groups links, each group holding size links.
void WriteGroups(int groups, int size) {
  fs::remove_all(TheTree().root / "DATA/GROUPS");
  LinkPage desk;
  desk.links.clear();
  for (int i = 0; i < groups; ++i) {
    const std::optional<std::string> id = MakeGroup();
    if (!id) return;
    LinkTable links = ScatteredLinks(size);
    WritePage(*id, links);
    desk.links.push_back(GroupLink("Group " + std::to_string(i), *id,
                                   FreeLinkPlace(desk.links).value_or(NewLinkPlace)));
  }
  desk.Save();
}

// Drawing a page of many links scattered over the screen, most of them under
// later ones, in the file's order, against drawing 10.
void BM_DrawScatteredLinks(benchmark::State& state) {
  TheTree();
  LinkPage desk;
  desk.links = ScatteredLinks(static_cast<int>(state.range(0)));
  SortLinks(desk.links);
  for (auto _ : state) {
    desk.Draw();
    benchmark::DoNotOptimize(TheCanvas().pixels.data());
  }
}
BENCHMARK(BM_DrawScatteredLinks)->Arg(10)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

void BM_LoadAndSaveLinks(benchmark::State& state) {
  TheTree();
  WriteLinks(static_cast<int>(state.range(0)));
  LinkPage desk;
  for (auto _ : state) {
    desk.Load();
    desk.Save();
  }
  state.counters["links"] = static_cast<double>(desk.links.size());
}
BENCHMARK(BM_LoadAndSaveLinks)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same bytes read and replaced as durably as the link store does.
void BM_BaselineReadAndReplaceLinkBytes(benchmark::State& state) {
  TheTree();
  WriteLinks(static_cast<int>(state.range(0)));
  const std::string file = InstallPath() + Paths::LinkFile;
  for (auto _ : state) {
    std::optional<std::string> bytes = ReadFile(file);
    ReplaceFile(file, *bytes, Flush::ToDisk);
  }
}
BENCHMARK(BM_BaselineReadAndReplaceLinkBytes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Runs a program with extra environment variables, output discarded; returns
// its exit code.
int RunQuietly(const std::vector<std::string>& argv, const Environment& env) {
  return WaitProcess(SpawnQuietly(argv, env));
}

// The desktop picture a hand-off leaves for the restart.
void SaveDesktopPicture() {
  TheTree();
  LinkPage desk;
  desk.links = FiftyLinks();
  FillBox(0, 0, 639, 479, ThemeColors.ClrDesktop);
  desk.Draw();
  SaveScreen("DESKTOP");
  desk.links.resize(6);
  desk.Save();
}

const std::string Shell = std::string(TARVO_BIN_DIR) + "/TARVO100.EXE";

void TimeRuns(benchmark::State& state, const std::vector<std::string>& argv,
              const std::map<std::string, std::string>& env, int expectedCode) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int code = RunQuietly(argv, env);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (code != expectedCode) {
      state.SkipWithError(("exit code " + std::to_string(code)).c_str());
      return;
    }
  }
}

void BM_RestartHeadlessToScriptEnd(benchmark::State& state) {
  SaveDesktopPicture();
  const std::string script = (TheTree().root / "empty.script").string();
  std::ofstream(script) << "# nothing to do\n";
  TimeRuns(state, {Shell}, {{"TARVO_VIDEO", "headless"}, {"TARVO_SCRIPT", script}}, 3);
}
BENCHMARK(BM_RestartHeadlessToScriptEnd)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same restart with a desktop of 10 links (the baseline), or of 1,000,
// 10,000 or 32,767 (the most a link file holds) on places spread over the
// screen: the cost of many links against few.
void BM_RestartHeadlessWithLinks(benchmark::State& state) {
  SaveDesktopPicture();
  WriteLinks(static_cast<int>(state.range(0)));
  const std::string script = (TheTree().root / "empty.script").string();
  std::ofstream(script) << "# nothing to do\n";
  TimeRuns(state, {Shell}, {{"TARVO_VIDEO", "headless"}, {"TARVO_SCRIPT", script}}, 3);
}
BENCHMARK(BM_RestartHeadlessWithLinks)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same restart with a desktop of 10 groups of 1,000 links each (Arg 1000)
// beside one of 10 plain links (Arg 0): a group's links are read when the
// group is opened, so the restart should cost what the 10 links cost.
void BM_RestartHeadlessWithGroups(benchmark::State& state) {
  SaveDesktopPicture();
  if (state.range(0) == 0) {
    WriteLinks(10);
  } else {
    WriteGroups(10, static_cast<int>(state.range(0)));
  }
  const std::string script = (TheTree().root / "empty.script").string();
  std::ofstream(script) << "# nothing to do\n";
  TimeRuns(state, {Shell}, {{"TARVO_VIDEO", "headless"}, {"TARVO_SCRIPT", script}}, 3);
}
BENCHMARK(BM_RestartHeadlessWithGroups)
    ->Arg(0)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_BaselineShellPrintsItsVersion(benchmark::State& state) {
  TheTree();
  TimeRuns(state, {Shell, "/VER"}, {{"TARVO_VIDEO", "headless"}}, 0);
}
BENCHMARK(BM_BaselineShellPrintsItsVersion)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of any restart: a C program that opens, reads and closes the
// desktop's links and exits.
void BM_BaselineCProgramReadsOneFile(benchmark::State& state) {
  const std::string links = (TheTree().root / "DATA/CONFIG/DESKLINK.DAT").string();
  TimeRuns(state, {std::string(TARVO_BIN_DIR) + "/bare_read", links}, {}, 0);
}
BENCHMARK(BM_BaselineCProgramReadsOneFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// An X server of this process's own for the window runs.
XServer& TheXServer() {
  static XServer server("800x600x24");
  return server;
}

std::map<std::string, std::string> WindowEnvironment() {
  return {{"DISPLAY", TheXServer().display},
          {"TARVO_SCALE", "1"},
          {"SDL_AUDIODRIVER", "dummy"},
          {"LD_PRELOAD", std::string(TARVO_BIN_DIR) + "/present_probe.so"}};
}

void BM_RestartInWindowToFirstPicture(benchmark::State& state) {
  if (TheXServer().display.empty()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  SaveDesktopPicture();
  TimeRuns(state, {Shell}, WindowEnvironment(), 42);
}
BENCHMARK(BM_RestartInWindowToFirstPicture)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_BaselineBareSdlWindowToFirstPicture(benchmark::State& state) {
  if (TheXServer().display.empty()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  TimeRuns(state, {std::string(TARVO_BIN_DIR) + "/bare_sdl"}, WindowEnvironment(), 42);
}
BENCHMARK(BM_BaselineBareSdlWindowToFirstPicture)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_BaselineBareSurfaceWindowToFirstPicture(benchmark::State& state) {
  if (TheXServer().display.empty()) {
    state.SkipWithError("Xvfb is not installed or did not start");
    return;
  }
  TimeRuns(state, {std::string(TARVO_BIN_DIR) + "/bare_surface"}, WindowEnvironment(), 42);
}
BENCHMARK(BM_BaselineBareSurfaceWindowToFirstPicture)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
