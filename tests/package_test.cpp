// The desktop entry and the Debian package of an installed shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "Fixture.h"
#include "HostCommands.h"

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
  std::string Tool(const std::string& name) {
    const std::optional<std::string> path = FindProgram(name);
    return path ? fs::absolute(*path).string() : "";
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

TEST_F(PackageTest, TheDebianPackageHoldsTheProgramsTheDataTheEntryAndTheIcons) {
  const std::string dpkgDeb = Tool("dpkg-deb");
  if (dpkgDeb.empty()) GTEST_SKIP() << "dpkg-deb is not installed";
  const std::string out = tempRoot + "/package";
  const ChildResult made = RunChild({TARVO_CPACK, "-G", "DEB", "-B", out}, {}, TARVO_BUILD_DIR);
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  std::string deb;
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().extension() == ".deb") deb = entry.path().string();
  }
  ASSERT_EQ(fs::path(deb).filename().string().rfind("tarvo_1.0.0_", 0), 0u) << made.out;

  const ChildResult unpacked = RunChild({dpkgDeb, "-x", deb, out + "/root"}, {}, "");
  ASSERT_EQ(unpacked.code, 0) << unpacked.err;
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(out + "/root")) {
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), out + "/root").string());
  }
  for (const char* file : {"usr/bin/tarvo", "usr/bin/TARVO100.EXE", "usr/bin/tarvo-icon",
                           "usr/share/applications/tarvo.desktop", "usr/share/doc/tarvo/copyright",
                           "usr/share/tarvo/template/DATA/CONFIG/TARVO.CFG",
                           "usr/share/tarvo/template/DATA/CONFIG/DESKLINK.DAT",
                           "usr/share/tarvo/template/DATA/FONTS/HEADING.FNT",
                           "usr/share/tarvo/template/DATA/IMAGES/LOGO.BIF"}) {
    EXPECT_TRUE(files.count(file)) << file;
  }
  // The entry's icon in every size, at that size.
  EXPECT_NE(ReadHostFile(out + "/root/usr/share/applications/tarvo.desktop").find("\nIcon=tarvo\n"),
            std::string::npos);
  for (int size : {32, 64, 128, 256}) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    const std::string icon = "usr/share/icons/hicolor/" + dir + "/apps/tarvo.png";
    ASSERT_TRUE(files.count(icon)) << icon;
    EXPECT_EQ(PngSize(ReadHostFile(out + "/root/" + icon)), std::make_pair(size, size)) << icon;
  }
  // Nothing of the build's own: no tests, benchmarks or generators.
  for (const std::string& file : files) {
    const bool ours = file.rfind("usr/bin/", 0) != 0 || file == "usr/bin/tarvo" ||
                      file == "usr/bin/TARVO100.EXE" || file == "usr/bin/tarvo-icon";
    EXPECT_TRUE(ours) << file;
  }
  // The window library is a dependency; the emulator only recommended.
  const ChildResult fields = RunChild({dpkgDeb, "-f", deb, "Depends", "Recommends"}, {}, "");
  EXPECT_NE(fields.out.find("libsdl2"), std::string::npos) << fields.out;
  EXPECT_NE(fields.out.find("Recommends: dosbox"), std::string::npos) << fields.out;
}

}  // namespace
