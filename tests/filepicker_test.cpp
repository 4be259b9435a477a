// The file picker from the four screens that ask for a path: the link
// editor's program and path boxes, the Run dialog, the text viewer's Open and
// the association editor's program box; what each writes into its box, and a
// path too long for a box.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Accessories.h"
#include "BuiltInAccessories.h"
#include "ConfigPages.h"
#include "Controls.h"
#include "DeskKit.h"
#include "DialogLayout.h"
#include "Dos.h"
#include "DriveOffer.h"
#include "Drives.h"
#include "FileListing.h"
#include "FileWindow.h"
#include "HostCommands.h"
#include "LinkEditor.h"
#include "Screens.h"
#include "ShellDialogs.h"
#include "TextView.h"

namespace fs = std::filesystem;

namespace {

// A home folder <tmp>/C/HOME of a few files and folders; drive C: maps <tmp>/C.
class PickerTest : public HomeTreeTest {
 protected:
  void SetUp() override {
    HomeTreeTest::SetUp();
    Touch(homeDir + "/readme.txt", "Hello from the picker\r\n");
    Touch(homeDir + "/picture.png", "png");
    Touch(homeDir + "/tool.sh", "#!/bin/sh\necho hi\n");
    fs::permissions(homeDir + "/tool.sh", fs::perms::owner_all);
    Touch(homeDir + "/work/notes.txt", "notes\r\n");
    InstallAccessories(BuiltInAccessories());
    SetSetting("TARVO.CFG", "AssignFileTypes", "1");
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "PROGRAM")});
    SaveScreen("DESKTOP");
  }
  // A folder whose DOS path is longer than chars: nested folders of 40
  // characters below the home folder.
  std::string DeepFolder(size_t chars) const {
    std::string dir = homeDir;
    while (FileTextOf(dir).size() <= chars) {
      dir += "/" + std::string(40, 'd');
      fs::create_directories(dir);
    }
    return dir;
  }
  const FileWindowLayout picker = LayoutFileWindow(FileWindowMode::PickFile);
  const LinkEditorLayout editor = LayoutLinkEditor(LinkEditorMode::Customize);
};

// The home folder lists: .. work picture.png readme.txt tool.sh
constexpr int RowWork = 1;

TEST_F(PickerTest, LinkEditorProgramBrowseFillsProgramAndPath) {
  for (const char* theme : {"Default", "Contrast"}) {
    LoadThemeFile(theme);
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "PROGRAM")});
    Snap(std::string("linkeditor-browse-") + theme);
    Script("key b\n");
    Snap(std::string("filepicker-") + theme);
    Script("key Ctrl+D\n");
    Snap(std::string("drivechooser-") + theme);
    Script("key Esc\ntype rea\nkey Enter\n");
    Snap(std::string("linkeditor-browsed-") + theme);
    Script("key Enter\n");
    bool saved = false;
    ASSERT_EQ(Run([&] { saved = EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Field(desk.links[0].Program), "readme.txt");
    EXPECT_EQ(Field(desk.links[0].Path), "C:\\HOME\\");
  }
}

TEST_F(PickerTest, LinkEditorPathBrowseByMouseAndCancel) {
  // A double click opens "work"; OK takes the folder shown.
  Script(ClickLine(editor.browsePath) + ClickLine(FileRowRect(RowWork)) +
         ClickLine(FileRowRect(RowWork)) + ClickLine(picker.open) + ClickLine(editor.ok));
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_EQ(Field(desk.links[0].Path), "C:\\HOME\\work\\");
  EXPECT_EQ(Field(desk.links[0].Program), "EDIT.EXE") << "the program stays";
  // Cancel in the picker leaves the boxes as they were.
  ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "C:\\TARVO\\", "PROGRAM")});
  Script(ClickLine(editor.browseProgram) + ClickLine(picker.close) + "key Enter\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_EQ(Field(desk.links[0].Program), "EDIT.EXE");
  EXPECT_EQ(Field(desk.links[0].Path), "C:\\TARVO\\");
}

TEST_F(PickerTest, LinkEditorRefusesAPathTooLongForItsBox) {
  const std::string deep = DeepFolder(50);
  Touch(deep + "/prog.exe");
  setenv("HOME", deep.c_str(), 1);
  Script("key b\n");
  Script("type prog\nkey Enter\n");
  const size_t message = Snap("linkeditor-path-too-long");
  // No to the offer of a drive: nothing changes.
  Script("key n\nkey Enter\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_EQ(Field(desk.links[0].Program), "EDIT.EXE") << "nothing cut into the boxes";
  EXPECT_EQ(Field(desk.links[0].Path), "");
  EXPECT_TRUE(ReadDriveTable().empty());
  const MessageBoxLayout box =
      LayoutMessageBox(DriveOfferMessage('D', deep), MessageKind::Question);
  EXPECT_EQ(Pixel(Snapped(message), box.window.x + box.window.width + 1, 240), 0)
      << "the offer is shown";
  // Yes maps the folder as D:, through which the path fits.
  Script("key b\ntype prog\nkey Enter\nkey y\nkey Enter\n");
  ASSERT_EQ(Run([&] { EditLink(desk, 0, LinkEditorMode::Customize); }), -1);
  EXPECT_EQ(Field(desk.links[0].Program), "prog.exe");
  EXPECT_EQ(Field(desk.links[0].Path), "D:\\");
  ASSERT_EQ(ReadDriveTable().size(), 1u);
  EXPECT_EQ(ReadDriveTable()[0].root, deep);
}

TEST_F(PickerTest, RunDialogBrowseWritesTheCommand) {
  const InputBoxLayout box = LayoutInputBox(
      "You can also use this dialog to open any file\rassociated with a program (like README.TXT).",
      "RUNPROG", true);
  for (const char* theme : {"Default", "Contrast"}) {
    LoadThemeFile(theme);
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "PROGRAM")});
    Snap(std::string("rundialog-browse-") + theme);
    // The picker starts at "C:\", which the box holds: into HOME, then the file.
    Script(ClickLine(box.browse) + "type h\nkey Enter\ntype pic\nkey Enter\n");
    Snap(std::string("rundialog-browsed-") + theme);
    Script("key o\n");
    ASSERT_EQ(Run(RunCommand), 2) << "the hand-off";
    const std::vector<std::string> lines = SplitTextLines(ReadText("DATA\\TEMP\\RUN.BAT"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), ShellWord(homeDir + "/picture.png")),
              lines.end());
  }
}

TEST_F(PickerTest, TextViewerOpenBrowses) {
  Script("key o\nkey b\ntype rea\nkey Enter\nkey o\n");
  std::string firstLine;
  AtThisPoint([&] { firstLine = TextLine(1); });
  Snap("textviewer-browsed");
  Script("key c\n");
  ASSERT_EQ(Run([] { RunTextViewer(""); }), -1);
  EXPECT_EQ(firstLine, "Hello from the picker");
}

TEST_F(PickerTest, AssociationEditorBrowseKeepsTheProgramsCase) {
  const AssociationLayout page = LayoutAssociations();
  Snap("associations-browse-Default");
  Script("key f\ntype png\nkey Enter\n" + ClickLine(page.browse) + "type tool\nkey Enter\n");
  Snap("associations-browsed-Default");
  Script("key s\nkey Enter\nkey c\n");
  ASSERT_EQ(Run(FileAssociationEditor), -1);
  EXPECT_EQ(ReadSetting("DATA\\CONFIG\\FILETYPE.CFG", "PNG", ""), homeDir + "/tool.sh")
      << "a host program by its host path, as it is spelt";
}

TEST_F(PickerTest, ABoxOf256RefusesALongerPath) {
  const std::string deep = DeepFolder(260);
  Touch(deep + "/long.txt");
  setenv("HOME", deep.c_str(), 1);
  Script("key o\nkey b\ntype lo\nkey Enter\n");
  const size_t message = Snap("filepicker-too-long");
  Script("key n\n");
  const size_t after = Mark();
  Script("key o\n");
  bool opened = true;
  AtThisPoint([&] { opened = TextLine(1) == "x"; });
  Script("key c\n");
  ASSERT_EQ(Run([] { RunTextViewer(""); }), -1);
  ASSERT_FALSE(Snapped(message).empty());
  EXPECT_NE(Snapped(message), Snapped(after)) << "a drive was offered";
  EXPECT_FALSE(opened) << "the box stayed empty: OK opened nothing";
}

}  // namespace
