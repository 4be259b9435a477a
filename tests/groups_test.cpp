// The group store: group links and their ids, reading and writing pages,
// broken and unreadable group files, moves between pages killed at each
// write, and the start that mends them.
#include "Groups.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DeskKit.h"
#include "Dos.h"
#include "Fixture.h"
#include "GroupKit.h"
#include "GroupMove.h"
#include "LinkFields.h"
#include "Shell.h"

namespace {

namespace fs = std::filesystem;

std::string FileOf(int16_t count, const LinkTable& records) {
  std::string bytes(reinterpret_cast<const char*>(&count), 2);
  for (const LinkRecord& r : records) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  return bytes;
}

int Count(const std::vector<std::string>& captions, const std::string& caption) {
  return static_cast<int>(std::count(captions.begin(), captions.end(), caption));
}

// The temporary files of replacements in a host folder.
std::vector<std::string> Temporaries(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names.push_back(name);
  }
  return names;
}

class GroupStoreTest : public ShellTest {
 protected:
  // The relative path of a page's file.
  static std::string PageName(const std::string& id) {
    return id.empty() ? "DATA\\CONFIG\\DESKLINK.DAT" : "DATA\\GROUPS\\" + id + "\\DESKLINK.DAT";
  }
  void WritePageFile(const std::string& id, const LinkTable& links) const {
    WriteText(PageName(id), FileOf(static_cast<int16_t>(links.size()), links));
  }
  std::vector<std::string> PageCaptions(const std::string& id) const {
    return Captions(ReadPage(id).links);
  }
};

TEST(GroupLinks, TheMarkerAndAValidIdMakeAGroup) {
  const struct {
    std::string path;
    bool group;
    std::string id;
  } cases[] = {
      {"\x1dG1", true, "G1"},
      {"\x1dREMOVED", true, "REMOVED"},
      {"\x1dG1234567", true, "G1234567"},
      // Group links whose id cannot name a folder of the tree.
      {"\x1d", true, ""},
      {"\x1dg1", true, ""},
      {"\x1dG123456789", true, ""},
      {"\x1d..\\..\\CONFIG", true, ""},
      {"\x1dG1\\X", true, ""},
      // Not groups at all.
      {"G1", false, ""},
      {"\rCALC", false, ""},
      {"C:\\GAMES\\", false, ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.path);
    LinkRecord link = MakeLink("Group", 20, 104, "", test.path);
    EXPECT_EQ(IsGroup(link), test.group);
    EXPECT_EQ(GroupIdOf(link), test.id);
  }
  const LinkRecord made = GroupLink("Games", "G7", {148, 168});
  EXPECT_EQ(GroupIdOf(made), "G7");
  EXPECT_EQ(FieldText(made.Image), "FOLDER");
  EXPECT_EQ(FieldText(made.Program), "");
  EXPECT_FALSE(IsBuiltIn(made));
  EXPECT_EQ(std::make_pair(int{made.X}, int{made.Y}), std::make_pair(148, 168));
}

TEST_F(GroupStoreTest, NewGroupsGetFoldersNoGroupHasUsed) {
  // A folder that is there (a removed group's, or anything else) is skipped.
  WriteText("DATA\\GROUPS\\G2\\DESKLINK.DAT", "");
  WriteText("DATA\\GROUPS\\G3", "not a folder");
  std::vector<std::string> ids;
  ids.reserve(3);
  for (int i = 0; i < 3; ++i) ids.push_back(MakeGroup().value_or("?"));
  EXPECT_EQ(ids, std::vector<std::string>({"G1", "G4", "G5"}));
  for (const std::string& id : ids) {
    const Page page = ReadPage(id);
    EXPECT_EQ(page.state, PageState::Read) << id;
    EXPECT_TRUE(Captions(page.links).empty()) << id;
  }
}

TEST_F(GroupStoreTest, AGroupFileBrokenInAnyWayReadsItsWholeRecordsAndTakesAMoveInAndOut) {
  // The ways a link file can be damaged, as the link store reads them.
  const LinkRecord a = MakeLink("A", 20, 104), b = MakeLink("B", 20, 168);
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> links;
  } cases[] = {
      {"empty file", "", {}},
      {"one byte", std::string(1, '\x03'), {}},
      {"count zero, records follow", FileOf(0, {a, b}), {}},
      {"negative count", FileOf(-1, {a, b}), {"A", "B"}},
      {"most negative count", FileOf(-32768, {a}), {"A"}},
      {"count larger than the records", FileOf(5, {a, b}), {"A", "B"}},
      {"a partial record at the end", FileOf(3, {a, b}) + std::string(100, 'x'), {"A", "B"}},
      {"no whole record", FileOf(2, {}) + std::string(188, 'x'), {}},
      {"bytes beyond the count", FileOf(1, {a, b}) + "trailing", {"A"}},
      {"zero bytes in the records", FileOf(2, {a, LinkRecord{}}), {"A"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    WriteText(PageName("G1"), test.bytes);
    const Page page = ReadPage("G1");
    EXPECT_EQ(page.state, PageState::Read);
    EXPECT_EQ(Captions(page.links), test.links);
    EXPECT_EQ(ReadText(PageName("G1")), test.bytes);  // reading touched nothing

    LinkTable desktop = {MakeLink("Moved", 20, 104)};
    ASSERT_EQ(MoveLinkToPage("", desktop, 0, "G1"), MoveResult::Moved);
    std::vector<std::string> in = test.links;
    in.push_back("Moved");
    EXPECT_EQ(Captions(ReadPage("G1").links), in);
    EXPECT_TRUE(PageCaptions("").empty());
    LinkTable group = ReadPage("G1").links;
    const size_t moved = static_cast<size_t>(
        std::find_if(group.begin(), group.end(),
                     [](const LinkRecord& l) { return FieldText(l.Description) == "Moved"; }) -
        group.begin());
    ASSERT_EQ(MoveLinkToPage("G1", group, moved, ""), MoveResult::Moved);
    EXPECT_EQ(PageCaptions("G1"), test.links);
    EXPECT_EQ(PageCaptions(""), std::vector<std::string>{"Moved"});
    // The file now says exactly what it holds.
    const std::string after = ReadText(PageName("G1"));
    EXPECT_EQ(after.size(), 2 + test.links.size() * sizeof(LinkRecord));
  }
}

TEST_F(GroupStoreTest, AMissingOrUnreadableGroupReadsEmptyAndIsNeverWrittenOver) {
  // Missing: nothing is made by reading it.
  fs::create_directories(Host("DATA\\GROUPS\\G1"));
  EXPECT_EQ(ReadPage("G1").state, PageState::Missing);
  EXPECT_FALSE(Exists(PageName("G1")));
  EXPECT_EQ(ReadPage("G..").state, PageState::Missing);

  // Unreadable: a folder where the file should be, and a FIFO.
  fs::create_directories(Host(PageName("G2")));
  fs::create_directories(Host("DATA\\GROUPS\\G3"));
  ASSERT_EQ(mkfifo(Host(PageName("G3")).c_str(), 0644), 0);
  for (const char* id : {"G2", "G3"}) {
    SCOPED_TRACE(id);
    const Page page = ReadPage(id);
    EXPECT_EQ(page.state, PageState::Unreadable);
    EXPECT_TRUE(Captions(page.links).empty());
    LinkTable links = {MakeLink("A", 20, 104)};
    EXPECT_FALSE(WritePage(id, links));
    LinkTable desktop = {MakeLink("Kept", 20, 104)};
    WritePageFile("", desktop);
    EXPECT_EQ(MoveLinkToPage("", desktop, 0, id), MoveResult::TargetUnreadable);
    EXPECT_EQ(Captions(desktop), std::vector<std::string>{"Kept"});
    EXPECT_EQ(PageCaptions(""), std::vector<std::string>{"Kept"});
  }
  EXPECT_TRUE(fs::is_directory(Host(PageName("G2"))));
  EXPECT_TRUE(fs::is_fifo(Host(PageName("G3"))));
}

TEST_F(GroupStoreTest, AMoveNeedsAFreePlaceAndPutsTheTargetBackWhenTheSourceCannotBeWritten) {
  // A full group takes no link; nothing is written.
  LinkTable full;
  for (int x = FirstLinkPlace.x; x <= LastLinkPlace.x; x += LinkColumnStep) {
    for (int y = FirstLinkPlace.y; y <= LastLinkPlace.y; y += LinkRowStep) {
      full.push_back(MakeLink("Taken", static_cast<int16_t>(x), static_cast<int16_t>(y)));
    }
  }
  WritePageFile("G1", full);
  LinkTable desktop = {MakeLink("Link", 20, 104)};
  WritePageFile("", desktop);
  const std::string groupBefore = ReadText(PageName("G1"));
  EXPECT_EQ(MoveLinkToPage("", desktop, 0, "G1"), MoveResult::NoRoom);
  EXPECT_EQ(ReadText(PageName("G1")), groupBefore);
  EXPECT_FALSE(Exists("DATA\\GROUPS\\MOVE.DAT"));

  // The source cannot be replaced: the link stays where it was, and only there.
  WritePageFile("G2", {MakeLink("Other", 20, 104)});
  const std::string targetBefore = ReadText(PageName("G2"));
  fs::create_directory(Host(TemporaryPath(PageName(""))));
  std::string why;
  EXPECT_EQ(MoveLinkToPage("", desktop, 0, "G2", MovePlace::Free, &why), MoveResult::Failed);
  EXPECT_NE(why.find("DATA\\CONFIG\\DESKLINK.DAT"), std::string::npos) << why;
  EXPECT_NE(why.find("could not be written: "), std::string::npos) << why;
  EXPECT_EQ(Captions(desktop), std::vector<std::string>{"Link"});
  EXPECT_EQ(PageCaptions(""), std::vector<std::string>{"Link"});
  EXPECT_EQ(ReadText(PageName("G2")), targetBefore);
  EXPECT_FALSE(Exists("DATA\\GROUPS\\MOVE.DAT"));
}

// A move killed after each of its writes, and in the middle of each: the start
// that follows leaves every link on exactly one page and no half-written file.
TEST_F(GroupStoreTest, AMoveKilledAtAnyWriteLeavesTheLinkOnExactlyOnePage) {
  OpenShell();
  const struct {
    const char* what;
    std::string source, target;
    bool twins;  // the source holds two links equal to the one moved
  } moves[] = {
      {"desktop to group", "", "G1", false},
      {"group to desktop", "G1", "", false},
      {"group to group", "G1", "G2", false},
      {"one of two equal links", "G1", "G2", true},
  };
  for (const auto& move : moves) {
    for (size_t done = 0; done <= 4; ++done) {
      for (const bool midWrite : {false, true}) {
        if (midWrite && done >= 3) continue;  // the fourth write deletes, in one step
        SCOPED_TRACE(std::string(move.what) + ", writes done " + std::to_string(done) +
                     (midWrite ? ", killed in the next" : ""));
        fs::remove_all(Host("DATA\\GROUPS"));
        LinkTable source = {MakeLink("S1", 20, 104), MakeLink("Moved", 20, 168)};
        if (move.twins) source.push_back(MakeLink("Moved", 20, 168));
        const LinkTable target = {MakeLink("T1", 20, 104)};
        WritePageFile(move.source, source);
        WritePageFile(move.target, target);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          const std::optional<MovePlan> plan =
              PlanMove(move.source, source, 1, move.target, target, MovePlace::Free);
          if (!plan) _exit(1);
          const std::vector<PageWrite> first(plan->writes.begin(),
                                             plan->writes.begin() + static_cast<long>(done));
          if (ApplyWrites(first) != done) _exit(2);
          if (midWrite) {
            const PageWrite& next = plan->writes[done];
            WriteFile(TemporaryPath(next.path), next.bytes->substr(0, next.bytes->size() / 2));
          }
          raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        EXPECT_EQ(Run([] { ProgramEntry(); }), 3);  // a start, to the end of its script
        const std::vector<std::string> s = PageCaptions(move.source);
        const std::vector<std::string> t = PageCaptions(move.target);
        EXPECT_EQ(Count(s, "Moved") + Count(t, "Moved"), move.twins ? 2 : 1);
        EXPECT_GE(Count(s, "Moved"), move.twins ? 1 : 0);
        EXPECT_EQ(Count(t, "Moved"), done >= 2 ? 1 : 0);  // moved once the target is written
        EXPECT_EQ(Count(s, "S1"), 1);
        EXPECT_EQ(Count(t, "T1"), 1);
        EXPECT_FALSE(Exists("DATA\\GROUPS\\MOVE.DAT"));
        for (const char* dir :
             {"DATA\\GROUPS", "DATA\\GROUPS\\G1", "DATA\\GROUPS\\G2", "DATA\\CONFIG"}) {
          EXPECT_EQ(Temporaries(Host(dir)), std::vector<std::string>{}) << dir;
        }
      }
    }
  }
}

TEST_F(GroupStoreTest, AGroupCountsTheLinksOfTheGroupsItHoldsOnceAndTheTreeListsEachOnce) {
  // G1 holds two links and G2, which holds one link and G1 again.
  WritePageFile("", {MakeLink("Plain", 20, 104), GroupLink("One", "G1", {20, 168}),
                     GroupLink("Three", "G3", {20, 232})});
  WritePageFile(
      "G1", {MakeLink("A", 20, 104), MakeLink("B", 20, 168), GroupLink("Two", "G2", {20, 232})});
  WritePageFile("G2", {MakeLink("C", 20, 104), GroupLink("One again", "G1", {20, 168})});
  EXPECT_EQ(LinksInGroup("G1"), 5u);  // A, B, Two, C, One again
  EXPECT_EQ(LinksInGroup("G3"), 0u);  // missing

  auto names = [](const std::vector<PageEntry>& entries) {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const PageEntry& e : entries) {
      out.push_back(std::string(static_cast<size_t>(e.depth), '-') + e.name + ":" + e.id);
    }
    return out;
  };
  EXPECT_EQ(names(PageTree()),
            std::vector<std::string>({"Desktop:", "-One:G1", "--Two:G2", "-Three:G3"}));
  // A group being moved is left out with what it holds.
  EXPECT_EQ(names(PageTree("G1")), std::vector<std::string>({"Desktop:", "-Three:G3"}));
  EXPECT_EQ(names(PageTree("G2")), std::vector<std::string>({"Desktop:", "-One:G1", "-Three:G3"}));
}

}  // namespace
