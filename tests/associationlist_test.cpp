// The list of associations on the file-type page: what it shows, picking a row
// with the keys or the mouse into the two boxes, removing the picked one, and
// a saved association appearing in it.
#include <gtest/gtest.h>

#include "ConfigPages.h"
#include "Controls.h"
#include "DeskKit.h"
#include "Settings.h"

namespace {

class AssociationListTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    SetSetting("TARVO.CFG", "AssignFileTypes", "1");
    WriteText("DATA\\CONFIG\\FILETYPE.CFG",
              "$TXT,\"TARVO100\"\r\n$BAT,\"EDIT.COM\"\r\n$png,\"xdg-open\"\r\n$EMPTY,\"\"\r\n"
              "$TXT,\"SECOND\"\r\n");
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "PROGRAM")});
  }
  std::string Program(const std::string& type) {
    return ReadSetting("DATA\\CONFIG\\FILETYPE.CFG", type, "");
  }
  const AssociationLayout page = LayoutAssociations();
};

TEST_F(AssociationListTest, PicksRemovesAndShowsWhatIsSaved) {
  // The rows: BAT EDIT.COM, PNG xdg-open, TXT TARVO100 (the first entry of a
  // key wins; a key without a program is no association).
  for (const char* theme : {"Default", "Contrast"}) {
    LoadThemeFile(theme);
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "PROGRAM")});
    Snap(std::string("associations-list-") + theme);
    Script("key Esc\n");
    ASSERT_EQ(Run(FileAssociationEditor), -1);
  }
  // Down twice picks PNG into the boxes; "r" removes it; Save of a new type
  // puts it in the list, where a click picks it again.
  Script("key Down\nkey Down\n");
  const size_t pickedPng = Mark();
  Script("key r\nkey Enter\n");
  std::string pngAfterRemoval = "unset";
  Mark();
  AtThisPoint([&] { pngAfterRemoval = Program("PNG"); });
  Script("key f\ntype doc\nkey Enter\nkey o\ntype WRITER\nkey Enter\nkey s\nkey Enter\n");
  Script(ClickLine(AssociationRowRect(0)));
  const size_t clicked = Mark();
  Script("key Del\nkey Enter\nkey c\n");
  ASSERT_EQ(Run(FileAssociationEditor), -1);
  EXPECT_EQ(Program("PNG"), "");
  EXPECT_EQ(Program("BAT"), "") << "the click picked BAT, Delete removed it";
  EXPECT_EQ(Program("DOC"), "WRITER");
  EXPECT_EQ(Program("TXT"), "TARVO100");
  const RectRecord second = AssociationRowRect(1);
  EXPECT_EQ(Pixel(Snapped(pickedPng), second.x + 1, second.y + 1), ThemeColors.ClrSelect);
  EXPECT_EQ(pngAfterRemoval, "") << "r removed the picked row's association at once";
  const RectRecord first = AssociationRowRect(0);
  EXPECT_EQ(Pixel(Snapped(clicked), first.x + 1, first.y + 1), ThemeColors.ClrSelect);
}

// The page's model alone: the list read from the file, picking into the
// boxes, the type box's rules, and what Save and Remove write.
TEST_F(AssociationListTest, TheModelPicksEditsSavesAndRemoves) {
  AssociationModel model;
  ASSERT_EQ(model.Entries().size(), 3u);
  EXPECT_EQ(model.Entries()[1].type, "PNG");
  EXPECT_EQ(model.Cursor().scroll.selected, -1) << "nothing picked at first";
  EXPECT_EQ(model.Act(AssociationAction::Remove), AssociationStep::None);
  EXPECT_EQ(model.Act(AssociationAction::List, false), AssociationStep::Boxes) << "\"a\" picks";
  EXPECT_EQ(model.Boxes().type, "BAT");
  EXPECT_EQ(model.Act(AssociationAction::List, false), AssociationStep::None)
      << "and does nothing once a row is picked";
  model.Cursor().Key(Keys::End, 0);
  EXPECT_EQ(model.Act(AssociationAction::List), AssociationStep::Boxes);
  EXPECT_EQ(model.Boxes().program, "TARVO100");

  struct Case {
    std::string typed, before, type, program;
    bool programChanged;
  };
  const Case cases[] = {{".png", "TXT", "PNG", "xdg-open", true},
                        {"txt", "TXT", "TXT", "TARVO100", false},
                        {"", "TXT", "", "", true},
                        {"doc", "", "DOC", "", true}};
  for (const Case& c : cases) {
    model.TypeToEdit() = c.typed;
    model.ProgramToEdit() = "TARVO100";
    EXPECT_EQ(model.TypeEdited(c.before), c.programChanged) << c.typed;
    EXPECT_EQ(model.Boxes().type, c.type) << c.typed;
    if (c.programChanged) {
      EXPECT_EQ(model.Boxes().program, c.program) << c.typed;
    }
  }

  model.TypeToEdit() = "";
  EXPECT_EQ(model.Act(AssociationAction::Save), AssociationStep::NoType);
  model.TypeToEdit() = "DOC";
  model.ProgramToEdit() = "Writer";
  EXPECT_EQ(model.Act(AssociationAction::Save), AssociationStep::Saved);
  EXPECT_EQ(Program("DOC"), "Writer");
  EXPECT_EQ(model.Entries()[1].type, "DOC");
  EXPECT_EQ(model.Cursor().scroll.selected, 1) << "the saved row is picked";
  EXPECT_EQ(model.Act(AssociationAction::Remove), AssociationStep::Removed);
  EXPECT_EQ(Program("DOC"), "");
  EXPECT_EQ(model.Boxes().type, "");
  EXPECT_EQ(model.Entries().size(), 3u);
  EXPECT_EQ(model.Act(AssociationAction::Disable), AssociationStep::AskDisable);
  EXPECT_EQ(ReadSetting("DATA\\CONFIG\\TARVO.CFG", "AssignFileTypes", ""), "1")
      << "asking writes nothing";
}

}  // namespace
