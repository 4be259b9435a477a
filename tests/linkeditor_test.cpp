// The link editor: its layout, the image list and stepping through it, the
// text fields and the pause box, and the keys that confirm or cancel in the
// two modes.
#include "LinkEditor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Controls.h"
#include "DeskKit.h"
#include "DesktopRules.h"
#include "ImageList.h"
#include "SettingsTable.h"

namespace fs = std::filesystem;

namespace {

// The result stays within 0 to count - 1 for steps of one either way: 0 - 1 of 3 gives 2, and 2 +
// 1 of 3 gives 0. With a single image both directions stay at 0.
TEST(ImageListTest, StepsWrapAroundAtBothEnds) {
  struct Case {
    int index, step, count, result;
  };
  const Case cases[] = {{0, -1, 3, 2}, {2, 1, 3, 0},  {1, 1, 3, 2},
                        {1, -1, 3, 0}, {0, -1, 1, 0}, {0, 1, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(StepImage(c.index, c.step, c.count), c.result)
        << c.index << " " << c.step << " of " << c.count;
  }
}

// Zero means both "the first name" and "not found", so a caller cannot tell the two apart. This is
// why stepping from an unknown image starts at the first name. Of two equal names the earlier
// index is given.
TEST(ImageListTest, IndexOfTheFirstExactNameElseZero) {
  const std::vector<std::string> names{"alpha", "Beta", "GAMMA", "Beta"};
  EXPECT_EQ(ImageIndex(names, "Beta"), 1);
  EXPECT_EQ(ImageIndex(names, "GAMMA"), 2);
  EXPECT_EQ(ImageIndex(names, "beta"), 0) << "letter case counts";
  EXPECT_EQ(ImageIndex(names, "NOSUCH"), 0);
  EXPECT_EQ(ImageIndex(names, ""), 0);
}

// The model alone: what each action leaves for the dialog and what a
// confirmed edit writes into the record.
TEST(LinkEditorModelTest, ActionsAndTheRecordTheyWrite) {
  // The caption has blanks on both sides and the image is in no list, to show what a save trims
  // and what it leaves alone.
  LinkRecord link = MakeLink("  Editor  ", 40, 60, "EDIT.EXE", "C:\\DOS\\", "NOSUCH");
  link.PauseAfter = 1;  // not -1: no pause
  // Kept for the last check, as Store writes into link itself.
  const LinkRecord before = link;
  LinkEditorModel model(LinkEditorMode::Customize, link, {"ALPHA", "BETA"});
  EXPECT_FALSE(model.Pause());
  EXPECT_EQ(model.Image(), "NOSUCH") << "the record's image until it is stepped";
  struct Case {
    LinkAction action;
    LinkStep step;
  };
  for (const Case& c :
       {Case{LinkAction::Confirm, LinkStep::Confirm}, Case{LinkAction::Cancel, LinkStep::Cancel},
        Case{LinkAction::EditPath, LinkStep::Edit},
        Case{LinkAction::BrowseProgram, LinkStep::PickFile},
        Case{LinkAction::BrowsePath, LinkStep::PickFolder},
        Case{LinkAction::Menu, LinkStep::None}}) {
    EXPECT_EQ(model.Act(c.action), c.step) << static_cast<int>(c.action);
  }
  // The same action does nothing in customize mode, as the table above shows; importing belongs to
  // adding a link.
  EXPECT_EQ(LinkEditorModel(LinkEditorMode::Add, link, {}).Act(LinkAction::Menu), LinkStep::Import);
  EXPECT_EQ(LinkEditorModel::FieldOf(LinkAction::EditParameters), LinkField::Parameters);
  model.Store(link);
  EXPECT_EQ(Field(link.Image), "NOSUCH") << "an image not stepped is kept";
  // Blanks at the end are cut and those at the start stay.
  EXPECT_EQ(Field(link.Description), "  Editor");
  // The record came in with 1, which counts as no pause, and the save writes the plain 0 for it.
  EXPECT_EQ(int{link.PauseAfter}, 0);

  // NOSUCH is not in the list, so stepping counts from index 0. One step back of two names wraps
  // to index 1, BETA.
  EXPECT_EQ(model.Act(LinkAction::PreviousImage), LinkStep::Image);
  EXPECT_EQ(model.Image(), "BETA") << "from the first name, wrapping round";
  EXPECT_EQ(model.Act(LinkAction::Pause), LinkStep::PauseBox);
  // TextToEdit gives access to the model's own text, so an assignment changes it directly. The
  // record sees nothing of this until Store.
  model.TextToEdit(LinkField::Caption) = "   ";
  model.TextToEdit(LinkField::Path) = "D:\\GAMES";
  // Tells the model that editing of the path has ended, which is when the missing backslash is
  // added: "D:\GAMES" becomes "D:\GAMES\".
  model.Edited(LinkField::Path);
  model.TextToEdit(LinkField::Parameters) = "/Q  ";
  model.Store(link);
  // A caption of nothing but blanks is replaced when the record is written, so a saved link has a
  // name to show.
  EXPECT_EQ(Field(link.Description), "Unnamed link");
  EXPECT_EQ(Field(link.Path), "D:\\GAMES\\");
  EXPECT_EQ(Field(link.Parameters), "/Q");
  EXPECT_EQ(Field(link.Image), "BETA");
  EXPECT_EQ(int{link.PauseAfter}, -1);
  EXPECT_EQ(int{link.X}, int{before.X}) << "the place is not the editor's";
}

// A tree whose images directory holds the files the test puts there.
class ImageNamesTest : public ShellTest {
 protected:
  // The tree made by the base class comes with images of its own. They are removed so that the
  // lists below hold just the test's files.
  void SetUp() override {
    ShellTest::SetUp();
    fs::remove_all(Host("DATA\\IMAGES"));
    fs::create_directories(Host("DATA\\IMAGES"));
  }
};

TEST_F(ImageNamesTest, ListingOrderWithoutTheExtension) {
  // Written out of order and in mixed letter case on purpose: the list must be sorted without
  // regard to case, and the extension is accepted in either case. A longer extension such as
  // ".BIFF" does not match.
  for (const char* name : {"GAMMA.BIF", "alpha.bif", "Beta.BIF", "notes.txt", "DELTA.BIFF"}) {
    WriteText(std::string("DATA\\IMAGES\\") + name, "x");
  }
  // A directory whose name looks like an image must not be listed.
  fs::create_directories(Host("DATA\\IMAGES\\FOLDER.BIF"));
  EXPECT_EQ(ImageNames(), (std::vector<std::string>{"alpha", "Beta", "GAMMA"}));
}

// An empty directory and a missing one both give a single name, so the editor has an entry to step
// through and the missing directory raises no error.
TEST_F(ImageNamesTest, NoImagesGivesUnknown) {
  EXPECT_EQ(ImageNames(), std::vector<std::string>{"UNKNOWN"});
  fs::remove_all(Host("DATA\\IMAGES"));
  EXPECT_EQ(ImageNames(), std::vector<std::string>{"UNKNOWN"});
}

// The editor on a desktop whose images are ALPHA, BETA and GAMMA (copies of
// three different shipped icons) and whose one link "Editor" shows BETA.
class LinkEditorTest : public DeskTest {
 protected:
  // Used for the places to click. Add mode has a layout of its own, which the tests for that mode
  // ask for separately.
  const LinkEditorLayout editor = LayoutLinkEditor(LinkEditorMode::Customize);
  void SetUp() override {
    DeskTest::SetUp();
    const std::string images = Host("DATA\\IMAGES");
    const std::string kept = tempRoot + "/images";
    // The shipped images are moved aside rather than deleted, because the three copies below are
    // made from them. This must follow the base class's SetUp, which creates the tree.
    fs::rename(images, kept);
    fs::create_directories(images);
    fs::copy_file(kept + "/EDITOR.BIF", images + "/ALPHA.BIF");
    fs::copy_file(kept + "/PROGRAM.BIF", images + "/BETA.BIF");
    fs::copy_file(kept + "/CALC.BIF", images + "/GAMMA.BIF");
    // Comes after the images are in place, as the desktop shows the link with its picture BETA.
    // The file's bytes are read afterwards and serve as the unchanged state in the cancel tests.
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "BETA")});
    fileBefore = LinkFileBytes();
  }
  // Runs the editor on record 0: whether it saved, or nothing when the run
  // ended otherwise (out of input, an exit).
  std::optional<bool> Edit(LinkEditorMode mode, int16_t index = 0) {
    bool saved = false;
    const int code = Run([&] { saved = EditLink(desk, index, mode); });
    // -1 means that EditLink returned by itself, so saved holds its answer. With any other code
    // the flag was not set by a finished edit and is not passed on.
    if (code != -1) return std::nullopt;
    return saved;
  }
  // Replaces the whole record in the table, including its pause, but does not write the file. A
  // test that compares the file must save first.
  void SetImage(const std::string& image) {
    desk.links[0] = MakeLink("Editor", 40, 60, "EDIT.EXE", "", image);
  }
  // The add-mode start: the desktop appends the new-link defaults.
  void AppendNewLink() {
    // The new record goes to the end, so on this desktop of one link it has index 1. It is in the
    // table only; the file gets it when the editor confirms.
    desk.links.push_back(MakeLink("Unnamed link", static_cast<int16_t>(NewLinkPlace.x),
                                  static_cast<int16_t>(NewLinkPlace.y), "", "", "PROGRAM"));
  }
  std::string fileBefore;
};

TEST_F(LinkEditorTest, LayoutOfBothModes) {
  for (LinkEditorMode mode : {LinkEditorMode::Add, LinkEditorMode::Customize}) {
    // Add mode edits the new record the desktop appended; customize mode an
    // existing link with the pause on.
    if (mode == LinkEditorMode::Add) AppendNewLink();
    // Set in both rounds, but in add mode the editor shows record 1, whose pause is off. A mark
    // there would mean that the wrong record was read.
    desk.links[0].PauseAfter = -1;
    const bool adding = mode == LinkEditorMode::Add;
    // The picture is requested before the Esc is queued, so it is taken while the editor is still
    // open. The number returned finds it again after the run.
    const size_t shown = Snap(adding ? "linkeditor-add" : "linkeditor-customize");
    Script("key Esc");
    ASSERT_EQ(Edit(mode, adding ? 1 : 0), false);
    const std::vector<uint8_t> s = Snapped(shown);
    ASSERT_FALSE(s.empty());
    const ThemeColorSet& c = ThemeColors;
    EXPECT_EQ(Pixel(s, 210, 65), c.Clr3DLight) << "window corner";
    EXPECT_EQ(Pixel(s, 431, 100), 0) << "window drop shadow";
    EXPECT_EQ(Pixel(s, 222, 111), 0) << "caption box";
    EXPECT_EQ(Pixel(s, 222, 325), 0) << "path box";
    EXPECT_EQ(Pixel(s, 262, 163), 15) << "< button";
    EXPECT_EQ(Pixel(s, 356, 163), 15) << "> button";
    EXPECT_EQ(Pixel(s, 229, 384), 15) << "OK button";
    EXPECT_EQ(Pixel(s, 326, 384), 15) << "Cancel button";
    EXPECT_EQ(Pixel(s, 297, 151), 15) << "well frame";
    EXPECT_EQ(Pixel(s, 298, 152), c.ClrDesktop) << "well";
    EXPECT_EQ(Pixel(s, 222, 357), 0) << "check box";
    // The hot-key lines under D, P, r, t and x.
    struct Line {
      int x1, x2, y;
    };
    for (const Line& l : {Line{221, 228, 108}, Line{221, 228, 224}, Line{236, 243, 273},
                          Line{237, 244, 322}, Line{321, 327, 371}}) {
      // Both ends belong to the line, hence the + 1: from 221 to 228 there are 8 pixels, and all
      // of them must have the text colour.
      EXPECT_EQ(CountColour(s, l.x1, l.y, l.x2, l.y, c.ClrWindowText), l.x2 - l.x1 + 1) << l.y;
    }
    // The mark of the pause box only when pause is -1.
    EXPECT_EQ(Pixel(s, 226, 365) == c.ClrTextboxText, !adding);
  }
}

TEST_F(LinkEditorTest, BlankCaptionBecomesUnnamedLink) {
  for (const char* typed : {"", "   "}) {
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "BETA")});
    Script("key d");
    // Six presses, one for each letter of "Editor".
    for (int i = 0; i < 6; ++i) Script("key Backspace");
    if (*typed) Script(std::string("type ") + typed);
    // The first Enter ends editing of the field, the second confirms the dialog.
    Script("key Enter\nkey Enter");
    ASSERT_EQ(Edit(LinkEditorMode::Customize), true);
    EXPECT_EQ(Field(desk.links[0].Description), "Unnamed link") << '"' << typed << '"';
    ASSERT_EQ(ReadLinkFile().size(), 1u);
    EXPECT_EQ(Field(ReadLinkFile()[0].Description), "Unnamed link");
  }
}

TEST_F(LinkEditorTest, TypedLettersOfThePcCharacterSetAreSavedAsItsBytes) {
  // "Käyttöohje", typed as a window's text input gives it, is kept as code page
  // 437 bytes in the table and the file, and reads back the same.
  Script("key d");
  for (int i = 0; i < 6; ++i) Script("key Backspace");
  // The two letters go in as UTF-8 pairs and come out as one byte each: C3 A4 as 84 and C3 B6 as
  // 94. A hex escape takes in all hex digits that follow it; here the "y" and the "o" end it, so
  // take care when changing the word.
  Script("type K\xc3\xa4ytt\xc3\xb6ohje\nkey Enter\nkey Enter");
  ASSERT_EQ(Edit(LinkEditorMode::Customize), true);
  EXPECT_EQ(Field(desk.links[0].Description), "K\x84ytt\x94ohje");
  ASSERT_EQ(ReadLinkFile().size(), 1u);
  EXPECT_EQ(Field(ReadLinkFile()[0].Description), "K\x84ytt\x94ohje");
  // Reads the table from the file again, which shows that loading does not convert the bytes a
  // second time.
  desk.Load();
  EXPECT_EQ(Field(desk.links[0].Description), "K\x84ytt\x94ohje");
}

TEST_F(LinkEditorTest, PathGetsItsBackslashWhenTheBoxIsLeft) {
  const std::string fifty(50, 'A');
  struct Case {
    std::string typed, saved;
  };
  const Case cases[] = {{"C:\\GAMES", "C:\\GAMES\\"},
                        {"C:\\GAMES\\", "C:\\GAMES\\"},
                        {"", ""},
                        {"C:", "C:\\"},
                        {fifty, fifty}};  // the field holds 50: the added "\" is cut
  for (const Case& c : cases) {
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "BETA")});
    Script("key t");
    if (!c.typed.empty()) Script("type " + c.typed);
    Script("key Enter");
    // Stands between the two Enters: the field has been left, but the dialog is not confirmed yet.
    const size_t left = Mark();
    Script("key Enter");
    ASSERT_EQ(Edit(LinkEditorMode::Customize), true) << c.typed;
    EXPECT_EQ(Field(desk.links[0].Path), c.saved) << c.typed;
    EXPECT_EQ(Field(ReadLinkFile()[0].Path), c.saved) << c.typed;
    // The box shows the "\" before the dialog is confirmed: it differs from a
    // box showing the typed text alone exactly when one was appended.
    if (c.typed == "C:\\GAMES") {
      ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "C:\\GAMES\\", "BETA")});
      const size_t plain = Mark();
      Script("key Esc");
      ASSERT_EQ(Edit(LinkEditorMode::Customize), false);
      EXPECT_EQ(Snapped(left), Snapped(plain));
    }
  }
}

TEST_F(LinkEditorTest, StepsThroughTheImagesWithWrapAround) {
  struct Case {
    const char* start;
    std::string script;
    const char* saved;
  };
  // The names are in the order ALPHA, BETA, GAMMA. "beta" matches none of them exactly and so
  // counts as index 0; one step right gives index 1, BETA.
  const Case cases[] = {
      {"ALPHA", "key Left", "GAMMA"},
      {"GAMMA", "key Right", "ALPHA"},
      {"BETA", "key Right\nkey Right", "ALPHA"},
      {"BETA", "key Left\nkey Right\nkey Right", "GAMMA"},
      {"NOSUCH", "key Right", "BETA"},  // an unknown image starts at the first one
      {"NOSUCH", "key Left", "GAMMA"},
      {"beta", "key Right", "BETA"},  // only an exact name counts
      {"BETA", ClickLine(editor.previous), "ALPHA"},
      {"BETA", ClickLine(editor.next) + ClickLine(editor.next), "ALPHA"},
  };
  for (const Case& c : cases) {
    SetImage(c.start);
    Script(c.script + "\nkey Enter");
    ASSERT_EQ(Edit(LinkEditorMode::Customize), true) << c.start << ": " << c.script;
    EXPECT_EQ(Field(desk.links[0].Image), c.saved) << c.start << ": " << c.script;
  }
}

// One step right from ALPHA must draw what the editor draws when it opens on BETA. Both runs end
// with Esc, so neither changes the link.
TEST_F(LinkEditorTest, TheWellShowsTheSteppedImage) {
  SetImage("ALPHA");
  Script("key Right");
  const size_t stepped = Snap("linkeditor-stepped");
  Script("key Esc");
  ASSERT_EQ(Edit(LinkEditorMode::Customize), false);
  SetImage("BETA");
  const size_t direct = Mark();
  Script("key Esc");
  ASSERT_EQ(Edit(LinkEditorMode::Customize), false);
  const std::vector<uint8_t> a = Snapped(stepped), b = Snapped(direct);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  // The square covers the well and its frame with one more pixel outside: the frame begins at
  // (297, 151) and the compared area at (296, 150).
  for (int y = 150; y <= 198; ++y) {
    for (int x = 296; x <= 344; ++x) ASSERT_EQ(Pixel(a, x, y), Pixel(b, x, y)) << x << "," << y;
  }
}

TEST_F(LinkEditorTest, ImageIsWrittenOnlyWhenStepped) {
  // Cancelling after steps keeps the old image and the file as it was.
  SetImage("NOSUCH");
  // SetImage changed the table alone. Without this save, the file would still name BETA and the
  // comparison would not cover the unknown image.
  desk.Save();
  const std::string saved = LinkFileBytes();
  Script("key Right\nkey Right\nkey Esc");
  ASSERT_EQ(Edit(LinkEditorMode::Customize), false);
  EXPECT_EQ(Field(desk.links[0].Image), "NOSUCH");
  EXPECT_EQ(LinkFileBytes(), saved);
  // Confirming without a step keeps a name that is in no list.
  Script("key p\nkey Backspace\ntype T\nkey Enter\nkey Enter");
  ASSERT_EQ(Edit(LinkEditorMode::Customize), true);
  EXPECT_EQ(Field(desk.links[0].Image), "NOSUCH");
  // Shows that the edit really was saved, so the image was kept by a confirmed edit and not by a
  // cancelled one. Backspace removes the last E of "EDIT.EXE" and the T takes its place.
  EXPECT_EQ(Field(desk.links[0].Program), "EDIT.EXT");
}

TEST_F(LinkEditorTest, CancelWaysChangeNothing) {
  for (const std::string& way : {std::string("key Esc"), std::string("key c"), std::string("key C"),
                                 ClickLine(editor.cancel)}) {
    // Changes the caption, the pause and the image before cancelling. The Enter leaves the caption
    // field first, since a following x would otherwise be typed into it. The rounds share one
    // desktop, because a cancelled edit must leave it as it was.
    Script("key d\ntype zz\nkey Enter\nkey x\nkey Right\n" + way);
    ASSERT_EQ(Edit(LinkEditorMode::Customize), false) << way;
    EXPECT_EQ(Field(desk.links[0].Description), "Editor") << way;
    EXPECT_EQ(Field(desk.links[0].Image), "BETA") << way;
    EXPECT_EQ(int{desk.links[0].PauseAfter}, 0) << way;
    EXPECT_EQ(LinkFileBytes(), fileBefore) << way;
  }
}

// The letter that confirms is a when adding and s when customizing. The letter of the other mode
// must do nothing, so those rows need an Esc to end the dialog.
TEST_F(LinkEditorTest, ConfirmKeysDependOnTheMode) {
  struct Case {
    LinkEditorMode mode;
    std::string script;
    bool saved;
  };
  const Case cases[] = {
      {LinkEditorMode::Add, "key s\nkey Esc", false},
      {LinkEditorMode::Add, "key a", true},
      {LinkEditorMode::Add, "key A", true},
      {LinkEditorMode::Add, "key c", false},
      {LinkEditorMode::Add, "key Enter", true},
      {LinkEditorMode::Add, ClickLine(LayoutLinkEditor(LinkEditorMode::Add).ok), true},
      {LinkEditorMode::Customize, "key a\nkey Esc", false},
      {LinkEditorMode::Customize, "key s", true},
      {LinkEditorMode::Customize, "key S", true},
      {LinkEditorMode::Customize, "key c", false},
      {LinkEditorMode::Customize, "key Enter", true},
      {LinkEditorMode::Customize, ClickLine(LayoutLinkEditor(LinkEditorMode::Customize).ok), true},
  };
  for (const Case& c : cases) {
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "BETA")});
    const bool adding = c.mode == LinkEditorMode::Add;
    if (adding) AppendNewLink();
    const int16_t index = static_cast<int16_t>(desk.links.size() - 1);
    // Starts as the opposite of the expected answer, so a run that never sets it cannot pass by
    // chance.
    bool saved = !c.saved;
    ASSERT_EQ(Run([&] {
                Script(c.script);
                saved = EditLink(desk, index, c.mode);
              }),
              -1)
        << c.script;
    EXPECT_EQ(saved, c.saved) << adding << ": " << c.script;
    // All input must have been used. If "key s" closed the editor in add mode, the Esc after it
    // would still be waiting, even though the answer might look right.
    EXPECT_EQ(Headless().NextEvent(), Headless().EventCount()) << c.script;
    // The appended record reaches the file only with a confirmed add. After a cancelled one the
    // file still holds the single link.
    const size_t links = adding && c.saved ? 2 : 1;
    EXPECT_EQ(ReadLinkFile().size(), links) << adding << ": " << c.script;
  }
}

TEST_F(LinkEditorTest, AddModeSavesTheNewLinkWithItsDefaults) {
  AppendNewLink();
  bool saved = false;
  Script("key a");
  ASSERT_EQ(Run([&] { saved = EditLink(desk, 1, LinkEditorMode::Add); }), -1);
  ASSERT_TRUE(saved);
  const LinkTable file = ReadLinkFile();
  ASSERT_EQ(file.size(), 2u);
  // Sorted by position: the new-link place (25, 53) comes before (40, 60).
  EXPECT_EQ(Field(file[0].Description), "Unnamed link");
  EXPECT_EQ(Field(file[0].Image), "PROGRAM");
  EXPECT_EQ((LinkPlace{file[0].X, file[0].Y}), NewLinkPlace);
  // The link was edited as index 1 and is now at index 0, so an index taken before a save may
  // point to another link afterwards.
  EXPECT_EQ(Field(desk.links[0].Description), "Unnamed link") << "the table is re-sorted";
}

TEST_F(LinkEditorTest, PauseBoxFollowsXAndClicks) {
  struct Case {
    int16_t start;
    std::string script;
    int16_t saved;
  };
  // One press or click switches between 0 and -1, and two presses return to the start. The last
  // row confirms without touching the box and must keep the value.
  const Case cases[] = {
      {0, "key x", -1}, {0, "key x\nkey x", 0},           {0, "key X", -1},
      {-1, "key x", 0}, {0, ClickLine(editor.pause), -1}, {-1, ClickLine(editor.pause), 0},
      {0, "", 0}};
  for (const Case& c : cases) {
    desk.links[0].PauseAfter = c.start;
    Script(c.script + "\nkey Enter");
    ASSERT_EQ(Edit(LinkEditorMode::Customize), true) << c.script;
    EXPECT_EQ(int{desk.links[0].PauseAfter}, c.saved) << c.start << ": " << c.script;
  }
}

TEST_F(LinkEditorTest, HotKeysAndClicksEditTheirFieldsUpToTheirLengths) {
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  // Longer than any of the fields, to reach their limits: 25 characters for the caption and 50 for
  // the other three.
  const std::string sixty = thirty + thirty;
  struct Case {
    std::string open;  // the key or click that starts editing
    std::string typed;
    std::string description, program, parameters, path;
  };
  // Typing adds to the text already there and stops at the field's length. "Editor" and thirty
  // more characters make 36, of which 25 stay; "EDIT.EXE" and sixty more make 68, of which 50
  // stay. The path rows also gain their closing backslash.
  const Case cases[] = {
      {"key d", "X", "EditorX", "EDIT.EXE", "", ""},
      {"key D", thirty, ("Editor" + thirty).substr(0, 25), "EDIT.EXE", "", ""},
      {"key p", sixty, "Editor", ("EDIT.EXE" + sixty).substr(0, 50), "", ""},
      {"key r", "/NOSOUND", "Editor", "EDIT.EXE", "/NOSOUND", ""},
      {"key r", sixty, "Editor", "EDIT.EXE", sixty.substr(0, 50), ""},
      {"key t", "D:\\X", "Editor", "EDIT.EXE", "", "D:\\X\\"},
      {ClickLine(editor.captionBox), "Y", "EditorY", "EDIT.EXE", "", ""},
      {ClickLine(editor.programBox), "Z", "Editor", "EDIT.EXEZ", "", ""},
      {ClickLine(editor.parametersBox), "-q", "Editor", "EDIT.EXE", "-q", ""},
      {ClickLine(editor.pathBox), "E:", "Editor", "EDIT.EXE", "", "E:\\"},
  };
  for (const Case& c : cases) {
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "BETA")});
    Script(c.open + "\ntype " + c.typed + "\nkey Enter\nkey Enter");
    ASSERT_EQ(Edit(LinkEditorMode::Customize), true) << c.open;
    const LinkRecord& link = desk.links[0];
    EXPECT_EQ(Field(link.Description), c.description) << c.open;
    EXPECT_EQ(Field(link.Program), c.program) << c.open;
    EXPECT_EQ(Field(link.Parameters), c.parameters) << c.open;
    EXPECT_EQ(Field(link.Path), c.path) << c.open;
  }
}

// With today's habits a field edits at its caret, its text selected when it
// is entered by its hot key; Enter saves and Escape cancels in one press, Alt
// with a letter goes to that control, Tab leaves the field.
TEST_F(LinkEditorTest, WithTodaysHabitsTheFieldsEditAtTheCaret) {
  // Must be set before the editor runs and then holds for all rows, which rebuild the desktop but
  // not the settings.
  WriteSetting(Setting::TodaysHabits, "1");
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  struct Case {
    std::string script;
    bool saved;
    std::string description, program, path;
    int16_t pause;
  };
  // Typing right after the hot key replaces the selected text, while End or Home first drops the
  // selection and keeps it. A plain x is a letter inside a field, so the pause box needs Alt+x, or
  // Tab before the x. The last row shows that a single Enter from inside the path field still adds
  // the backslash.
  const Case cases[] = {
      {"key d\ntype Notes\nkey Enter", true, "Notes", "EDIT.EXE", "", 0},
      {"key d\nkey End\ntype X\nkey Enter", true, "EditorX", "EDIT.EXE", "", 0},
      {"key d\nkey Home\ntype My\nkey Space\nkey Enter", true, "My Editor", "EDIT.EXE", "", 0},
      {"key d\nkey End\ntype " + thirty + "\nkey Enter", true, ("Editor" + thirty).substr(0, 25),
       "EDIT.EXE", "", 0},
      {"key d\ntype abc\nkey Esc", false, "Editor", "EDIT.EXE", "", 0},
      {"key d\ntype abc\nkey alt+p\ntype VI.EXE\nkey Enter", true, "abc", "VI.EXE", "", 0},
      {"key d\ntype abc\nkey Tab\nkey x\nkey Enter", true, "abc", "EDIT.EXE", "", -1},
      {"key d\ntype x\nkey alt+x\nkey Enter", true, "x", "EDIT.EXE", "", -1},
      {"key t\ntype D:\\X\nkey Enter", true, "Editor", "EDIT.EXE", "D:\\X\\", 0},
  };
  for (const Case& c : cases) {
    ShowDesktop({MakeLink("Editor", 40, 60, "EDIT.EXE", "", "BETA")});
    Script(c.script);
    ASSERT_EQ(Edit(LinkEditorMode::Customize), c.saved) << c.script;
    const LinkRecord& link = desk.links[0];
    EXPECT_EQ(Field(link.Description), c.description) << c.script;
    EXPECT_EQ(Field(link.Program), c.program) << c.script;
    EXPECT_EQ(Field(link.Path), c.path) << c.script;
    EXPECT_EQ(int{link.PauseAfter}, c.pause) << c.script;
  }
}

}  // namespace
