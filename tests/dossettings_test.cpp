// The "DOS settings" page: its model, and the page reached from the link
// editor, driven by its controls, writing the program's profile when the
// link is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Controls.h"
#include "DeskKit.h"
#include "Dialogs.h"
#include "DosSettingsModel.h"
#include "DosSettingsPage.h"
#include "FileWindow.h"
#include "LinkEditor.h"
#include "Screens.h"

namespace {

namespace fs = std::filesystem;

TEST(DosSettingsModelTest, BoxesAreCheckedWhenTheUserChangedThem) {
  DosSettings hand;
  hand.cycles = {CyclesKind::Fixed, 3000};
  hand.memory = 100;  // more than DOSBox gives, as written by hand
  struct Case {
    const char* what;
    void (*change)(DosSettingsModel&);
    const char* error;  // the start of the message; "" when it passes
    void (*expect)(const DosSettings&);
  };
  const Case cases[] = {
      {"left as read, even where DOSBox would not take it", [](DosSettingsModel&) {}, "",
       [](const DosSettings& s) { EXPECT_EQ(s.memory, 100); }},
      {"max", [](DosSettingsModel& m) { m.speed = " MAX "; }, "",
       [](const DosSettings& s) { EXPECT_EQ(s.cycles.kind, CyclesKind::Max); }},
      {"fixed with its word", [](DosSettingsModel& m) { m.speed = "fixed 500"; }, "",
       [](const DosSettings& s) {
         EXPECT_EQ(s.cycles, (Cycles{CyclesKind::Fixed, 500}));
       }},
      {"no speed", [](DosSettingsModel& m) { m.speed = "fast"; }, "The speed is", nullptr},
      {"no cycles", [](DosSettingsModel& m) { m.speed = "0"; }, "The speed is", nullptr},
      {"memory", [](DosSettingsModel& m) { m.memory = "8"; }, "",
       [](const DosSettings& s) { EXPECT_EQ(s.memory, 8); }},
      {"too much memory", [](DosSettingsModel& m) { m.memory = "64"; }, "The memory is", nullptr},
      {"a CD on a chosen letter",
       [](DosSettingsModel& m) {
         std::string error;
         ASSERT_TRUE(m.SetImage(0, "/cd/KEEN.ISO", error));
         m.letters[0] = "g:";
       },
       "",
       [](const DosSettings& s) {
         EXPECT_EQ(s.images, (std::vector<DiskImage>{{"/cd/KEEN.ISO", 'G', ImageKind::CdRom}}));
       }},
      {"a CD is not C:",
       [](DosSettingsModel& m) {
         std::string error;
         ASSERT_TRUE(m.SetImage(0, "/cd/KEEN.CUE", error));
         m.letters[0] = "C";
       },
       "A CD image is a drive from D:", nullptr},
      {"a floppy is A: or B:",
       [](DosSettingsModel& m) {
         std::string error;
         ASSERT_TRUE(m.SetImage(1, "/fd/DISK.IMG", error));
         m.letters[1] = "D";
       },
       "A floppy image is drive A: or B:", nullptr},
      {"two images on one letter",
       [](DosSettingsModel& m) {
         std::string error;
         ASSERT_TRUE(m.SetImage(0, "/cd/ONE.ISO", error));
         ASSERT_TRUE(m.SetImage(1, "/cd/TWO.ISO", error));
         m.letters[1] = "D";
       },
       "Two images are drive D:", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DosSettingsModel model(hand);
    c.change(model);
    std::string error;
    const std::optional<DosSettings> result = model.Result(error);
    EXPECT_EQ(result.has_value(), std::string(c.error).empty()) << error;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    if (result && c.expect) c.expect(*result);
  }
}

TEST(DosSettingsModelTest, ChoicesStepRoundAndImagesAndCommandsAreChecked) {
  DosSettingsModel model{DosSettings()};
  EXPECT_EQ(model.MachineName(), "SVGA (S3)");
  model.StepMachine(-1);
  model.StepMachine(-1);
  EXPECT_EQ(model.Settings().machine, "ega");
  for (int i = 0; i < 5; ++i) model.StepMachine(-1);
  EXPECT_EQ(model.Settings().machine, "vesa_oldvbe") << "from the first to the last";
  model.StepSound(1);
  model.StepSound(1);
  EXPECT_EQ(model.SoundName(), "AdLib");
  model.StepSound(1);
  EXPECT_EQ(model.Settings().sound, SoundCard::None);

  std::string error;
  EXPECT_TRUE(model.SetImage(0, "/fd/A.IMG", error));
  EXPECT_TRUE(model.SetImage(1, "/fd/B.img", error));
  EXPECT_EQ(model.letters[1], "B") << "the second floppy";
  EXPECT_TRUE(model.SetImage(0, "/cd/KEEN.ISO", error));
  EXPECT_EQ(model.letters[0], "D");
  EXPECT_FALSE(model.SetImage(0, "/cd/README.TXT", error));
  EXPECT_NE(error.find("choose a CD image"), std::string::npos) << error;
  EXPECT_FALSE(model.SetImage(0, "/cd/a|b.iso", error));
  EXPECT_NE(error.find("\"|\""), std::string::npos) << error;
  EXPECT_EQ(model.Image(0)->host, "/cd/KEEN.ISO") << "a refused file leaves the image";
  model.RemoveImage(0);
  EXPECT_FALSE(model.Image(0));

  EXPECT_TRUE(model.SetCommand(0, "  SET BLASTER=A220 I7  ", error));
  EXPECT_TRUE(model.SetCommand(1, "LH MOUSE", error));
  EXPECT_TRUE(model.SetCommand(0, "SET BLASTER=A220", error));
  for (const char* bad : {"", "   ", "[cpu]", "# note", "%PATH%"}) {
    EXPECT_FALSE(model.SetCommand(2, bad, error)) << bad;
  }
  model.DeleteCommand(1);
  EXPECT_EQ(model.Commands(), std::vector<std::string>{"SET BLASTER=A220"});
}

// The pixels of a canvas in rect and one pixel beyond its right and bottom
// edges, where a window's or a button's shadow is.
std::vector<uint8_t> Region(const std::vector<uint8_t>& canvas, const RectRecord& rect) {
  std::vector<uint8_t> part;
  for (int y = rect.y; y <= rect.y + rect.height + 1; ++y) {
    const auto row = canvas.begin() + static_cast<ptrdiff_t>(y) * ScreenWidth;
    part.insert(part.end(), row + rect.x, row + rect.x + rect.width + 2);
  }
  return part;
}

// A DOS program KEEN.COM with its CD image in <home>/KEEN, linked from the
// desktop.
class DosPageTest : public HomeTreeTest {
 protected:
  void SetUp() override {
    HomeTreeTest::SetUp();
    Touch(homeDir + "/KEEN/KEEN.COM", "\xB4\x3C");
    Touch(homeDir + "/KEEN/KEEN.ISO", "CD001");
    SetSetting("TARVO.CFG", "TodaysHabits", "1");
    ShowDesktop({MakeLink("Keen", 40, 60, "KEEN.COM", "C:\\HOME\\KEEN\\", "PROGRAM")});
    SaveScreen("DESKTOP");
  }
  std::string Profile() const { return ReadHostFile(homeDir + "/KEEN/KEEN.CONF"); }
  const LinkEditorLayout editor = LayoutLinkEditor(LinkEditorMode::Customize);
  const DosSettingsLayout page = LayoutDosSettings();
};

TEST_F(DosPageTest, SettingsChosenOnThePageReachTheProfileWhenTheLinkIsSaved) {
  Snap("linkeditor-dos-program");
  Script(ClickLine(editor.dos));
  Snap("dossettings-page");
  // The speed box is emptied and typed (Tab leaves it), the machine stepped
  // back to EGA, the CD image chosen in the picker, a command typed into its
  // prompt and confirmed; OK, then Save.
  Script(ClickLine(page.speedBox) +
         "key End\nkey Backspace\nkey Backspace\nkey Backspace\n"
         "key Backspace\ntype 3000\nkey Tab\n" +
         ClickLine(page.machineBack) + ClickLine(page.machineBack) +
         "key b\ntype keen.i\n"
         "key Enter\nkey a\ntype SET BLASTER=A220\nkey Enter\n");
  Snap("dossettings-filled");
  Script(ClickLine(page.ok) + "key s\n");
  bool saved = false;
  ASSERT_EQ(Run([&] { saved = EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_TRUE(saved);
  EXPECT_EQ(Profile(),
            "[cpu]\r\ncycles=fixed 3000\r\n\r\n[dosbox]\r\nmachine=ega\r\n\r\n"
            "[autoexec]\r\nimgmount d \"" +
                homeDir + "/KEEN/KEEN.ISO\" -t cdrom\r\nSET BLASTER=A220\r\n");
  // The next start of the link uses them: the page shows them again, and an
  // unchanged page writes nothing.
  const fs::file_time_type written = fs::last_write_time(homeDir + "/KEEN/KEEN.CONF");
  Script("key o\n");
  Snap("dossettings-again");
  Script("key o\nkey s\n");
  ASSERT_EQ(Run([&] { saved = EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_EQ(fs::last_write_time(homeDir + "/KEEN/KEEN.CONF"), written);
}

TEST_F(DosPageTest, OnlyAConfirmedPageInASavedLinkWritesAndWrongBoxesAreSaid) {
  // The page cancelled, then the editor saved: nothing to write for a link
  // that had no profile.
  Script("key o\n" + ClickLine(page.ownFolder) + "key Esc\nkey s\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_FALSE(fs::exists(homeDir + "/KEEN/KEEN.CONF"));
  // The page confirmed, the editor cancelled.
  Script("key o\n" + ClickLine(page.ownFolder) + "key Enter\nkey Esc\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_FALSE(fs::exists(homeDir + "/KEEN/KEEN.CONF"));
  // A wrong box keeps the page open with a message, to be put right; Enter
  // in a box presses OK.
  const std::string memory = ClickLine(page.memoryBox) + "key End\nkey Backspace\nkey Backspace\n";
  Script("key o\n" + memory + "type 99\nkey Enter\n");
  Snap("dossettings-wrong-memory");
  Script("key Enter\n" + memory + "type 8\nkey Enter\nkey s\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_EQ(Profile(), "[dosbox]\r\nmemsize=8\r\n");
}

TEST_F(DosPageTest, TheButtonShowsForDosProgramsOnlyAndANewLinkSeesItsFolder) {
  // Another program in the box takes the button away, pixel for pixel.
  ShowDesktop({MakeLink("Keen", 40, 60, "EDIT.EXE", "C:\\HOME\\KEEN\\", "PROGRAM")});
  const size_t plain = Snap("linkeditor-not-dos");
  Script("key Esc\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  ShowDesktop({MakeLink("Keen", 40, 60, "KEEN.COM", "C:\\HOME\\KEEN\\", "PROGRAM")});
  Script("key p\n");
  for (int i = 0; i < 8; ++i) Script("key Backspace\n");
  Script("type EDIT.EXE\nkey Tab\n");
  const size_t changed = Snap("linkeditor-dos-taken-away");
  Script("key o\nkey Esc\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  // The editor's window, pixel for pixel (the desktop behind it is not the
  // point).
  ASSERT_FALSE(Snapped(plain).empty());
  EXPECT_EQ(Region(Snapped(changed), editor.window), Region(Snapped(plain), editor.window));
  // A link added for a DOS program gets a profile that shows it its folder.
  Script("key a\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Add); }), -1);
  EXPECT_EQ(Profile(), "[autoexec]\r\nmount c \"" + homeDir + "/KEEN\"\r\n");
}

TEST_F(DosPageTest, AClassicTreeHasNeitherTheButtonNorTheFirstProfile) {
  SetSetting("TARVO.CFG", "TodaysHabits", "0");
  ShowDesktop({MakeLink("Keen", 40, 60, "EDIT.EXE", "C:\\HOME\\KEEN\\", "PROGRAM")});
  const size_t plain = Mark();
  Script("key Esc\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Add); }), -1);
  ShowDesktop({MakeLink("Keen", 40, 60, "KEEN.COM", "C:\\HOME\\KEEN\\", "PROGRAM")});
  const size_t dos = Mark();
  // "o" is no key of the classic editor; "a" adds the link.
  Script("key o\nkey a\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Add); }), -1);
  // Where the button would stand, the window's face as for any other program.
  ASSERT_FALSE(Snapped(plain).empty());
  EXPECT_EQ(Region(Snapped(dos), editor.dos), Region(Snapped(plain), editor.dos));
  EXPECT_FALSE(fs::exists(homeDir + "/KEEN/KEEN.CONF"));
}

}  // namespace
