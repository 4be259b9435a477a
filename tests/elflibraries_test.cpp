// The libraries a program names, read from ELF files made here: both classes
// and byte orders, programs linked statically, and files whose headers do
// not hold together, which give nothing rather than a guess.
#include "ElfLibraries.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Applications.h"
#include "DosPaths.h"
#include "ElfKit.h"
#include "Fixture.h"
#include "HostCommands.h"

namespace {

using Names = std::vector<std::string>;

using ElfLibrariesTest = ShellTest;

TEST_F(ElfLibrariesTest, TheNamesAProgramGivesOrNothingForAFileThatDoesNotHoldTogether) {
  const Names calculator{"libXaw.so.7", "libXt.so.6", "libX11.so.6", "libc.so.6"};
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<Names> libraries;
  };
  const Case cases[] = {
      {"64 bits, little-endian", MakeElf({.needed = calculator}), calculator},
      {"32 bits, big-endian",
       MakeElf({.wide = false, .bigEndian = true, .needed = {"libgtk-3.so.0"}}),
       Names{"libgtk-3.so.0"}},
      {"an executable at a fixed place", MakeElf({.needed = {"libc.so.6"}, .type = 2}),
       Names{"libc.so.6"}},
      {"linked statically", MakeElf({.needed = {"libc.so.6"}, .dynamic = false}), Names{}},
      {"a dynamic section naming none", MakeElf({}), Names{}},
      {"a script", "#!/bin/sh\necho libXt.so.6\n", std::nullopt},
      {"an empty file", "", std::nullopt},
      {"an object file", MakeElf({.needed = calculator, .type = 1}), std::nullopt},
      {"cut short", MakeElf({.needed = calculator, .keep = 150}), std::nullopt},
      {"the names' table in no segment", MakeElf({.needed = calculator, .tableShift = 1 << 20}),
       std::nullopt},
      {"a name without its end", MakeElf({.needed = calculator, .cutLastName = true}),
       std::nullopt},
      {"program headers past the end", MakeElf({.needed = calculator, .programHeaders = 0xFFFF}),
       std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string file = tempRoot + "/program";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(NeededLibraries(file), c.libraries) << c.what;
  }
  EXPECT_EQ(NeededLibraries(tempRoot + "/no-such-program"), std::nullopt);
  EXPECT_EQ(NeededLibraries(tempRoot), std::nullopt) << "a folder";
}

// The toolkits' libraries by their whole names, and what only talks to the
// window system.
TEST(ToolkitLibraryTest, ToolkitLibrariesAreKnownByTheirWholeName) {
  for (const char* library :
       {"libXaw.so.7", "libXt.so.6", "libXm.so.4", "libgtk-3.so.0", "libgtk-4.so.1",
        "libQt5Widgets.so.5", "libQt6Gui.so.6", "libSDL2-2.0.so.0", "libfltk.so.1.3", "libtk8.6.so",
        "libwx_gtk3u_core-3.2.so.0", "libelementary.so.1"}) {
    EXPECT_TRUE(IsToolkitLibrary(library)) << library;
  }
  for (const char* library :
       {"libX11.so.6", "libxcb.so.1", "libwayland-client.so.0", "libXtst.so.6", "libXext.so.6",
        "libQt5Core.so.5", "libwx_baseu-3.2.so.0", "libc.so.6", ""}) {
    EXPECT_FALSE(IsToolkitLibrary(library)) << library;
  }
}

// A program without a desktop entry is graphical when its own file, found
// along PATH with links resolved, links a toolkit: not when it only talks to
// the window system, and never a script, whatever it names. An entry of the
// program's own name has the last word.
TEST_F(ElfLibrariesTest, AProgramThatLinksAToolkitIsGraphicalWithoutAnEntry) {
  namespace fs = std::filesystem;
  const std::string bin = tempRoot + "/bin";
  fs::create_directories(bin);
  struct Program {
    const char* name;
    std::string bytes;
  };
  const Program programs[] = {
      {"calculator", MakeElf({.needed = {"libXaw.so.7", "libXt.so.6", "libX11.so.6"}})},
      {"properties", MakeElf({.needed = {"libX11.so.6", "libc.so.6"}})},
      {"typist", MakeElf({.needed = {"libxdo.so.3", "libXtst.so.6", "libX11.so.6"}})},
      {"drawn", MakeElf({.wide = false, .needed = {"libSDL2-2.0.so.0"}})},
      {"script", "#!/bin/sh\n# needs libgtk-3.so.0\nexec calculator\n"},
  };
  for (const Program& program : programs) {
    const std::string file = bin + "/" + program.name;
    std::ofstream(file, std::ios::binary) << program.bytes;
    chmod(file.c_str(), 0755);
  }
  fs::create_symlink(bin + "/calculator", bin + "/calc");
  // An editor that links GTK but runs in the terminal unless started by its
  // windowed name, as some editors are built: its own entry says so.
  std::ofstream(bin + "/editor", std::ios::binary) << MakeElf({.needed = {"libgtk-3.so.0"}});
  chmod((bin + "/editor").c_str(), 0755);
  fs::create_symlink(bin + "/editor", bin + "/geditor");
  fs::create_directories(tempRoot + "/xdg/applications");
  std::ofstream(tempRoot + "/xdg/applications/editor.desktop")
      << "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor %F\nTerminal=true\n";
  std::ofstream(tempRoot + "/xdg/applications/geditor.desktop")
      << "[Desktop Entry]\nType=Application\nName=Editor\nExec=geditor %F\nTerminal=false\n";
  std::ofstream(bin + "/unmarked", std::ios::binary) << programs[0].bytes;  // not executable
  const std::string savedPath = GetEnv("PATH");
  const std::string savedDirs = GetEnv("XDG_DATA_DIRS");
  setenv("PATH", bin.c_str(), 1);
  setenv("XDG_DATA_DIRS", (tempRoot + "/xdg").c_str(), 1);
  struct Case {
    std::string program;
    bool graphical;
  };
  for (const Case& c : {Case{"calculator", true}, Case{"calc", true}, Case{bin + "/calc", true},
                        Case{"drawn", true}, Case{"properties", false}, Case{"typist", false},
                        Case{"script", false}, Case{"unmarked", false}, Case{"missing", false},
                        Case{"editor", false}, Case{"geditor", true}}) {
    EXPECT_EQ(IsGraphicalProgram(c.program), c.graphical) << c.program;
  }
  // The host's own programs, where they are installed.
  setenv("PATH", savedPath.c_str(), 1);
  for (const Case& c : {Case{"xcalc", true}, Case{"xclock", true}, Case{"xprop", false},
                        Case{"xdotool", false}, Case{"wl-paste", false}}) {
    if (FindProgram(c.program)) {
      EXPECT_EQ(IsGraphicalProgram(c.program), c.graphical) << c.program;
    }
  }
  if (savedDirs.empty()) {
    unsetenv("XDG_DATA_DIRS");
  } else {
    setenv("XDG_DATA_DIRS", savedDirs.c_str(), 1);
  }
}

}  // namespace
