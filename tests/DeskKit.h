// Helpers for the tests of the link menu, the link editor and the desktop
// dialogs: link-file fixtures, and a headless backend that keeps a copy of the
// canvas whenever a marked "shot" event of the script is taken, so that a test
// can look at the screen of a modal loop while it is waiting.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Backend.h"
#include "Canvas.h"
#include "Desktop.h"
#include "Devices.h"
#include "DialogLayout.h"
#include "Fixture.h"
#include "Headless.h"
#include "Input.h"
#include "LinkPage.h"
#include "LinkStart.h"
#include "Links.h"
#include "OwnedFiles.h"
#include "Settings.h"
#include "Theme.h"

// A headless backend that copies the canvas when one of the marked events (the
// "shot" lines added by DeskTest::Snap) is applied, and notes the simulated
// time of the first keyboard poll.
class SnappingBackend : public HeadlessBackend {
 public:
  void Query(QueryKind kind) override {
    if (kind == QueryKind::Keyboard && firstKeyPoll < 0) firstKeyPoll = Now();
    const size_t before = NextEvent();
    HeadlessBackend::Query(kind);
    if (NextEvent() > before && marks.count(before)) {
      const auto& p = TheCanvas().pixels;
      snaps[before] = std::vector<uint8_t>(p.begin(), p.end());
    }
    if (NextEvent() > before && actions.count(before)) actions[before]();
  }
  std::set<size_t> marks;
  // Run when the event of that index is applied (for changes behind the
  // shell's back while a screen is shown).
  std::map<size_t, std::function<void()>> actions;
  std::map<size_t, std::vector<uint8_t>> snaps;
  int64_t firstKeyPoll = -1;
};

inline LinkRecord MakeLink(const std::string& description, int16_t x, int16_t y,
                           const std::string& program = "", const std::string& path = "",
                           const std::string& image = "PROGRAM") {
  LinkRecord link;
  std::memset(&link, ' ', sizeof link);
  auto put = [](char* field, size_t size, const std::string& text) {
    std::copy_n(text.data(), std::min(size, text.size()), field);
  };
  put(link.Description, sizeof link.Description, description);
  put(link.Program, sizeof link.Program, program);
  put(link.Path, sizeof link.Path, path);
  put(link.Image, sizeof link.Image, image);
  link.PauseAfter = 0;
  link.X = x;
  link.Y = y;
  return link;
}

// The records of a link file's bytes (after its two-byte count), as many
// whole records as there are.
inline LinkTable ParseLinks(const std::string& bytes) {
  LinkTable links;
  for (size_t at = 2; at + sizeof(LinkRecord) <= bytes.size(); at += sizeof(LinkRecord)) {
    LinkRecord link;
    std::memcpy(&link, bytes.data() + at, sizeof link);
    links.push_back(link);
  }
  return links;
}

// A text field without its trailing blanks.
template <size_t N>
std::string Field(const char (&field)[N]) {
  size_t n = N;
  while (n > 0 && field[n - 1] == ' ') --n;
  return std::string(field, n);
}

// A shell tree with the graphics screen open, a desktop of links drawn as the
// desktop shows it with the menu bar hidden, and a SnappingBackend.
class DeskTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallBackend(std::make_unique<SnappingBackend>());
    OpenShell();
    SetSetting("TARVO.CFG", "Animations", "0");
  }

  SnappingBackend& Snapper() { return static_cast<SnappingBackend&>(CurrentBackend()); }

  // Whether the picture (a Snapped canvas) shows the message box of notice,
  // of that kind, face and text.
  static bool ShowsMessageBox(const std::vector<uint8_t>& picture, const FileNotice& notice,
                              MessageKind kind) {
    if (picture.empty()) return false;
    auto& canvas = TheCanvas().pixels;
    const std::vector<uint8_t> now(canvas.begin(), canvas.end());
    std::copy(picture.begin(), picture.end(), canvas.begin());
    MessageBoxLayout layout = LayoutMessageBox(notice.message, kind);
    DrawMessageBoxFace(layout, notice.heading);
    const bool same = std::equal(picture.begin(), picture.end(), canvas.begin());
    std::copy(now.begin(), now.end(), canvas.begin());
    return same;
  }

  // Adds a "shot" event that writes <build>/shots/<name>.png for review and
  // keeps the canvas of that moment; returns the key for Snapped.
  size_t Snap(const std::string& name) {
    const size_t index = Headless().EventCount();
    Script("shot " + ShotPath(name));
    Snapper().marks.insert(index);
    return index;
  }
  // Runs action when the script reaches this point (a "wait 0" event).
  void AtThisPoint(std::function<void()> action) {
    const size_t index = Headless().EventCount();
    Script("wait 0");
    Snapper().actions[index] = std::move(action);
  }
  // The same without a review shot: the picture only goes to the test's tree.
  size_t Mark() {
    const size_t index = Headless().EventCount();
    Script("shot " + tempRoot + "/mark.png");
    Snapper().marks.insert(index);
    return index;
  }
  // The canvas kept for a Snap or Mark; empty when the shot was never taken.
  std::vector<uint8_t> Snapped(size_t key) {
    auto it = Snapper().snaps.find(key);
    return it == Snapper().snaps.end() ? std::vector<uint8_t>{} : it->second;
  }
  static std::string ShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(BinDir()).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
  }

  void SetSetting(const std::string& file, const std::string& key, const std::string& value) {
    WriteSetting("DATA\\CONFIG\\" + file, key, value);
  }

  std::string LinkFileBytes() const { return ReadText("DATA\\CONFIG\\DESKLINK.DAT"); }
  void WriteLinkFile(const LinkTable& links) const {
    std::string bytes(2, '\0');
    const int16_t n = static_cast<int16_t>(links.size());
    std::memcpy(bytes.data(), &n, 2);
    for (const LinkRecord& link : links) {
      bytes.append(reinterpret_cast<const char*>(&link), sizeof link);
    }
    WriteText("DATA\\CONFIG\\DESKLINK.DAT", bytes);
  }
  LinkTable ReadLinkFile() const { return ParseLinks(LinkFileBytes()); }
  // Writes the links, loads them and paints the desktop under a hidden menu
  // bar, as the desktop's screen is when it opens the link menu.
  void ShowDesktop(const LinkTable& links) {
    WriteLinkFile(links);
    desk.Load();
    desk.Repaint(0);
    HideMenuBar();
  }

  // The desktop's page of links, as the screens under test are given it, and
  // the same page as the accessories run over it.
  LinkPage desk;
  PageBackdrop backdrop{desk};

  static int Pixel(const std::vector<uint8_t>& pixels, int x, int y) {
    return pixels.at(static_cast<size_t>(y) * ScreenWidth + x);
  }
  // How many pixels of the box (corners included) have colour.
  static int CountColour(const std::vector<uint8_t>& pixels, int x1, int y1, int x2, int y2,
                         int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += Pixel(pixels, x, y) == colour;
    }
    return n;
  }
  // True when the two pictures agree everywhere outside the box.
  static bool SameOutside(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x1,
                          int y1, int x2, int y2) {
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        if (x >= x1 && x <= x2 && y >= y1 && y <= y2) continue;
        if (Pixel(a, x, y) != Pixel(b, x, y)) return false;
      }
    }
    return true;
  }
};

// Writes a file of content, making its folders.
inline void Touch(const std::filesystem::path& path, const std::string& content = "x") {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// The path of a folder below base of exactly chars characters, as a person's
// folders nest ("/Quarterly Reports" after "/Quarterly Reports", the last
// one lengthened with "x"); base itself when it is as long already. Made.
inline std::string DeepFolder(std::string base, size_t chars) {
  const std::string step = "/Quarterly Reports";
  while (base.size() + step.size() <= chars) base += step;
  if (base.size() < chars) base.resize(chars, 'x');
  std::filesystem::create_directories(base);
  return base;
}

// A desktop test whose home folder is homeDir, <tmp>/C/HOME (drive C: maps
// <tmp>/C); HOME is given back as it was afterwards.
class HomeTreeTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    if (const char* home = std::getenv("HOME")) savedHome = home;
    homeDir = tempRoot + "/C/HOME";
    setenv("HOME", homeDir.c_str(), 1);
  }
  void TearDown() override {
    if (savedHome) {
      setenv("HOME", savedHome->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
    DeskTest::TearDown();
  }
  std::string homeDir;

 private:
  std::optional<std::string> savedHome;
};
