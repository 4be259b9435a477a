// A user's tree across template versions: new shipped files arrive, unchanged
// shipped files follow the template, and what the user changed, made or
// removed stays that way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Fixture.h"
#include "OuterLoop.h"
#include "ShippedFiles.h"

namespace {

namespace fs = std::filesystem;

class UserTreeTest : public ShellTest {
 protected:
  bool WithTemplate() const override { return false; }
  void SetUp() override {
    ShellTest::SetUp();
    oldTemplate = tempRoot + "/v1";
    newTemplate = tempRoot + "/v2";
    tree = tempRoot + "/home/tarvo";
    fs::copy(TemplateDir(), oldTemplate, fs::copy_options::recursive);
    // The next version: a new theme, two shipped files changed, one theme no
    // longer shipped.
    fs::copy(oldTemplate, newTemplate, fs::copy_options::recursive);
    Write(newTemplate + "/DATA/THEMES/Sunset.THM", "sunset theme\n");
    Write(newTemplate + "/DATA/THEMES/Default.THM", "default theme, second version\n");
    Write(newTemplate + "/DATA/THEMES/Forest.THM", "forest theme, second version\n");
    Write(newTemplate + "/README.TXT", "read me, second version\n");
    fs::remove(newTemplate + "/DATA/THEMES/Olive.THM");
  }
  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }
  std::string InTree(const std::string& relative) const {
    return ReadHostFile(tree + "/" + relative);
  }
  bool Prepare(const std::string& templateDir) {
    std::string error;
    const bool ok = PrepareUserTree(tree, templateDir, BinDir() + "/TARVO100.EXE", error);
    EXPECT_EQ(error, "");
    return ok;
  }
  // The user's own changes to a tree of the first version.
  void ChangeLikeAUser() {
    Write(tree + "/DATA/THEMES/Forest.THM", "my forest\n");
    Write(tree + "/DATA/THEMES/Mine.THM", "my own theme\n");
    fs::remove(tree + "/DATA/THEMES/Navy.THM");
  }
  std::set<std::string> FilesOfTree() const {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
      if (!entry.is_directory()) files.insert(fs::relative(entry.path(), tree).generic_string());
    }
    return files;
  }

  std::string oldTemplate, newTemplate, tree;
};

TEST_F(UserTreeTest, ANewVersionReachesATreeAndLeavesTheUsersFilesAlone) {
  ASSERT_TRUE(Prepare(oldTemplate));
  // The first start records every shipped file.
  EXPECT_EQ(ParseShippedList(InTree(ShippedListPath)), ListShippedFiles(oldTemplate));
  ChangeLikeAUser();
  const std::string oldOlive = InTree("DATA/THEMES/Olive.THM");
  std::set<std::string> before = FilesOfTree();

  ASSERT_TRUE(Prepare(newTemplate));
  // New and unchanged shipped files follow the template.
  EXPECT_EQ(InTree("DATA/THEMES/Sunset.THM"), "sunset theme\n");
  EXPECT_EQ(InTree("DATA/THEMES/Default.THM"), "default theme, second version\n");
  EXPECT_EQ(InTree("README.TXT"), "read me, second version\n");
  // What the user changed, made or removed stays so; a file no longer shipped
  // is not taken away.
  EXPECT_EQ(InTree("DATA/THEMES/Forest.THM"), "my forest\n");
  EXPECT_EQ(InTree("DATA/THEMES/Mine.THM"), "my own theme\n");
  EXPECT_FALSE(fs::exists(tree + "/DATA/THEMES/Navy.THM"));
  EXPECT_EQ(InTree("DATA/THEMES/Olive.THM"), oldOlive);
  const std::set<std::string> after = FilesOfTree();
  for (const std::string& file : before) EXPECT_TRUE(after.count(file)) << file << " was lost";
  EXPECT_EQ(ParseShippedList(InTree(ShippedListPath)), ListShippedFiles(newTemplate));
  EXPECT_TRUE(fs::is_symlink(tree + "/TARVO100.EXE"));

  // Later starts of the same version change nothing, and a new file the user
  // removes stays removed too.
  fs::remove(tree + "/DATA/THEMES/Sunset.THM");
  before = FilesOfTree();
  ASSERT_TRUE(Prepare(newTemplate));
  EXPECT_EQ(FilesOfTree(), before);
  EXPECT_EQ(InTree("DATA/THEMES/Forest.THM"), "my forest\n");
}

// A tree made before trees recorded their shipped files: what it lacks is
// added; a differing file may be the user's, so it is kept.
TEST_F(UserTreeTest, ATreeWithoutAListGainsTheNewFilesAndKeepsTheRest) {
  fs::create_directories(fs::path(tree).parent_path());
  fs::copy(oldTemplate, tree, fs::copy_options::recursive);
  ChangeLikeAUser();
  const std::string oldDefault = InTree("DATA/THEMES/Default.THM");
  const std::set<std::string> before = FilesOfTree();

  ASSERT_TRUE(Prepare(newTemplate));
  EXPECT_EQ(InTree("DATA/THEMES/Sunset.THM"), "sunset theme\n");
  EXPECT_EQ(InTree("DATA/THEMES/Forest.THM"), "my forest\n");
  EXPECT_EQ(InTree("DATA/THEMES/Mine.THM"), "my own theme\n");
  EXPECT_EQ(InTree("DATA/THEMES/Default.THM"), oldDefault);
  // Without a record a missing shipped file cannot be told from a new one.
  EXPECT_EQ(InTree("DATA/THEMES/Navy.THM"), ReadHostFile(newTemplate + "/DATA/THEMES/Navy.THM"));
  const std::set<std::string> after = FilesOfTree();
  for (const std::string& file : before) EXPECT_TRUE(after.count(file)) << file << " was lost";
  EXPECT_EQ(ParseShippedList(InTree(ShippedListPath)), ListShippedFiles(newTemplate));
}

// Entries that are not the list's own lines are skipped; a user's folder or
// link where a shipped file would go is left as it is.
TEST_F(UserTreeTest, TheListAndTheTreeAreReadWithCare) {
  const std::map<std::string, uint64_t> files = {{"A.TXT", 1}, {"DATA/B C.THM", ~0ull}};
  EXPECT_EQ(ParseShippedList(FormatShippedList(files)), files);
  EXPECT_EQ(ParseShippedList("0000000000000001  A.TXT\r\n"
                             "00000000000000zz  BAD.TXT\n"
                             "0000000000000002 ONE SPACE.TXT\n"
                             "short\n\n"),
            (std::map<std::string, uint64_t>{{"A.TXT", 1}}));

  ASSERT_TRUE(Prepare(oldTemplate));
  fs::remove(tree + "/README.TXT");
  fs::create_directory(tree + "/README.TXT");
  Write(tree + "/DATA/THEMES/Mine.THM", "mine\n");
  fs::remove(tree + "/DATA/THEMES/Default.THM");
  fs::create_symlink(tree + "/DATA/THEMES/Mine.THM", tree + "/DATA/THEMES/Default.THM");
  ASSERT_TRUE(Prepare(newTemplate));
  EXPECT_TRUE(fs::is_directory(tree + "/README.TXT"));
  EXPECT_TRUE(fs::is_symlink(tree + "/DATA/THEMES/Default.THM"));
  EXPECT_EQ(InTree("DATA/THEMES/Mine.THM"), "mine\n");
}

// A tree from a version before the habits setting keeps the classic habits
// through every later version, while a new tree gets today's; settings the
// tree names follow the template as before.
TEST_F(UserTreeTest, AnOlderTreeKeepsWhatItsSettingsMeant) {
  const std::string cfg = "DATA/CONFIG/TARVO.CFG";
  const std::string shipped = ReadHostFile(newTemplate + "/" + cfg);
  const std::string habits = "$TodaysHabits,\"1\"\r\n";
  ASSERT_NE(shipped.find(habits), std::string::npos);
  std::string before = shipped;
  before.erase(before.find(habits), habits.size());
  Write(oldTemplate + "/" + cfg, before);
  const std::string later = tempRoot + "/v3";
  fs::copy(newTemplate, later, fs::copy_options::recursive);
  std::string changed = shipped;
  changed.replace(changed.find("\"Default\""), 9, "\"Navy\"");
  Write(later + "/" + cfg, changed);

  ASSERT_TRUE(Prepare(oldTemplate));
  ASSERT_TRUE(Prepare(newTemplate));
  EXPECT_EQ(InTree(cfg), before);
  const std::set<std::string> files = FilesOfTree();
  const std::string list = InTree(ShippedListPath);
  ASSERT_TRUE(Prepare(newTemplate));
  EXPECT_EQ(InTree(ShippedListPath), list);
  EXPECT_EQ(FilesOfTree(), files);
  // The next version's change reaches the tree, its habits still classic.
  ASSERT_TRUE(Prepare(later));
  std::string expected = before;
  expected.replace(expected.find("\"Default\""), 9, "\"Navy\"");
  EXPECT_EQ(InTree(cfg), expected);

  // A tree the habits reached keeps them, and so does a new one.
  Write(tree + "/" + cfg, shipped);
  ASSERT_TRUE(Prepare(later));
  EXPECT_EQ(InTree(cfg), shipped);
  fs::remove_all(tree);
  ASSERT_TRUE(Prepare(later));
  EXPECT_EQ(InTree(cfg), changed);

  // A tree without a list or a settings file had the defaults, and keeps them
  // (the default theme, too).
  fs::remove(tree + "/" + ShippedListPath);
  fs::remove(tree + "/" + cfg);
  ASSERT_TRUE(Prepare(later));
  EXPECT_EQ(InTree(cfg), before.substr(before.find("$Animations")));
}

}  // namespace

namespace {

// The upgrade never writes through a link in the user's tree, to a folder or
// a file: what lies beyond one stays as it is, and each link is named once.
TEST_F(UserTreeTest, TheUpgradeNeverWritesThroughALink) {
  ASSERT_TRUE(Prepare(oldTemplate));
  const std::string outside = tempRoot + "/outside";
  fs::create_directories(outside);
  fs::rename(tree + "/DATA/FONTS", outside + "/FONTS");
  fs::create_directory_symlink(outside + "/FONTS", tree + "/DATA/FONTS");
  Write(outside + "/readme", "the user's own file\n");
  fs::remove(tree + "/README.TXT");
  fs::create_symlink(outside + "/readme", tree + "/README.TXT");
  const std::string fonts = ReadHostFile(outside + "/FONTS/SYSTEM.FNT");
  // The next version ships another font and a new folder below the linked one.
  Write(newTemplate + "/DATA/FONTS/SYSTEM.FNT", "a new font\n");
  fs::create_directories(newTemplate + "/DATA/FONTS/EXTRA");
  Write(newTemplate + "/DATA/FONTS/EXTRA/MORE.FNT", "more\n");

  TreeUpdate update;
  std::string error;
  ASSERT_TRUE(UpdateUserTree(tree, newTemplate, update, error)) << error;
  EXPECT_EQ(ReadHostFile(outside + "/FONTS/SYSTEM.FNT"), fonts);
  EXPECT_FALSE(fs::exists(outside + "/FONTS/EXTRA"));
  EXPECT_EQ(ReadHostFile(outside + "/readme"), "the user's own file\n");
  EXPECT_EQ(update.linksLeft, (std::vector<std::string>{"DATA/FONTS", "README.TXT"}));
  EXPECT_EQ(InTree("DATA/THEMES/Sunset.THM"), "sunset theme\n");

  // The outer loop names each link once on the terminal.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(Prepare(newTemplate));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(tree + "/DATA/FONTS is a link"), std::string::npos) << said;
  EXPECT_EQ(said.find("DATA/FONTS"), said.rfind("DATA/FONTS")) << said;
}

}  // namespace
