// The desktop entry and the Debian package of an installed shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "Dos.h"
#include "Fixture.h"
#include "HostCommands.h"
#include "ShellVersion.h"

namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const std::string& bytes) {
  auto at = [&](size_t i) {
    return static_cast<int>(static_cast<unsigned char>(bytes[i]) << 24 |
                            static_cast<unsigned char>(bytes[i + 1]) << 16 |
                            static_cast<unsigned char>(bytes[i + 2]) << 8 |
                            static_cast<unsigned char>(bytes[i + 3]));
  };
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  return {at(16), at(20)};
}

class PackageTest : public ShellTest {
 protected:
  bool WithTemplate() const override { return false; }
  // The absolute path of a tool on PATH; "" when it is not installed.
  static std::string Tool(const std::string& name) {
    const std::optional<std::string> path = FindProgram(name);
    return path ? fs::absolute(*path).string() : "";
  }
  // Makes the .deb of the build with cpack below tempRoot; "" when cpack
  // made none. Only one test makes it: cpack first brings the build up to
  // date, which two at once in one build directory would do over each other.
  std::string MakeDeb() {
    const std::string out = tempRoot + "/package";
    const ChildResult made = RunChild({TARVO_CPACK, "-G", "DEB", "-B", out}, {}, TARVO_BUILD_DIR);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(out, ignored)) {
      if (entry.path().extension() == ".deb") return entry.path().string();
    }
    ADD_FAILURE() << "cpack made no package: " << made.out << made.err;
    return "";
  }
  // The package unpacked below tempRoot; its root directory.
  std::string Unpack(const std::string& deb) {
    std::string dir = tempRoot + "/root";
    const ChildResult unpacked = RunChild({Tool("dpkg-deb"), "-x", deb, dir}, {}, "");
    EXPECT_EQ(unpacked.code, 0) << unpacked.err;
    return dir;
  }
  // The files (not directories) below dir, relative to it.
  static std::set<std::string> FilesBelow(const std::string& dir) {
    std::set<std::string> files;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ignored)) {
      if (!entry.is_directory()) files.insert(fs::relative(entry.path(), dir).string());
    }
    return files;
  }
};

TEST_F(PackageTest, TheDesktopEntryIsValid) {
  const std::string validate = Tool("desktop-file-validate");
  if (validate.empty()) GTEST_SKIP() << "desktop-file-utils is not installed";
  const ChildResult result =
      RunChild({validate, std::string(TARVO_SOURCE_DIR) + "/packaging/tarvo.desktop"}, {}, "");
  EXPECT_EQ(result.code, 0) << result.out << result.err;
  EXPECT_EQ(result.out + result.err, "");
}

TEST_F(PackageTest, TheAppStreamMetadataIsValid) {
  const std::string appstreamcli = Tool("appstreamcli");
  if (appstreamcli.empty()) GTEST_SKIP() << "appstream (appstreamcli) is not installed";
  const std::string metainfo =
      std::string(TARVO_SOURCE_DIR) + "/packaging/invalid.tarvo.shell.metainfo.xml";
  const ChildResult result = RunChild({appstreamcli, "validate", "--no-net", metainfo}, {}, "");
  EXPECT_EQ(result.code, 0) << result.out << result.err;
  // No warning or error, only hints of the informational kind.
  for (const std::string& line : SplitTextLines(result.out + result.err)) {
    EXPECT_TRUE(line.rfind("W:", 0) != 0 && line.rfind("E:", 0) != 0) << line;
  }
  // It names the desktop entry it describes.
  EXPECT_NE(ReadHostFile(metainfo).find("<launchable type=\"desktop-id\">tarvo.desktop<"),
            std::string::npos);
}

TEST_F(PackageTest, TheManualPagesFormatWithoutWarnings) {
  const std::string man = Tool("man");
  if (man.empty()) GTEST_SKIP() << "man-db is not installed";
  for (const char* page : {"tarvo.1", "tarvo-icon.1"}) {
    SCOPED_TRACE(page);
    const ChildResult result =
        RunChild({man, "--warnings", "-l", std::string(TARVO_SOURCE_DIR) + "/packaging/" + page},
                 {{"MANWIDTH", "80"}, {"MAN_KEEP_FORMATTING", ""}}, "");
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("SYNOPSIS"), std::string::npos);
  }
}

// The Debian package, made once (see MakeDeb): what it holds, what lintian
// says of it, and an install and removal with dpkg in a root of its own, where
// tarvo finds the shell in libexec and the template in share and makes the
// user's tree from it, and the removal leaves no file behind.
class DebianPackageTest : public PackageTest {
 protected:
  void Contents(const std::string& deb) {
    ASSERT_EQ(
        fs::path(deb).filename().string().rfind(std::string("tarvo_") + ShellVersion + "_", 0), 0u);
    const std::string out = Unpack(deb);
    const std::set<std::string> files = FilesBelow(out);
    for (const char* file :
         {"usr/bin/tarvo", "usr/libexec/tarvo/TARVO100.EXE", "usr/libexec/tarvo/tarvo-sdl.so",
          "usr/bin/tarvo-icon", "usr/share/applications/tarvo.desktop",
          "usr/share/doc/tarvo/copyright", "usr/share/doc/tarvo/changelog.gz",
          "usr/share/man/man1/tarvo.1.gz", "usr/share/man/man1/tarvo-icon.1.gz",
          "usr/share/metainfo/invalid.tarvo.shell.metainfo.xml",
          "usr/share/tarvo/template/DATA/CONFIG/TARVO.CFG",
          "usr/share/tarvo/template/DATA/CONFIG/DESKLINK.DAT",
          "usr/share/tarvo/template/DATA/FONTS/HEADING.FNT",
          "usr/share/tarvo/template/DATA/IMAGES/LOGO.BIF"}) {
      EXPECT_TRUE(files.count(file)) << file;
    }
    // The entry's icon in every size, at that size.
    const std::string entry = ReadHostFile(out + "/usr/share/applications/tarvo.desktop");
    EXPECT_NE(entry.find("\nIcon=tarvo\n"), std::string::npos);
    // The window's class, so that a dock groups the window under the entry.
    EXPECT_NE(entry.find("\nStartupWMClass=tarvo\n"), std::string::npos);
    for (int size : {32, 64, 128, 256}) {
      const std::string dir = std::to_string(size) + "x" + std::to_string(size);
      const std::string icon = "usr/share/icons/hicolor/" + dir + "/apps/tarvo.png";
      ASSERT_TRUE(files.count(icon)) << icon;
      EXPECT_EQ(PngSize(ReadHostFile((fs::path(out) / icon).string())), std::make_pair(size, size))
          << icon;
    }
    // Compressed as -9n does: no file name and no time in the gzip header, so
    // that the same sources make the same package.
    for (const char* file : {"usr/share/doc/tarvo/changelog.gz", "usr/share/man/man1/tarvo.1.gz"}) {
      const std::string bytes = ReadHostFile(out + "/" + file);
      ASSERT_GE(bytes.size(), 10u) << file;
      EXPECT_EQ(bytes.substr(0, 3), std::string("\x1f\x8b\x08", 3)) << file;
      EXPECT_EQ(bytes[3] & 0x08, 0) << file << ": a file name is stored";
      EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << file << ": a time is stored";
      EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 2u) << file << ": not the best compression";
    }
    // On PATH only the programs to run: the shell with its DOS name lies in
    // libexec. Nothing of the build's own: no tests, benchmarks or generators.
    for (const std::string& file : files) {
      const bool ours =
          file.rfind("usr/bin/", 0) != 0 || file == "usr/bin/tarvo" || file == "usr/bin/tarvo-icon";
      EXPECT_TRUE(ours) << file;
      EXPECT_TRUE(file.rfind("usr/libexec/", 0) != 0 || file.rfind("usr/libexec/tarvo/", 0) == 0)
          << file;
    }
    // The window library is a dependency; the emulator only recommended.
    const ChildResult fields =
        RunChild({Tool("dpkg-deb"), "-f", deb, "Depends", "Recommends"}, {}, "");
    EXPECT_NE(fields.out.find("libsdl2"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Recommends: dosbox"), std::string::npos) << fields.out;
  }
  void Lintian(const std::string& deb) {
    const std::string lintian = Tool("lintian");
    if (lintian.empty()) {
      std::cout << "[  SKIPPED ] lintian is not installed: the package is not checked with it\n";
      return;
    }
    const ChildResult result = RunChild({lintian, "--allow-root", deb}, {}, "");
    for (const std::string& line : SplitTextLines(result.out + result.err)) {
      EXPECT_TRUE(line.rfind("W:", 0) != 0 && line.rfind("E:", 0) != 0) << line;
    }
    EXPECT_EQ(result.code, 0) << result.out << result.err;
  }
  void InstallRunRemove(const std::string& deb) {
    const std::string dpkg = Tool("dpkg");
    const std::string admin = tempRoot + "/admin";
    const std::string inst = tempRoot + "/inst";
    fs::create_directories(admin + "/updates");
    fs::create_directories(admin + "/info");
    fs::create_directories(inst);
    std::ofstream status(admin + "/status");
    const std::vector<std::string> dpkgArgs = {dpkg,
                                               "--force-not-root",
                                               "--force-script-chrootless",
                                               "--admindir=" + admin,
                                               "--instdir=" + inst,
                                               "--log=/dev/null"};
    auto withAction = [&](std::vector<std::string> extra) {
      std::vector<std::string> argv = dpkgArgs;
      argv.insert(argv.end(), extra.begin(), extra.end());
      return argv;
    };
    const ChildResult installed = RunChild(withAction({"--force-depends", "-i", deb}), {}, "");
    ASSERT_EQ(installed.code, 0) << installed.out << installed.err;

    const std::string home = tempRoot + "/home";
    const std::string script = tempRoot + "/script.txt";
    std::ofstream(script) << "key Esc\n";
    const ChildResult run = RunChild({inst + "/usr/bin/tarvo"},
                                     {{"HOME", home},
                                      {"XDG_DATA_HOME", ""},
                                      {"TARVO100", ""},
                                      {"TARVO_VIDEO", "headless"},
                                      {"TARVO_SCRIPT", script}},
                                     tempRoot);
    EXPECT_EQ(run.code, 3) << run.out << run.err;
    const fs::path tree = home + "/.local/share/tarvo";
    EXPECT_EQ(ReadHostFile((tree / "DATA/CONFIG/DESKLINK.DAT").string()),
              ReadHostFile(inst + "/usr/share/tarvo/template/DATA/CONFIG/DESKLINK.DAT"));
    EXPECT_EQ(fs::read_symlink(tree / "TARVO100.EXE"),
              fs::canonical(inst + "/usr/libexec/tarvo/TARVO100.EXE"));

    const ChildResult removed = RunChild(withAction({"-r", "tarvo"}), {}, "");
    ASSERT_EQ(removed.code, 0) << removed.out << removed.err;
    EXPECT_EQ(FilesBelow(inst), std::set<std::string>());
    EXPECT_TRUE(fs::is_empty(inst));
  }
};

TEST_F(DebianPackageTest, HoldsWhatItShouldPassesLintianAndInstallsAndRemovesCleanly) {
  if (Tool("dpkg-deb").empty() || Tool("dpkg").empty()) GTEST_SKIP() << "dpkg is not installed";
  const std::string deb = MakeDeb();
  ASSERT_FALSE(deb.empty());
  {
    SCOPED_TRACE("contents");
    Contents(deb);
  }
  {
    SCOPED_TRACE("lintian");
    Lintian(deb);
  }
  {
    SCOPED_TRACE("install, run and remove");
    InstallRunRemove(deb);
  }
}

}  // namespace
