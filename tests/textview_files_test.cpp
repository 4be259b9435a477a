// The text viewer on files that are large or change while they are shown:
// the first page of a file far larger than the memory, the end of one that
// takes a while to reach, the redraw once a file turns out to be in the PC
// character set, and files truncated, rewritten, grown or replaced under it.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DialogLayout.h"
#include "Screens.h"
#include "TextView.h"
#include "ViewerKit.h"
#include "WidgetSupport.h"

namespace fs = std::filesystem;

namespace {

// Keeps the canvas of the first keyboard poll (the first picture a person
// sees) and runs an action when an event of the script is applied, so that a
// file can change while the viewer shows it.
class ChangingBackend : public SnappingBackend {
 public:
  void Query(QueryKind kind) override {
    const size_t before = NextEvent();
    SnappingBackend::Query(kind);
    if (kind == QueryKind::Keyboard && firstPicture.empty()) {
      const auto& p = TheCanvas().pixels;
      firstPicture.assign(p.begin(), p.end());
    }
    if (NextEvent() > before && actions.count(before)) actions[before]();
  }
  std::vector<uint8_t> firstPicture;  // cleared to take it again
  std::map<size_t, std::function<void()>> actions;
};

// The process's resident memory now and at its peak since the peak was last
// reset, in bytes.
struct Resident {
  int64_t now = 0;
  int64_t peak = 0;
};
Resident ResidentMemory() {
  Resident r;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) r.now = std::stoll(line.substr(6)) * 1024;
    if (line.rfind("VmHWM:", 0) == 0) r.peak = std::stoll(line.substr(6)) * 1024;
  }
  return r;
}
// Starts the peak afresh from the memory resident now.
void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

class TextViewFilesTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    InstallBackend(std::make_unique<ChangingBackend>());
    OpenShell();
    SaveScreen("DESKTOP");
  }
  ChangingBackend& Changer() { return static_cast<ChangingBackend&>(CurrentBackend()); }

  void TearDown() override {
    std::error_code ignored;
    for (const fs::path& p : outside) fs::remove(p, ignored);
    ViewerTest::TearDown();
  }
  // A file of length bytes that takes no room on the disk: zeros, with tail
  // as its last bytes. It lies in memory where the system offers a file
  // system there (holes read many times faster than from a disk), and the
  // tree holds a link to it.
  std::string SparseFile(const std::string& name, uintmax_t length, const std::string& tail) {
    std::string where = Host(name);
    std::error_code error;
    if (fs::is_directory("/dev/shm", error)) {
      const fs::path shared =
          fs::path("/dev/shm") / ("tarvo-" + std::to_string(getpid()) + "-" + name);
      std::ofstream(shared).close();
      fs::create_symlink(shared, where);
      outside.push_back(shared);
      where = shared.string();
    } else {
      WriteText(name, "");
    }
    fs::resize_file(where, length);
    if (!tail.empty()) {
      std::fstream out(where, std::ios::in | std::ios::out | std::ios::binary);
      out.seekp(static_cast<std::streamoff>(length - tail.size()));
      out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    }
    return "C:\\TARVO\\" + name;
  }

  bool View(const std::string& fileName, const std::string& script) {
    Script(script);
    Changer().firstPicture.clear();
    const int code = Run([&] { RunTextViewer(fileName); });
    EXPECT_EQ(code, -1) << "the script ran out with the viewer open";
    return code == -1;
  }
  // Runs action once the script has come this far.
  void Then(std::function<void()> action) {
    Changer().actions[Headless().EventCount()] = std::move(action);
    Script("shot " + tempRoot + "/change.png");
  }

  // The page as ViewerTest draws it, the viewer's lines released after it,
  // so that no file a test changes stays open in the viewer.
  std::vector<uint8_t> PageOf(const std::string& path, int64_t top) {
    std::vector<uint8_t> page = ViewerTest::PageOf(path, top);
    ReleaseTextLines();
    return page;
  }
  std::vector<uint8_t> EmptyTextArea() {
    TextViewLayout layout = LayoutTextViewer();
    DrawTextBox(layout.textArea, "");
    return TextArea(Pixels());
  }
  // Whether the plaque shows its progress in the picture, at some percentage.
  bool PlaqueShown(const std::vector<uint8_t>& pixels) {
    ButtonRecord plaque = LayoutTextViewer().plaque;
    const std::vector<uint8_t> shown = Region(pixels, plaque);
    for (int percent = 0; percent < 100; ++percent) {
      plaque.caption.Set("Loading file... " + std::to_string(percent) + "%");
      DrawButton(plaque);
      if (Region(Pixels(), plaque) == shown) return true;
    }
    return false;
  }

  std::vector<fs::path> outside;  // files made outside the tree
};

TEST_F(TextViewFilesTest, AFileLargerThanTheMemoryShowsItsFirstPageInLittleMemory) {
  const uintmax_t length = uintmax_t{64} << 30;
  const std::string huge = SparseFile("HUGE.TXT", length, "");
  // Its first page: pieces of 78 zeros, each a row of placeholders.
  const std::string start = File("START.TXT", std::string(100000, '\0'));
  Script("key PgDn\nkey Down");
  const size_t moved = Mark();
  ResetPeakMemory();
  const Resident idle = ResidentMemory();
  ASSERT_TRUE(View(huge, "key c"));
  const Resident after = ResidentMemory();
  EXPECT_TRUE(TextArea(Changer().firstPicture) == PageOf(start, 1));
  EXPECT_TRUE(TextArea(Snapped(moved)) == PageOf(start, 29));
  EXPECT_TRUE(TitleBar(Changer().firstPicture) == TitleOf("Textviewer - " + huge));
  const int64_t bound = (int64_t{32} << 20) + static_cast<int64_t>(length / 100);
  EXPECT_LE(after.peak - idle.now, bound) << "peak " << after.peak << ", idle " << idle.now;
}

TEST_F(TextViewFilesTest, EndWaitsForAMultiGigabyteFileWithThePlaque) {
  const std::string tail = "\nThe last line.\r\n";
  const uintmax_t length = uintmax_t{2} << 30;
  const std::string big = SparseFile("BIG.TXT", length, tail);
  // The same last page from a file whose zeros break at the same columns.
  const uintmax_t zeros = length - tail.size();
  const std::string same = File("SAME.TXT", std::string(size_t{78} * 40 + zeros % 78, '\0') + tail);
  Script("key End\nwait 0.6");
  const size_t waiting = Snap("textview_end_waiting");
  Script("wait 60");
  const size_t end = Mark();
  Script("key Down\nkey PgDn");
  const size_t still = Mark();
  ASSERT_TRUE(View(big, "key c"));
  EXPECT_TRUE(PlaqueShown(Snapped(waiting)));
  ASSERT_TRUE(LoadTextFile(same));
  const int64_t lastTop = TextLineCount() - 26;
  const std::vector<uint8_t> lastPage = PageOf(same, lastTop);
  EXPECT_TRUE(TextArea(Snapped(end)) == lastPage);
  EXPECT_TRUE(TextArea(Snapped(still)) == lastPage) << "nothing lies beyond the end";
}

TEST_F(TextViewFilesTest, EscapeClosesWhileTheViewerWaits) {
  const std::string big = SparseFile("BIG.TXT", uintmax_t{2} << 30, "");
  for (const std::string key : {"key Esc", "key c"}) {
    SCOPED_TRACE(key);
    const auto started = Headless().Now();
    ASSERT_TRUE(View(big, "key End\nwait 0.6\n" + key));
    // Closed well before the end could be reached (a piece of a megabyte
    // takes at least a poll of a millisecond).
    EXPECT_LT(Headless().Now() - started, 2000);
    EXPECT_EQ(TextLineCount(), 1);
  }
}

TEST_F(TextViewFilesTest, AFileFoundToBeInThePcCharacterSetIsDrawnAgain) {
  // Valid UTF-8 for its first 256 MB, then a byte that is not.
  const std::string head = "caf\xC3\xA9 \xE2\x94\x80\xE2\x94\xBC au lait\r\n" + NumberedLines(40);
  const std::string path = SparseFile("LATE.TXT", uintmax_t{256} << 20, "\x82\r\n");
  {
    std::fstream out(Host("LATE.TXT"), std::ios::in | std::ios::out | std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  const std::string utf8 = File("UTF8.TXT", head);
  Script("wait 20");
  const size_t later = Snap("textview_redrawn_pc_set");
  ASSERT_TRUE(View(path, "key c"));
  const std::vector<uint8_t> asUtf8 = PageOf(utf8, 1);
  const std::vector<uint8_t> asPc = PageOf(path, 1);
  ASSERT_FALSE(asUtf8 == asPc);
  EXPECT_TRUE(TextArea(Changer().firstPicture) == asUtf8);
  EXPECT_TRUE(TextArea(Snapped(later)) == asPc);
}

TEST_F(TextViewFilesTest, AFileThatChangesWhileShownIsNoticedOrKeptWhole) {
  const std::string original = NumberedLines(300);
  struct Case {
    const char* what;
    std::function<void(const std::string& host)> change;
    bool noticed;      // the viewer says so and shows the file again
    std::string then;  // the file's content afterwards ("" when kept whole)
  };
  const std::string shorter = NumberedLines(100, "Other");
  const std::string sameLength = NumberedLines(300, "Lime");
  const Case cases[] = {
      {"truncated to zero", [](const std::string& host) { fs::resize_file(host, 0); }, true, ""},
      {"rewritten shorter",
       [&](const std::string& host) { std::ofstream(host, std::ios::binary) << shorter; }, true,
       shorter},
      {"rewritten at the same length",
       [&](const std::string& host) {
         const auto written = fs::last_write_time(host);
         std::ofstream(host, std::ios::binary) << sameLength;
         fs::last_write_time(host, written + std::chrono::seconds(1));
       },
       true, sameLength},
      {"grown", [](const std::string& host) { std::ofstream(host, std::ios::app) << "more\r\n"; },
       false, ""},
      {"replaced",
       [](const std::string& host) {
         std::ofstream(host + ".new", std::ios::binary) << "new\r\n";
         fs::rename(host + ".new", host);
       },
       false, ""},
  };
  const std::string heading = "File changed";
  const std::string text =
      "The file was changed while it was shown.\rTextviewer shows it again from its start.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreScreen("DESKTOP");
    const std::string path = File("CHANGING.TXT", original);
    const std::string kept = File("KEPT.TXT", original);
    const std::string host = Host("CHANGING.TXT");
    Script("key PgDn\nkey Down");
    Then([&] { c.change(host); });
    const size_t box = Mark();
    if (c.noticed) Script("key Enter");
    const size_t shown = Mark();
    Script("key Down\nkey PgDn\nkey End");
    const size_t scrolled = Mark();
    ASSERT_TRUE(View(path, "key c"));

    MessageBoxLayout layout = LayoutMessageBox(text, MessageKind::Information);
    DrawMessageBoxFace(layout, heading);
    const std::vector<uint8_t> expectedBox = Region(Pixels(), layout.window);
    EXPECT_EQ(Region(Snapped(box), layout.window) == expectedBox, c.noticed);
    if (!c.noticed) {
      // What was shown stays, whole, and still moves to its end.
      EXPECT_TRUE(TextArea(Snapped(shown)) == PageOf(kept, 29));
      EXPECT_TRUE(TextArea(Snapped(scrolled)) == PageOf(kept, 302 - 26));
    } else if (c.then.empty()) {
      // Nothing is left to show: the viewer is empty and stays so.
      EXPECT_TRUE(TitleBar(Snapped(shown)) == TitleOf("Textviewer"));
      EXPECT_TRUE(TextArea(Snapped(shown)) == EmptyTextArea());
      EXPECT_TRUE(Snapped(scrolled) == Snapped(shown));
    } else {
      // The new content from its start, and nothing of the old past its end.
      const std::string now = File("NOW.TXT", c.then);
      EXPECT_TRUE(TitleBar(Snapped(shown)) == TitleOf("Textviewer - " + path));
      EXPECT_TRUE(TextArea(Snapped(shown)) == PageOf(now, 1));
      const int64_t lines = static_cast<int64_t>(std::count(c.then.begin(), c.then.end(), '\n'));
      EXPECT_TRUE(TextArea(Snapped(scrolled)) == PageOf(now, lines + 2 - 26));
    }
  }
}

}  // namespace
