// What the shell program loads: a headless run and a restart load only the
// libraries they use, never the window module or SDL; a window run without a
// usable module says why.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Fixture.h"
#include "SvgDrawing.h"

namespace {

namespace fs = std::filesystem;

// The names of the shared objects the dynamic linker's "files" trace shows
// as loaded ("libc.so.6", "tarvo-sdl.so").
std::set<std::string> LoadedObjects(const std::string& trace) {
  std::set<std::string> names;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("file=");
    if (at == std::string::npos) continue;
    const size_t end = line.find_first_of(" \t[", at);
    names.insert(fs::path(line.substr(at + 5, end - at - 5)).filename().string());
  }
  return names;
}

// Whether a loaded object is one a headless run uses: the C library and its
// maths, libpng and zlib for screenshots, and the runtimes of a sanitizer build.
bool UsedHeadless(const std::string& name) {
  for (const char* prefix : {"libc.so", "libm.so", "libpng16.so", "libz.so", "libasan.so",
                             "libubsan.so", "libstdc++.so", "libgcc_s.so"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

class WindowModuleTest : public ShellTest {
 protected:
  ChildResult Shell(const std::string& program, const std::vector<std::string>& args,
                    std::map<std::string, std::string> env) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    env["TARVO100"] = root;
    return RunChild(argv, env, root);
  }
};

TEST_F(WindowModuleTest, AHeadlessRunAndARestartLoadNoWindowLibrary) {
  fs::create_symlink(BinDir() + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::string script = tempRoot + "/script.txt";
  std::ofstream(script) << "shot " << tempRoot << "/desk.png\n";
  const std::map<std::string, std::string> env = {
      {"TARVO_VIDEO", "headless"}, {"TARVO_SCRIPT", script}, {"LD_DEBUG", "files"}};
  // The first start (which leaves the run marker when the script ends it),
  // then a restart, as after a hand-off.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/BOOT"}, std::vector<std::string>{}}) {
    SCOPED_TRACE(args.empty() ? "restart" : "first start");
    const ChildResult run = Shell(Host("TARVO100.EXE"), args, env);
    EXPECT_EQ(run.code, 3) << run.err;
    const std::set<std::string> loaded = LoadedObjects(run.err);
    EXPECT_TRUE(loaded.count("libc.so.6")) << run.err.substr(0, 2000);
    for (const std::string& name : loaded) EXPECT_TRUE(UsedHeadless(name)) << name;
  }
  EXPECT_TRUE(fs::exists(tempRoot + "/desk.png"));
  // The outer loop itself loads no window library either.
  const ChildResult help = Shell(BinDir() + "/tarvo", {"--help"}, {{"LD_DEBUG", "files"}});
  EXPECT_EQ(help.code, 0);
  for (const std::string& name : LoadedObjects(help.err)) {
    EXPECT_EQ(name.find("SDL"), std::string::npos) << name;
    EXPECT_EQ(name.find("tarvo-sdl"), std::string::npos) << name;
  }
}

// A shell program away from its module (a copy elsewhere) or beside a file
// that is not one ends with a reason instead of a window.
TEST_F(WindowModuleTest, AMissingOrBrokenModuleIsReported) {
  if (fs::exists(TARVO_INSTALLED_WINDOW_MODULE)) {
    GTEST_SKIP() << "an installed " << TARVO_INSTALLED_WINDOW_MODULE << " would be found";
  }
  const std::string dir = tempRoot + "/elsewhere";
  fs::create_directories(dir);
  fs::copy_file(BinDir() + "/TARVO100.EXE", dir + "/TARVO100.EXE");
  fs::create_symlink(dir + "/TARVO100.EXE", Host("TARVO100.EXE"));
  const std::map<std::string, std::string> env = {{"TARVO_VIDEO", ""}, {"DISPLAY", ":9999"}};
  const ChildResult missing = Shell(Host("TARVO100.EXE"), {"/BOOT"}, env);
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("cannot open the display: the module tarvo-sdl.so is missing"),
            std::string::npos)
      << missing.err;
  EXPECT_NE(missing.err.find(dir + "/tarvo-sdl.so"), std::string::npos) << missing.err;

  std::ofstream(dir + "/tarvo-sdl.so") << "not a shared object\n";
  const ChildResult broken = Shell(Host("TARVO100.EXE"), {"/BOOT"}, env);
  EXPECT_EQ(broken.code, 1);
  EXPECT_NE(broken.err.find("cannot load the module tarvo-sdl.so: "), std::string::npos)
      << broken.err;
}

// The drawing module draws as the programs that link the drawing do.
TEST_F(WindowModuleTest, TheDrawingModuleDrawsAnSvg) {
  const std::string svg = tempRoot + "/square.svg";
  std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                        "<rect x='0' y='0' width='8' height='16' fill='#ff0000'/></svg>";
  void* module = dlopen((BinDir() + "/tarvo-svg.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  const auto entry = reinterpret_cast<DrawSvgEntry>(dlsym(module, TARVO_SVG_ENTRY));
  ASSERT_NE(entry, nullptr);
  RgbaPicture picture;
  std::string error;
  const std::string text = ReadHostFile(svg), noBase;
  ASSERT_TRUE(entry(&text, &noBase, 32, &picture, &error)) << error;
  std::string direct;
  const std::optional<RgbaPicture> expected = DrawSvgDirectly(text, "", 32, direct);
  ASSERT_TRUE(expected) << direct;
  EXPECT_EQ(picture.width, 32);
  EXPECT_EQ(picture.rgba, expected->rgba);
  EXPECT_EQ(picture.rgba[0], 255);  // the red left half
  const std::string broken = "<svg";
  EXPECT_FALSE(entry(&broken, &noBase, 32, &picture, &error));
  EXPECT_NE(error, "");
  dlclose(module);
}

}  // namespace
