// The libraries a program names, read from ELF files made here: both classes
// and byte orders, programs linked statically, and files whose headers do
// not hold together, which give nothing rather than a guess.
#include "ElfLibraries.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Applications.h"
#include "DosPaths.h"
#include "Fixture.h"
#include "HostCommands.h"

namespace {

// What an ELF file made for a test holds, and how it is spoiled.
struct ElfPlan {
  bool wide = true;  // 64 bits, else 32
  bool bigEndian = false;
  std::vector<std::string> needed;
  bool dynamic = true;          // has a dynamic section
  uint16_t type = 3;            // a position-independent executable
  uint64_t tableShift = 0;      // moves the string table's address away
  bool cutLastName = false;     // the table's size leaves off the last name's end
  size_t keep = SIZE_MAX;       // the file cut to this many bytes
  uint16_t programHeaders = 0;  // a count of program headers other than the real one
};

class ElfWriter {
 public:
  explicit ElfWriter(const ElfPlan& plan) : plan_(plan) {}
  void Put(uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
      const size_t shift = 8 * (plan_.bigEndian ? width - 1 - i : i);
      bytes_.push_back(static_cast<char>(value >> shift & 0xFF));
    }
  }
  void Word(uint64_t value) { Put(value, plan_.wide ? 8 : 4); }
  std::string& Bytes() { return bytes_; }

 private:
  const ElfPlan& plan_;
  std::string bytes_;
};

// A minimal ELF file: its header, a loaded segment that holds the whole file,
// a dynamic segment, the string table of names, the dynamic section.
std::string MakeElf(const ElfPlan& plan) {
  const uint64_t base = 0x400000;
  const size_t headerSize = plan.wide ? 64 : 52, phSize = plan.wide ? 56 : 32;
  const size_t count = plan.dynamic ? 2 : 1;
  std::string strings(1, '\0');
  std::vector<uint64_t> nameAt;
  for (const std::string& name : plan.needed) {
    nameAt.push_back(strings.size());
    strings += name + '\0';
  }
  const size_t stringsAt = headerSize + count * phSize;
  const size_t dynamicAt = stringsAt + strings.size();
  const size_t entrySize = plan.wide ? 16 : 8;
  const size_t dynamicSize = (plan.needed.size() + 3) * entrySize;
  const size_t total = dynamicAt + dynamicSize;

  ElfWriter w(plan);
  w.Bytes() = std::string("\177ELF") + static_cast<char>(plan.wide ? 2 : 1) +
              static_cast<char>(plan.bigEndian ? 2 : 1) + '\1' + std::string(9, '\0');
  w.Put(plan.type, 2);
  w.Put(62, 2);  // the machine
  w.Put(1, 4);   // the version
  w.Word(base);  // the entry point
  w.Word(headerSize);
  w.Word(0);  // no section headers
  w.Put(0, 4);
  w.Put(headerSize, 2);
  w.Put(phSize, 2);
  w.Put(plan.programHeaders ? plan.programHeaders : count, 2);
  w.Put(0, 6);
  auto segment = [&](uint32_t kind, uint64_t offset, uint64_t size) {
    w.Put(kind, 4);
    if (plan.wide) w.Put(4, 4);  // p_flags comes second in 64 bits
    w.Word(offset);
    w.Word(base + offset);
    w.Word(base + offset);
    w.Word(size);
    w.Word(size);
    if (!plan.wide) w.Put(4, 4);
    w.Word(8);
  };
  segment(1, 0, total);
  if (plan.dynamic) segment(2, dynamicAt, dynamicSize);
  w.Bytes() += strings;
  for (const uint64_t at : nameAt) {
    w.Word(1);
    w.Word(at);
  }
  w.Word(5);
  w.Word(base + stringsAt + plan.tableShift);
  w.Word(10);
  w.Word(plan.cutLastName ? strings.size() - 1 : strings.size());
  w.Word(0);
  w.Word(0);
  return w.Bytes().substr(0, plan.keep);
}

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
