// Icons of the host's icon theme: how a theme's folders are read and chosen,
// the order in which themes are searched, and the conversion of PNG and SVG
// pictures of several sizes into 32x32 icons of the 16 colours.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Dos.h"
#include "Fixture.h"
#include "IconFile.h"
#include "IconPicture.h"
#include "IconPng.h"
#include "IconTheme.h"
#include "Process.h"
#include "SvgDrawing.h"

namespace fs = std::filesystem;

namespace {

// The place of pixel (x, y) in an icon's pixels.
size_t IconIndex(int x, int y) {
  return static_cast<size_t>(y) * 32 + static_cast<size_t>(x);
}

std::string TempDir() {
  std::string pattern = (fs::temp_directory_path() / "tarvo-icons-XXXXXX").string();
  return mkdtemp(pattern.data());
}

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A picture of side x side pixels: transparent, with an opaque square of the
// given colour from from to to (exclusive) along both axes.
icongen::RgbaImage Square(int side, int from, int to, std::array<uint8_t, 3> colour) {
  icongen::RgbaImage image(side, side);
  for (int y = from; y < to; ++y) {
    for (int x = from; x < to; ++x) {
      uint8_t* p = image.at(x, y);
      p[0] = colour[0];
      p[1] = colour[1];
      p[2] = colour[2];
      p[3] = 255;
    }
  }
  return image;
}

// An icon drawn as a source grid ("." transparent, hex digits colours): the
// shell's pixels or those of the icon tool's grid files.
template <typename Pixels>
std::string Grid(const Pixels& pixels) {
  std::string text;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int p = pixels[IconIndex(x, y)];
      text += p < 0 ? '.' : "0123456789ABCDEF"[p];
    }
    text += '\n';
  }
  return text;
}

IconPixels SquareIcon(int from, int to, int colour) {
  IconPixels pixels;
  pixels.fill(-1);
  for (int y = from; y < to; ++y) {
    for (int x = from; x < to; ++x) pixels[IconIndex(x, y)] = colour;
  }
  return pixels;
}

}  // namespace

TEST(ThemeIconTest, IndexFoldersAreReadWithTheirDefaults) {
  const IconThemeIndex index = ParseIconThemeIndex(
      "[Icon Theme]\nName=T\nInherits=Parent,hicolor\n"
      "Directories=32x32/apps,scalable/apps,48x48/apps,nosize,missing\n"
      "ScaledDirectories=32x32@2/apps\n"
      "[32x32/apps]\nSize=32\nType=Fixed\n"
      "[scalable/apps]\nSize=128\nType=Scalable\nMinSize=8\nMaxSize=512\n"
      "[48x48/apps]\nSize=48\n"
      "[nosize]\nType=Fixed\n"
      "[32x32@2/apps]\nSize=32\nScale=2\n");
  EXPECT_EQ(index.inherits, std::vector<std::string>({"Parent", "hicolor"}));
  ASSERT_EQ(index.directories.size(), 4u);
  EXPECT_EQ(index.directories[0].type, IconDirectory::Type::Fixed);
  EXPECT_EQ(index.directories[1].minSize, 8);
  EXPECT_EQ(index.directories[1].maxSize, 512);
  EXPECT_EQ(index.directories[2].type, IconDirectory::Type::Threshold);
  EXPECT_EQ(index.directories[2].threshold, 2);
  EXPECT_EQ(index.directories[3].scale, 2);

  struct Case {
    IconDirectory dir;
    int size;
    bool matches;
    int distance;
  };
  using T = IconDirectory::Type;
  const Case cases[] = {
      {{"a", T::Fixed, 32, 32, 32, 2, 1}, 32, true, 0},
      {{"a", T::Fixed, 48, 48, 48, 2, 1}, 32, false, 16},
      {{"a", T::Fixed, 24, 24, 24, 2, 1}, 32, false, 8},
      {{"a", T::Scalable, 128, 16, 256, 2, 1}, 32, true, 0},
      {{"a", T::Scalable, 128, 64, 256, 2, 1}, 32, false, 32},
      {{"a", T::Threshold, 30, 30, 30, 2, 1}, 32, true, 0},
      {{"a", T::Threshold, 36, 36, 36, 2, 1}, 32, false, 2},
      {{"a", T::Fixed, 32, 32, 32, 2, 2}, 32, false, 32},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectoryMatchesSize(c.dir, c.size, 1), c.matches) << c.dir.size;
    EXPECT_EQ(DirectorySizeDistance(c.dir, c.size, 1), c.distance) << c.dir.size;
  }
}

// Themes of the test's own under a temporary HOME and XDG directories.
class ThemeLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME"}) {
      saved.emplace_back(name, GetEnv(name));
    }
    dir = TempDir();
    SetEnv("HOME", dir + "/home");
    SetEnv("XDG_DATA_HOME", "");
    SetEnv("XDG_CONFIG_HOME", "");
    SetEnv("XDG_DATA_DIRS", dir + "/sys");
    WriteText(dir + "/home/.config/gtk-3.0/settings.ini",
              "[Settings]\ngtk-icon-theme-name = Mine\n");
    Theme("Mine", "Inherits=Parent\n");
    Theme("Parent", "");
    Theme("hicolor", "");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) SetEnv(name, value);
    fs::remove_all(dir);
  }
  void Theme(const std::string& name, const std::string& head) {
    WriteText(dir + "/sys/icons/" + name + "/index.theme",
              "[Icon Theme]\nName=" + name + "\n" + head +
                  "Directories=16x16/apps,32x32/apps,48x48/apps,scalable/apps\n"
                  "[16x16/apps]\nSize=16\nType=Fixed\n[32x32/apps]\nSize=32\nType=Fixed\n"
                  "[48x48/apps]\nSize=48\nType=Fixed\n"
                  "[scalable/apps]\nSize=64\nType=Scalable\nMinSize=40\nMaxSize=512\n");
  }
  std::string Icon(const std::string& relative) {
    std::string file = dir + "/" + relative;
    WriteText(file, "picture");
    return file;
  }
  std::optional<std::string> Find(const std::string& name) { return FindIconFile(name, 32); }
  std::vector<std::pair<std::string, std::string>> saved;
  std::string dir;
};

TEST_F(ThemeLookupTest, TheUsersThemeComesFirstThenItsParentsThenHicolor) {
  EXPECT_EQ(UserIconTheme(), "Mine");
  const std::string hicolor = Icon("sys/icons/hicolor/32x32/apps/app.png");
  EXPECT_EQ(Find("app"), hicolor);
  const std::string parent = Icon("sys/icons/Parent/48x48/apps/app.png");
  EXPECT_EQ(Find("app"), parent);  // a near size in an earlier theme beats hicolor's exact one
  const std::string mine = Icon("sys/icons/Mine/16x16/apps/app.png");
  EXPECT_EQ(Find("app"), mine);
  const std::string exact = Icon("sys/icons/Mine/32x32/apps/app.svg");
  EXPECT_EQ(Find("app"), exact);  // the size asked for, as SVG as well as PNG
  // Within a theme, the nearest size: the scalable folder's smallest, 40, is
  // nearer to 32 than 16 and 48; of equally near ones the first folder's.
  Icon("sys/icons/hicolor/48x48/apps/other.png");
  const std::string small = Icon("sys/icons/hicolor/16x16/apps/other.png");
  EXPECT_EQ(Find("other"), small);
  const std::string scalable = Icon("sys/icons/hicolor/scalable/apps/other.svg");
  EXPECT_EQ(Find("other"), scalable);
  const std::string exactOther = Icon("sys/icons/hicolor/32x32/apps/other.png");
  EXPECT_EQ(Find("other"), exactOther);
  // A theme folder of the user's own is searched before the system's.
  const std::string own = Icon("home/.icons/Mine/32x32/apps/app.png");
  EXPECT_EQ(Find("app"), own);
}

TEST_F(ThemeLookupTest, PixmapsAbsolutePathsAndMissingIcons) {
  const std::string pixmap = Icon("sys/pixmaps/tool.png");
  EXPECT_EQ(Find("tool"), pixmap);
  EXPECT_EQ(Find("tool.png"), pixmap);
  EXPECT_EQ(Find(pixmap), pixmap);
  EXPECT_FALSE(Find(dir + "/nothing.png"));
  EXPECT_FALSE(Find("nothing"));
  EXPECT_FALSE(Find(""));
  EXPECT_FALSE(Find("../sys/pixmaps/tool"));
  // Without a theme setting, GTK's default theme.
  fs::remove(dir + "/home/.config/gtk-3.0/settings.ini");
  EXPECT_EQ(UserIconTheme(), "Adwaita");
}

// Theme names, folders and files that would lead out of the icons folders
// are not followed: "../" and absolute names in Inherits and Directories, a
// user's theme that is not one name, and an icon that is a link to a file
// elsewhere.
TEST_F(ThemeLookupTest, NothingOutsideTheIconFoldersIsUsed) {
  const std::string outside = Icon("outside/apps/app.png");
  Icon("outside/index.theme");
  WriteText(dir + "/sys/icons/Mine/index.theme",
            "[Icon Theme]\nName=Mine\nInherits=../../../outside," + dir +
                "/outside\nDirectories=../../../outside/apps," + dir +
                "/outside/apps,32x32/apps\n[../../../outside/apps]\nSize=32\n[" + dir +
                "/outside/apps]\nSize=32\n[32x32/apps]\nSize=32\n");
  EXPECT_FALSE(Find("app"));
  const IconThemeIndex index =
      ParseIconThemeIndex(ReadHostFile(dir + "/sys/icons/Mine/index.theme"));
  EXPECT_TRUE(index.inherits.empty());
  ASSERT_EQ(index.directories.size(), 1u);
  EXPECT_EQ(index.directories[0].name, "32x32/apps");

  fs::create_directories(dir + "/sys/icons/Mine/32x32/apps");
  fs::create_symlink(outside, dir + "/sys/icons/Mine/32x32/apps/app.png");
  EXPECT_FALSE(Find("app"));
  // A link that stays inside the icons folders is followed.
  const std::string inside = Icon("sys/icons/hicolor/48x48/apps/real.png");
  fs::create_symlink(inside, dir + "/sys/icons/Mine/32x32/apps/linked.png");
  EXPECT_EQ(Find("linked"), dir + "/sys/icons/Mine/32x32/apps/linked.png");

  for (const char* theme : {"../../outside", "/abs", "..", "a/b"}) {
    WriteText(dir + "/home/.config/gtk-3.0/settings.ini",
              std::string("[Settings]\ngtk-icon-theme-name = ") + theme + "\n");
    EXPECT_EQ(UserIconTheme(), "Adwaita") << theme;
  }
}

TEST(IconPictureTest, PngPicturesOfSeveralSizesBecomeTheSameIcon) {
  const std::string dir = TempDir();
  // The square covers the middle half at 16, 32, 48, 64 and 128 pixels, in
  // the light red of colour 12 and in a colour just off it.
  const IconPixels expected = SquareIcon(8, 24, 12);
  for (const int side : {16, 32, 48, 64, 128}) {
    for (const std::array<uint8_t, 3> colour :
         {std::array<uint8_t, 3>{255, 85, 85}, std::array<uint8_t, 3>{240, 90, 80}}) {
      const std::string file = dir + "/p" + std::to_string(side) + ".png";
      icongen::WritePng(file, Square(side, side / 4, side * 3 / 4, colour));
      std::string error;
      const std::optional<RgbaPicture> picture = LoadPicture(file, 32, error);
      ASSERT_TRUE(picture) << error;
      EXPECT_EQ(picture->width, side);
      EXPECT_EQ(Grid(IconFromPicture(*picture, IconColours::Nearest)), Grid(expected)) << side;
      // Diffusion keeps an exact palette colour as it is.
      if (colour[1] == 85) {
        EXPECT_EQ(Grid(IconFromPicture(*picture, IconColours::Diffused)), Grid(expected)) << side;
      }
    }
  }
  // A wide picture is fitted and centred; its empty rows stay transparent.
  icongen::RgbaImage wide(64, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = wide.at(x, y);
      p[2] = 255;
      p[3] = 255;
    }
  }
  icongen::WritePng(dir + "/wide.png", wide);
  std::string error;
  const IconPixels fitted = IconFromPicture(*LoadPicture(dir + "/wide.png", 32, error));
  for (int y = 0; y < 32; ++y) {
    EXPECT_EQ(fitted[static_cast<size_t>(y * 32)], y >= 8 && y < 24 ? 1 : -1) << y;
  }
  EXPECT_FALSE(LoadPicture(dir + "/missing.png", 32, error));
  WriteText(dir + "/fake.png", "not a picture");
  EXPECT_FALSE(LoadPicture(dir + "/fake.png", 32, error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

TEST(IconPictureTest, HalfTransparentEdgesAndThinLines) {
  // A 64x64 picture whose left half is opaque white, whose right half is
  // white at alpha 100: only the left half stays.
  icongen::RgbaImage picture(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = picture.at(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = x < 32 ? 255 : 100;
    }
  }
  RgbaPicture rgba{64, 64, picture.rgba};
  const IconPixels icon = IconFromPicture(rgba);
  for (int x = 0; x < 32; ++x) EXPECT_EQ(icon[static_cast<size_t>(5 * 32 + x)], x < 16 ? 15 : -1);
  // A one-pixel black line across a white 96x96 picture is not lost.
  RgbaPicture lined{96, 96, std::vector<uint8_t>(size_t{96} * 96 * 4, 255)};
  for (int x = 0; x < 96; ++x) {
    uint8_t* p = &lined.rgba[static_cast<size_t>(47 * 96 + x) * 4];
    p[0] = p[1] = p[2] = 0;
  }
  const IconPixels line = IconFromPicture(lined);
  int darker = 0;
  for (int y = 0; y < 32; ++y) darker += line[IconIndex(3, y)] != 15;
  EXPECT_EQ(darker, 1);
}

TEST(IconPictureTest, SvgDrawingsOfAnySizeAgainstTheirReference) {
  const std::string dir = TempDir();
  // A square in the middle half, drawn in several document sizes.
  for (const int side : {16, 24, 100, 512}) {
    const std::string file = dir + "/s" + std::to_string(side) + ".svg";
    const int q = side / 4;
    WriteText(file, "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(side) +
                        "' height='" + std::to_string(side) + "'><rect x='" + std::to_string(q) +
                        "' y='" + std::to_string(q) + "' width='" + std::to_string(2 * q) +
                        "' height='" + std::to_string(2 * q) + "' fill='#55ff55'/></svg>");
    std::string error;
    const std::optional<RgbaPicture> picture = LoadPicture(file, 32, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, 32);
    EXPECT_EQ(Grid(IconFromPicture(*picture)), Grid(SquareIcon(8, 24, 10))) << side;
  }
  // A drawing of several shapes and a gradient, against its reference grid.
  const std::string source = std::string(TARVO_SOURCE_DIR) + "/tests/icons/";
  for (const char* name : {"drawing", "photo"}) {
    const std::string picture = source + name + (std::string(name) == "drawing" ? ".svg" : ".png");
    std::string error;
    const std::optional<RgbaPicture> loaded = LoadPicture(picture, 32, error);
    ASSERT_TRUE(loaded) << error;
    const IconPixels icon = IconFromPicture(*loaded);
    const icongen::Icon reference = icongen::ReadGrid(source + name + ".txt");
    EXPECT_EQ(Grid(icon), Grid(reference.pixels)) << name;
  }
  std::string error;
  WriteText(dir + "/bad.svg", "<svg");
  EXPECT_FALSE(LoadPicture(dir + "/bad.svg", 32, error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

// Work on untrusted data runs in a child that ends when a limit is reached:
// its time on the clock, its processor time, its memory.
TEST(LimitedChildTest, WorkIsEndedAtItsLimits) {
  ChildLimits limits;
  limits.cpuSeconds = 1;
  limits.memoryBytes = 64ll << 20;
  limits.wallMilliseconds = 300;
  struct Case {
    const char* what;
    std::function<std::optional<std::string>(std::string&)> work;
    const char* reason;  // in the error; null when it succeeds
  } cases[] = {
      {"an answer", [](std::string&) { return std::optional<std::string>("icon"); }, nullptr},
      {"a failure",
       [](std::string& error) {
         error = "damaged";
         return std::optional<std::string>();
       },
       "damaged"},
      {"waiting for ever",
       [](std::string&) {
         for (;;) pause();
         return std::optional<std::string>();
       },
       "longer than 300 ms"},
      {"too much memory",
       [](std::string&) {
         std::vector<char> huge(1ll << 30, 1);
         return std::optional<std::string>(std::string(1, huge[12345]));
       },
       "more memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const std::optional<std::string> answer = RunLimited(c.work, limits, error);
    if (!c.reason) {
      EXPECT_EQ(answer, "icon");
    } else {
      EXPECT_FALSE(answer);
#if defined(__SANITIZE_ADDRESS__)
      // The address sanitizer ends a child that is refused memory itself: the
      // work gives no answer, but no reason either.
      if (std::string(c.reason) == "more memory") continue;
#endif
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
  }
}

// Pictures made to cost: a 4096x4096 PNG becomes its icon within the child's
// memory (it is read row by row); drawings of very many elements or filters
// end within the child's limits, converted or refused; an SVG that refers to
// anything but a regular file beside it is not drawn.
TEST(IconPictureTest, HostilePicturesCostOnlyWhatTheChildMayTake) {
  const std::string dir = TempDir();
  icongen::WritePng(dir + "/huge.png", Square(4096, 1024, 3072, {255, 85, 85}));
  std::string error;
  const std::optional<IconPixels> huge = ConvertIconFile(dir + "/huge.png", error);
  ASSERT_TRUE(huge) << error;
  EXPECT_EQ(Grid(*huge), Grid(SquareIcon(8, 24, 12)));

  std::string elements = "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>";
  for (int i = 0; i < 300000; ++i) elements += "<rect width='1' height='1'/>";
  std::string filters = "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32'>";
  for (int i = 0; i < 20000; ++i) {
    const std::string id = "f" + std::to_string(i);
    filters += "<filter id='";
    filters += id;
    filters += "'><feGaussianBlur stdDeviation='40'/></filter><rect width='32' height='32' ";
    filters += "filter='url(#";
    filters += id;
    filters += ")'/>";
  }
  for (const auto& [name, text] : {std::pair{"elements.svgz", elements + "</svg>"},
                                   std::pair{"filters.svgz", filters + "</svg>"}}) {
    const std::string packed = (fs::path(dir) / name).string();
    WriteText(packed + ".txt", text);
    const ChildResult zipped =
        RunChild({"/bin/sh", "-c", "gzip -c \"$0.txt\" > \"$0\"", packed}, {}, "");
    ASSERT_EQ(zipped.code, 0) << zipped.err;
    const std::optional<IconPixels> icon = ConvertIconFile(packed, error);
    if (!icon) {
      EXPECT_FALSE(error.empty()) << name;
    }
  }

  WriteText(dir + "/beside.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
  fs::create_directories(dir + "/sub");
  WriteText(dir + "/sub/inner.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
  ASSERT_EQ(mkfifo((dir + "/pipe.png").c_str(), 0600), 0);
  fs::create_symlink(dir + "/beside.svg", dir + "/link.svg");
  const std::string head =
      "<svg xmlns='http://www.w3.org/2000/svg' "
      "xmlns:xlink='http://www.w3.org/1999/xlink' width='32' height='32'>";
  struct Case {
    const char* reference;
    bool drawn;
  } cases[] = {
      {"beside.svg", true},     {"#inner", true},        {"data:image/png;base64,AAAA", true},
      {"pipe.png", false},      {"link.svg", false},     {"sub/inner.svg", false},
      {"../beside.svg", false}, {"/dev/zero", false},    {"file:///etc/passwd", false},
      {"missing.svg", false},   {"be%73ide.svg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    WriteText(dir + "/refers.svg", head + "<image xlink:href='" + c.reference +
                                       "' width='8' height='8'/><rect width='32' height='32' "
                                       "fill='#00f'/></svg>");
    EXPECT_EQ(ConvertIconFile(dir + "/refers.svg", error).has_value(), c.drawn) << error;
  }
  EXPECT_EQ(SvgReferences("<a href = \"x.svg#f\"/><b xlink:href='#g' style='fill:url(y.svg#h)'/>"
                          "<style>@import 'z.css';</style><c nohref='w'/>"),
            (std::vector<std::string>{"x.svg", "y.svg", "z.css"}));
  fs::remove_all(dir);
}
