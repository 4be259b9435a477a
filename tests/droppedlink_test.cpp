// Files dropped on the desktop: the link they suggest, and the "Add desktop
// link" editor that adds it or not.
#include "DroppedLink.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "DeskKit.h"
#include "Desktop.h"
#include "LinkEditor.h"
#include "LinkFields.h"

namespace {

namespace fs = std::filesystem;

// Checks how a file dropped on the desktop becomes a link, first by calling DroppedLink directly
// and then by running the whole desktop from a script. The fixture builds a small tree behind
// drive D: and one file outside it, and every test drops files from there. The desktop tests queue
// their drop, keys and screen marks before RunDesktop starts, and look at the link file and the
// marked screens only after it returns.
class DroppedLinkTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    drive = tempRoot + "/D";
    setenv("TARVO_DRIVE_D", drive.c_str(), 1);
    // The program file is 64 bytes long and begins with MZ, the signature of a DOS executable.
    Make(drive + "/GAMES/KEEN/KEEN.EXE", "MZ" + std::string(62, '\0'));
    Make(drive + "/GAMES/KEEN/NOTES.TXT", "notes");
    Make(drive + "/GAMES/KEEN/setup tool.sh", "#!/bin/sh\n");
    // A newly written file has no execute permission; with it set, the script is expected to get
    // the PROGRAM picture instead of DOCUMENT.
    chmod((drive + "/GAMES/KEEN/setup tool.sh").c_str(), 0755);
    Make(tempRoot + "/elsewhere/report.2024.txt", "x");
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a variable left set would carry the D:
    // mapping into later tests.
    unsetenv("TARVO_DRIVE_D");
    DeskTest::TearDown();
  }
  static void Make(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string drive;
};

TEST_F(DroppedLinkTest, TheFieldsComeFromTheFile) {
  // x and y are the drop point, linkX and linkY the icon's corner. The 32-pixel icon is centred on
  // the drop: 200,150 gives 184,134. Near an edge it is held on the 640 by 480 screen: 639,479
  // would give 623,463 but ends at 608,448, and 5,10 ends at 0,33.
  struct Case {
    std::string file;
    int x, y;
    const char* caption;
    const char* program;
    std::string path;
    const char* image;
    int linkX, linkY;
  };
  const Case cases[] = {
      {drive + "/GAMES/KEEN/KEEN.EXE", 200, 150, "KEEN", "KEEN.EXE", "D:\\GAMES\\KEEN\\", "35disk",
       184, 134},
      {drive + "/GAMES/KEEN/NOTES.TXT", 5, 10, "NOTES", "NOTES.TXT", "D:\\GAMES\\KEEN\\",
       "DOCUMENT", 0, 33},
      {drive + "/GAMES/KEEN/setup tool.sh", 639, 479, "setup tool", "'./setup tool.sh'",
       "D:\\GAMES\\KEEN\\", "PROGRAM", 608, 448},
      {drive + "/GAMES/KEEN/", 100, 100, "KEEN", "./KEEN", "D:\\GAMES\\", "FOLDER", 84, 84},
      // Drive C: maps <tmp>/C here, so a file outside it keeps its host path.
      {tempRoot + "/elsewhere/report.2024.txt", 100, 100, "report.2024", "report.2024.txt",
       tempRoot + "/elsewhere\\", "DOCUMENT", 84, 84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string error;
    const std::optional<LinkRecord> dropped = DroppedLink(c.file, c.x, c.y, error);
    ASSERT_TRUE(dropped) << error;
    const LinkRecord& link = *dropped;
    EXPECT_EQ(FieldText(link.Description), c.caption);
    EXPECT_EQ(FieldText(link.Program), c.program);
    EXPECT_EQ(FieldText(link.Path), c.path);
    EXPECT_EQ(FieldText(link.Parameters), "");
    EXPECT_EQ(FieldText(link.Image), c.image);
    EXPECT_EQ(int{link.PauseAfter}, 0);
    EXPECT_EQ(int{link.X}, c.linkX);
    EXPECT_EQ(int{link.Y}, c.linkY);
  }
}

TEST_F(DroppedLinkTest, ADroppedFileBecomesALinkWhereItFellOnceConfirmed) {
  ShowDesktop({MakeLink("Other", 20, 40, "OTHER.EXE")});
  Script("drop 300 250 " + drive + "/GAMES/KEEN/KEEN.EXE");
  const size_t editor = Snap("dropped_link_editor");
  Script("key Enter");
  ASSERT_EQ(Run([] { RunDesktop(); }), 3);
  const LinkTable links = ReadLinkFile();
  ASSERT_EQ(links.size(), 2u);
  const LinkRecord& added = links[1];
  EXPECT_EQ(Field(added.Description), "KEEN");
  EXPECT_EQ(Field(added.Program), "KEEN.EXE");
  EXPECT_EQ(Field(added.Path), "D:\\GAMES\\KEEN\\");
  EXPECT_EQ(Field(added.Image), "35disk");
  // Half an icon left of and above the drop at 300,250.
  EXPECT_EQ(int{added.X}, 284);
  EXPECT_EQ(int{added.Y}, 234);
  // The editor stood in the middle of the screen, its caption box filled.
  const std::vector<uint8_t> shown = Snapped(editor);
  ASSERT_FALSE(shown.empty());
  EXPECT_GT(CountColour(shown, 224, 113, 416, 128, 0), 0);
}

TEST_F(DroppedLinkTest, CancellingTheEditorAddsNothing) {
  ShowDesktop({MakeLink("Other", 20, 40, "OTHER.EXE")});
  // Comparing the raw bytes also catches a rewrite that keeps the number of links but alters a
  // record.
  const std::string file = LinkFileBytes();
  Script("drop 300 250 " + drive + "/GAMES/KEEN/NOTES.TXT");
  const size_t editor = Mark();
  Script("key Esc");
  const size_t after = Mark();
  ASSERT_EQ(Run([] { RunDesktop(); }), 3);
  EXPECT_EQ(LinkFileBytes(), file);
  EXPECT_EQ(desk.links.size(), 1u);
  ASSERT_FALSE(Snapped(editor).empty());
  ASSERT_FALSE(Snapped(after).empty());
  const RectRecord window = LayoutLinkEditor(LinkEditorMode::Add).window;
  // The same corner pixel is read in both screens, so the second check can't pass merely because
  // the editor never opened.
  EXPECT_EQ(Pixel(Snapped(editor), window.x, window.y), ThemeColors.Clr3DLight)
      << "the editor was open";
  EXPECT_EQ(Pixel(Snapped(after), window.x, window.y), ThemeColors.ClrDesktop) << "and is gone";
  // The desktop is back as it was: no new icon where the file fell.
  EXPECT_EQ(CountColour(Snapped(after), 284, 234, 315, 265, ThemeColors.ClrDesktop), 32 * 32);
}

}  // namespace
