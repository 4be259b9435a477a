// The text viewer on screen: layout and page buttons, moving by line, page,
// start, end and wheel, the open prompt, the failure messages, closing, and
// the ways in from the desktop.
#include "TextView.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuiltInAccessories.h"
#include "CodePage.h"
#include "DialogLayout.h"
#include "Launch.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "ShellDialogs.h"
#include "ViewerKit.h"
#include "WidgetSupport.h"

namespace fs = std::filesystem;

namespace {

class TextViewTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    InstallAccessories(BuiltInAccessories());
    PaintDesktop();
    SaveScreen("DESKTOP");
    desktop = Pixels();
  }

  // Something on every part of the screen, so that whatever the viewer leaves
  // behind shows.
  static void PaintDesktop() {
    for (int y = 0; y < ScreenHeight; y += 3) {
      DrawLine(0, y, ScreenWidth - 1, (y * 5) % ScreenHeight, y / 3 % 16);
    }
  }

  // A long text with every kind of line: breaks, tabs, plain forms and
  // characters without a glyph.
  static std::string MixedLines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) {
      text += std::to_string(i) + "\t";
      if (i % 7 == 0) text += std::string(100 + i, static_cast<char>('a' + i % 26));
      if (i % 5 == 0) text += "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE6\x97\xA5 \x01";
      if (i % 3 == 0) text += "\xE2\x94\x82 box \xE2\x94\x80\xE2\x94\xBC";
      text += "\r\n";
    }
    return text;
  }

  // Runs the viewer with the script, which must close it; false when the
  // script ran out first.
  bool View(const std::string& fileName, const std::string& script) {
    Script(script);
    const int code = Run([&] { RunAccessory(TextViewerId, fileName); });
    EXPECT_EQ(code, -1) << "the script ran out with the viewer open";
    return code == -1;
  }

  // The error box with this heading and text, as it is drawn.
  std::vector<uint8_t> ErrorBoxOf(const std::string& heading, const std::string& text,
                                  RectRecord& where) {
    MessageBoxLayout layout = LayoutMessageBox(text, MessageKind::Error);
    DrawMessageBoxFace(layout, heading);
    where = layout.window;
    return Region(Pixels(), where);
  }
  bool ButtonShown(const std::vector<uint8_t>& pixels, const ButtonRecord& b) {
    return CountColour(pixels, b.x + 2, b.y + 2, b.x + b.width - 2, b.y + b.height - 2,
                       ThemeColors.ClrButton) > 0;
  }
  // Script lines that erase n characters of a text box.
  static std::string Erase(size_t n) {
    std::string keys;
    for (size_t i = 0; i < n; ++i) keys += "key Backspace\n";
    return keys;
  }
  // Script lines that answer the open prompt: open it, edit the answer (the
  // current name of length n) into text, confirm.
  static std::string Answer(size_t n, const std::string& text) {
    return "key o\nkey n\n" + Erase(n) + "type " + text + "\nkey Enter\nkey Enter";
  }
  static std::string ClickOn(const RectRecord& r) {
    return "click " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + r.height / 2);
  }

  // Pictures of the same size compared, with the number of pixels that differ.
  static testing::AssertionResult Same(const std::vector<uint8_t>& a,
                                       const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return testing::AssertionFailure() << "different sizes";
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    if (differ == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differ << " pixels differ";
  }

  std::vector<uint8_t> desktop;
};

TEST_F(TextViewTest, PageButtonsAndTheLastPositionFollowTheLength) {
  struct Case {
    int lines;
    bool pageButtons;
    int64_t lastTop;
  };
  const Case cases[] = {{25, false, 1}, {26, true, 2}, {27, true, 3}, {60, true, 36}};
  ThemeColors = DistinctColours();  // the buttons' face apart from the window's
  const TextViewLayout layout = LayoutTextViewer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string path = File("LINES.TXT", NumberedLines(c.lines));
    const size_t first = Mark();
    Script("key End");
    const size_t end = Mark();
    Script("key PgDn\nkey Down\nkey d");
    const size_t after = Mark();
    ASSERT_TRUE(View(path, "key c"));
    EXPECT_EQ(TextLineCount(), 1) << "closing gives the store back";
    EXPECT_EQ(ButtonShown(Snapped(first), layout.pageUp), c.pageButtons);
    EXPECT_EQ(ButtonShown(Snapped(first), layout.pageDown), c.pageButtons);
    EXPECT_TRUE(ButtonShown(Snapped(first), layout.close));
    EXPECT_TRUE(Same(TextArea(Snapped(first)), PageOf(path, 1)));
    EXPECT_TRUE(Same(TextArea(Snapped(end)), PageOf(path, c.lastTop)));
    EXPECT_EQ(TextLineCount(), c.lines + 2);
    EXPECT_TRUE(Same(Snapped(after), Snapped(end))) << "nothing lies beyond the end";
  }
}

TEST_F(TextViewTest, MovingByOneRowEqualsAFullRedraw) {
  const std::string path = File("MIXED.TXT", MixedLines(150));
  struct Step {
    const char* keys;
    int64_t top;
  };
  const Step steps[] = {{"key PgDn", 28},
                        {"key Down\nkey Down\nkey Down", 31},
                        {"key Up", 30},
                        {"wheel -2", 36},
                        {"wheel 1", 33},
                        {"wheel 20", 1},
                        {"key Up", 1},
                        {"wheel -9", 28},
                        {"key End\nkey Down", 0},
                        {"key Home\nkey PgUp", 1}};
  std::vector<size_t> marks;
  for (const Step& s : steps) {
    Script(s.keys);
    marks.push_back(marks.size() == 1 ? Snap("textview_long_midway") : Mark());
  }
  ASSERT_TRUE(View(path, "key c"));
  ASSERT_TRUE(LoadTextFile(path));
  const int64_t lastTop = TextLineCount() - 26;
  for (size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(steps[i].keys);
    const std::vector<uint8_t> shown = Snapped(marks[i]);
    EXPECT_TRUE(Same(TextArea(shown), PageOf(path, steps[i].top == 0 ? lastTop : steps[i].top)));
    EXPECT_TRUE(SameOutside(shown, Snapped(marks[0]), 7, 69, 633, 473));
  }
}

TEST_F(TextViewTest, ShortFileAndEmptyViewerForReview) {
  const std::string path =
      File("SHORT.TXT", "A short file.\r\n\tTabbed, caf\xC3\xA9, \xE6\x97\xA5.\r\n");
  Snap("textview_short");
  ASSERT_TRUE(View(path, "key c"));
  Snap("textview_empty");
  ASSERT_TRUE(View("", "key c"));
}

TEST_F(TextViewTest, APcFileAndTheSameTextInUtf8ShowAlike) {
  // Letters, box drawing, shades, Greek letters and signs of the PC character
  // set, as its bytes and in UTF-8; they show as themselves, not as their
  // plain forms.
  const std::string pc =
      "K\x84ytt\x94ohje \x8E\x84ni.txt \x80\x87 \xA5\xA4 \xA8\xAD \xAE\xAF \x9C\x9D\r\n"
      "\xC9\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB \xDA\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xBF "
      "\xB0\xB0\xB1\xB1\xB2\xB2\xDB\xDB\r\n"
      "\xBA \xE0 \xBA \xE1 \xBA \xB3 \x8E \xB3 \xA4 \xB3 \xDC\xDC\xDF\xDF\xDD\xDE\xDD\xDE\r\n"
      "\xCC\xCD\xCD\xCD\xCE\xCD\xCD\xCD\xB9 \xC3\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xB4 "
      "\xD5\xCD\xD1\xCD\xB8 \xD6\xC4\xD2\xC4\xB7\r\n"
      "\xC8\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC \xC0\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xD9 "
      "\xD4\xCD\xCF\xCD\xBE \xD3\xC4\xD0\xC4\xBD\r\n"
      "\xE3\xE4\xEA\xEC \xF1\xF2\xF3\xF6\xF8\xFB\xFD \xC6\xD8\xB5 \xC7\xD7\xB6\r\n";
  const std::string pcFile = File("PC.TXT", pc);
  const std::string utf8File = File("UTF8.TXT", Utf8FromCp437(pc));
  const std::string plainFile = File("PLAIN.TXT", "Kayttoohje Aani.txt\r\n+--+--+\r\n");
  const size_t asPc = Snap("textview_code_page");
  ASSERT_TRUE(View(pcFile, "key c"));
  const size_t asUtf8 = Mark();
  ASSERT_TRUE(View(utf8File, "key c"));
  const size_t asPlain = Mark();
  ASSERT_TRUE(View(plainFile, "key c"));
  EXPECT_TRUE(Same(TextArea(Snapped(asPc)), TextArea(Snapped(asUtf8))));
  EXPECT_FALSE(Same(TextArea(Snapped(asPc)), TextArea(Snapped(asPlain))));
}

TEST_F(TextViewTest, LettersOutsideThePcSetShowAsTheirPlainLetters) {
  // Romanian and Vietnamese in UTF-8, and the same words as the PC shows them.
  const std::string utf8File =
      File("RO.TXT", "\xC8\x98tiin\xC8\x9B\xC4\x83 Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t\r\n");
  const std::string pcFile = File("PLAIN.TXT", "Stiinta Ti\x88ng Viet\r\n");
  const size_t asUtf8 = Snap("textview_decomposed");
  ASSERT_TRUE(View(utf8File, "key c"));
  const size_t asPc = Mark();
  ASSERT_TRUE(View(pcFile, "key c"));
  EXPECT_TRUE(Same(TextArea(Snapped(asUtf8)), TextArea(Snapped(asPc))));
}

TEST_F(TextViewTest, ALinkToAFileOfAnAccentedNameOpensIt) {
  // "Käyttöohje.txt" on the disk; the link names it in the PC character set,
  // as typed into the link editor.
  std::ofstream(tempRoot + "/C/TARVO/K\xC3\xA4ytt\xC3\xB6ohje.txt", std::ios::binary)
      << "K\xC3\xA4ytt\xC3\xB6ohje\r\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\r\n";
  const std::string name = "C:\\TARVO\\K\x84ytt\x94ohje.txt";
  const size_t shown = Mark();
  Script("key c");
  EXPECT_EQ(Run([] {
              std::string program = "K\x84ytt\x94ohje.txt", parameters, path = "%TARVO100%";
              int16_t pause = 0;
              LaunchProgram({program, {}, parameters, path, pause == -1});
            }),
            -1);
  EXPECT_TRUE(Same(TitleBar(Snapped(shown)), TitleOf("Textviewer - " + name)));
  EXPECT_TRUE(Same(TextArea(Snapped(shown)), PageOf(name, 1)));
  EXPECT_FALSE(Same(TextArea(Snapped(shown)), TextArea(desktop)));
}

TEST_F(TextViewTest, KeysAndHiddenButtonsAreInertWhileNothingMoves) {
  const TextViewLayout layout = LayoutTextViewer();
  const std::string inert =
      "key Up\nkey Down\nkey PgUp\nkey PgDn\nkey Home\nkey End\nkey u\n"
      "key d\nwheel 1\nwheel -1\n" +
      ClickOn(layout.pageDown) + "\n" + ClickOn(layout.pageUp);
  // Empty, the page buttons are drawn but do nothing; with a short text they
  // are not drawn, and a press and release where they would be draws nothing
  // (a button that tracked the press would be drawn raised on release).
  for (const std::string& content : {std::string(), NumberedLines(5)}) {
    const std::string path = content.empty() ? "" : File("FIVE.TXT", content);
    const size_t before = Mark();
    Script(inert);
    const size_t after = Mark();
    ASSERT_TRUE(View(path, "key c"));
    EXPECT_TRUE(Same(Snapped(after), Snapped(before))) << path;
  }
}

TEST_F(TextViewTest, PageButtonsAndCloseByMouse) {
  const TextViewLayout layout = LayoutTextViewer();
  const std::string path = File("LONG.TXT", NumberedLines(100));
  Script(ClickOn(layout.pageDown) + "\n" + ClickOn(layout.pageDown));
  const size_t down = Mark();
  Script(ClickOn(layout.pageUp));
  const size_t up = Mark();
  ASSERT_TRUE(View(path, ClickOn(layout.close)));
  EXPECT_TRUE(Same(TextArea(Snapped(down)), PageOf(path, 55)));
  EXPECT_TRUE(Same(TextArea(Snapped(up)), PageOf(path, 28)));
}

TEST_F(TextViewTest, TheCaptionHoldsAtMost40Characters) {
  struct Case {
    std::string file;
    std::string caption;
  };
  fs::create_directories(Host("A_RATHER_LONG_FOLDER/DEEPER"));
  const Case cases[] = {
      {"C:\\TARVO\\A.TXT", "Textviewer - C:\\TARVO\\A.TXT"},
      {"C:\\TARVO\\A_RATHER_LONG_FOLDER\\DEEPER\\NOTES.TXT",
       "Textviewer - C:\\TARVO\\A_RATHER_LONG_FOLD"},
  };
  for (const Case& c : cases) {
    std::ofstream(Host(c.file.substr(9))) << "text\r\n";
    const size_t shown = Mark();
    ASSERT_TRUE(View(c.file, "key c"));
    EXPECT_TRUE(Same(TitleBar(Snapped(shown)), TitleOf(c.caption))) << c.file;
  }
  const size_t empty = Mark();
  ASSERT_TRUE(View("", "key c"));
  EXPECT_TRUE(Same(TitleBar(Snapped(empty)), TitleOf("Textviewer")));
}

TEST_F(TextViewTest, WithTodaysHabitsTheCaptionCutsTheNameAtItsStart) {
  WriteSetting(Setting::TodaysHabits, "1");
  struct Case {
    std::string folder;  // below the install directory
    std::string caption;
  };
  const Case cases[] = {
      {"", "Textviewer - C:\\TARVO\\NOTES.TXT"},
      // The caption's 40 characters hold "..." and the name's last 24.
      {"A_RATHER_LONG_FOLDER", "Textviewer - ...ER_LONG_FOLDER\\NOTES.TXT"},
      {"A_RATHER_LONG_FOLDER/DEEPER", "Textviewer - ..._FOLDER\\DEEPER\\NOTES.TXT"},
      {"A_RATHER_LONG_FOLDER/DEEPER/" + std::string(30, 'X'),
       "Textviewer - ..." + std::string(14, 'X') + "\\NOTES.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    fs::create_directories(Host(c.folder));
    std::ofstream(Host((c.folder.empty() ? "" : c.folder + "/") + "NOTES.TXT")) << "text\r\n";
    std::string file = "C:\\TARVO\\" + c.folder + (c.folder.empty() ? "" : "\\") + "NOTES.TXT";
    std::replace(file.begin(), file.end(), '/', '\\');
    const size_t shown = Mark();
    ASSERT_TRUE(View(file, "key c"));
    EXPECT_TRUE(Same(TitleBar(Snapped(shown)), TitleOf(c.caption))) << file;
  }
}

TEST_F(TextViewTest, WithTodaysHabitsAFileErrorNamesTheFile) {
  WriteSetting(Setting::TodaysHabits, "1");
  const std::string shown = File("SHOWN.TXT", NumberedLines(40));
  const std::string missing = "C:\\TARVO\\MISSING.TXT";
  RestoreScreen("DESKTOP");
  // The prompt takes the typed path in place of the name it offers.
  Script("key o\ntype " + missing + "\nkey Enter");
  const size_t box = Snap("textview_fail_named");
  Script("key Enter");
  ASSERT_TRUE(View(shown, "key c"));
  RectRecord where;
  const std::vector<uint8_t> expectedBox =
      ErrorBoxOf("File not found",
                 missing + "\rTextviewer could not find the file you are trying to load.", where);
  EXPECT_TRUE(Same(Region(Snapped(box), where), expectedBox));
}

TEST_F(TextViewTest, TheOpenPromptLoadsAnotherFileButNotTheSameOneAgain) {
  const std::string first = File("FIRST.TXT", NumberedLines(80));
  const std::string second = File("SECOND.TXT", MixedLines(40));
  Script("key Down\nkey Down\nkey o");
  Snap("textview_open_prompt");
  // Cancelled, and the same file named in other letters (no other file has
  // that name): the page stays where it was, so nothing was reloaded.
  Script("key Esc\n" + Answer(first.size(), "c:\\tarvo\\first.txt"));
  const size_t same = Mark();
  Script(Answer(first.size(), "c:\\tarvo\\second.txt"));
  const size_t other = Mark();
  ASSERT_TRUE(View(first, "key c"));
  EXPECT_TRUE(Same(TextArea(Snapped(same)), PageOf(first, 3)));
  EXPECT_TRUE(Same(TitleBar(Snapped(same)), TitleOf("Textviewer - " + first)));
  EXPECT_TRUE(Same(TextArea(Snapped(other)), PageOf(second, 1)));
  // The caption holds the name as typed.
  EXPECT_TRUE(Same(TitleBar(Snapped(other)), TitleOf("Textviewer - c:\\tarvo\\second.txt")));
}

// With today's habits the prompt takes the typed path in place of the name
// it offers, a host path too, and opens it with Enter.
TEST_F(TextViewTest, WithTodaysHabitsATypedPathOpensAtOnce) {
  WriteSetting(Setting::TodaysHabits, "1");
  const std::string first = File("FIRST.TXT", NumberedLines(80));
  const std::string second = File("SECOND.TXT", MixedLines(40));
  Script("key o\ntype " + root + "/SECOND.TXT\nkey Enter");
  const size_t other = Mark();
  ASSERT_TRUE(View(first, "key c"));
  EXPECT_TRUE(Same(TextArea(Snapped(other)), PageOf(second, 1)));
}

// Three files whose names differ only in letter case: each typed name opens
// its own file, and the caption shows it as typed.
TEST_F(TextViewTest, TheOpenPromptOpensTheFileOfExactlyTheTypedName) {
  const std::string start = File("START.TXT", NumberedLines(10));
  const char* const names[] = {"NOTES.TXT", "notes.txt", "Notes.txt"};
  std::vector<size_t> shown;
  std::string previous = start;
  for (const char* name : names) {
    WriteText(name, std::string("This is ") + name + "\r\n");
    Script(Answer(previous.size(), std::string("C:\\TARVO\\") + name));
    shown.push_back(Mark());
    previous = std::string("C:\\TARVO\\") + name;
  }
  ASSERT_TRUE(View(start, "key c"));
  for (size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(
        Same(TextArea(Snapped(shown[i])), PageOf(std::string("C:\\TARVO\\") + names[i], 1)));
    EXPECT_TRUE(Same(TitleBar(Snapped(shown[i])),
                     TitleOf(std::string("Textviewer - C:\\TARVO\\") + names[i])));
  }
}

TEST_F(TextViewTest, FailuresAreReportedAndLeaveAUsableViewer) {
  const std::string shown = File("SHOWN.TXT", NumberedLines(40));
  const std::string empty = File("EMPTY.TXT", "");
  const std::string missing = "C:\\TARVO\\MISSING.TXT";
  const std::string notFound = "Textviewer could not find the file you are trying to load.";
  const std::string unknown = "An unknown error occurred while trying\rto load the file.";
  // A file the system lists with a length but refuses to read.
  const std::string refused = "/sys/bus/pci/rescan";
  struct Case {
    std::string what;
    std::string start;  // the file the viewer starts with
    std::string open;   // the file then opened ("" none)
    std::string heading;
    std::string text;
    bool viewerShown;
  };
  std::vector<Case> cases = {
      {"start_missing", missing, "", "File not found", missing + "\r" + notFound, false},
      {"start_empty", empty, "", "File not found", empty + "\r" + notFound, false},
      {"open_missing", shown, missing, "File not found", notFound, true},
      {"open_empty", shown, empty, "File not found", notFound, true},
  };
  if (fs::exists(refused)) {
    cases.push_back({"open_refused", shown, refused, "Could not load file", unknown, true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestoreScreen("DESKTOP");
    if (!c.open.empty()) {
      Script(Answer(c.start.size(), c.open));
    }
    const size_t box = Snap("textview_fail_" + c.what);
    Script("key Enter");
    size_t after = 0, moved = 0;
    if (c.viewerShown) {
      after = Mark();
      Script("key PgDn");
      moved = Mark();
      ASSERT_TRUE(View(c.start, "key c"));
    } else {
      // Back at once (the script would run out in a viewer), on the desktop.
      EXPECT_EQ(Run([&] { RunAccessory(TextViewerId, c.start); }), -1);
      EXPECT_TRUE(Same(Pixels(), desktop));
    }
    RectRecord where;
    const std::vector<uint8_t> expectedBox = ErrorBoxOf(c.heading, c.text, where);
    EXPECT_TRUE(Same(Region(Snapped(box), where), expectedBox));
    if (!c.viewerShown) continue;
    if (c.open.empty()) {
      // Nothing was loaded: the viewer is empty and stays so.
      EXPECT_TRUE(Same(TitleBar(Snapped(after)), TitleOf("Textviewer")));
      EXPECT_TRUE(Same(Snapped(moved), Snapped(after)));
    } else {
      // The text shown before stays, whole, and still moves.
      EXPECT_TRUE(Same(TitleBar(Snapped(after)), TitleOf("Textviewer - " + c.start)));
      EXPECT_TRUE(Same(TextArea(Snapped(after)), PageOf(c.start, 1)));
      EXPECT_TRUE(Same(TextArea(Snapped(moved)), PageOf(c.start, 16)));
    }
  }
}

// A clock that runs 0.3 s at every reading, so that every piece of a load
// takes longer than a moment; keeps the plaque whenever a picture would be
// presented.
class SlowClockBackend : public HeadlessBackend {
 public:
  double TimeOfDay() override { return HeadlessBackend::TimeOfDay() + (elapsed += 0.3); }
  void Query(QueryKind kind) override {
    const RectRecord p = LayoutTextViewer().plaque;
    std::vector<uint8_t> plaque;
    for (int y = p.y; y <= p.y + p.height; ++y) {
      for (int x = p.x; x <= p.x + p.width; ++x) plaque.push_back(GetPixel(x, y));
    }
    plaques.push_back(plaque);
    HeadlessBackend::Query(kind);
  }
  double elapsed = 0;
  std::vector<std::vector<uint8_t>> plaques;
};

TEST_F(TextViewTest, ASlowLoadShowsItsProgressOnThePlaque) {
  const std::string path = File("SLOW.TXT", NumberedLines(2000000));
  const int64_t length = static_cast<int64_t>(fs::file_size(Host("SLOW.TXT")));
  InstallBackend(std::make_unique<SlowClockBackend>());
  auto& clock = static_cast<SlowClockBackend&>(CurrentBackend());
  ASSERT_TRUE(LoadTextFile(path));
  ASSERT_GE(clock.plaques.size(), 5u);
  // Each piece of a megabyte moves the percentage on; it stops short of 100.
  const std::vector<std::vector<uint8_t>> shown = clock.plaques;
  for (size_t i = 0; i < shown.size(); ++i) {
    const int64_t done = std::min<int64_t>(int64_t(i + 1) << 20, length);
    const int percent = static_cast<int>(std::min<int64_t>(done * 100 / length, 99));
    ButtonRecord plaque = LayoutTextViewer().plaque;
    plaque.caption.Set("Loading file... " + std::to_string(percent) + "%");
    DrawButton(plaque);
    EXPECT_TRUE(Same(shown[i], Region(Pixels(), plaque))) << percent << "%";
  }
  ReviewShot("textview_loading");
}

TEST_F(TextViewTest, ClosingRestoresTheDesktopPixelForPixel) {
  const std::string path = File("MIXED.TXT", MixedLines(60));
  ASSERT_TRUE(View(path, "key Down\nwheel -1\nkey PgDn\nkey o\nkey Esc\nkey Esc"));
  EXPECT_EQ(ScreenDiff(Pixels(), desktop), "");
  EXPECT_EQ(TextLineCount(), 1);
}

// The ways in from the desktop: the shipped "Read me" link (a document with
// the viewer as its association), the "Text viewer" link (the built-in) with
// "Open file...", and a document typed into the Run dialog.
TEST_F(TextViewTest, TheDesktopOpensDocumentsInTheViewer) {
  const std::string readme = "C:\\TARVO\\README.TXT";
  ASSERT_TRUE(Exists("README.TXT"));
  struct Case {
    const char* what;
    std::string script;  // before the viewer shows the read-me
    std::function<void()> start;
  };
  const Case cases[] = {
      {"the Read me link", "",
       [] {
         std::string program = "README.TXT", parameters, path = "%TARVO100%";
         int16_t pause = 0;
         LaunchProgram({program, {}, parameters, path, pause == -1});
       }},
      {"the Text viewer link", Answer(0, readme),
       [] {
         std::string program, parameters, path = "\rTEXTVIEW";
         int16_t pause = 0;
         LaunchProgram({program, {}, parameters, path, pause == -1});
       }},
      {"the Run dialog", "key n\n" + Erase(3) + "type " + readme + "\nkey Enter\nkey Enter",
       [] { RunCommand(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script(c.script);
    const size_t shown = Mark();
    Script("key c");
    EXPECT_EQ(Run(c.start), -1);
    EXPECT_TRUE(Same(TitleBar(Snapped(shown)), TitleOf("Textviewer - " + readme)));
    EXPECT_TRUE(Same(TextArea(Snapped(shown)), PageOf(readme, 1)));
  }
}

}  // namespace
