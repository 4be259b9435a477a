// The link store: sorting, the live/dead rule, the file layout and damaged
// files.
#include "Links.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DeskKit.h"
#include "Dos.h"
#include "Fixture.h"
#include "LinkFields.h"
#include "LinkPage.h"
#include "Startup.h"

namespace {

// The path is in DOS form and relative to the install directory, so a test that needs the full
// path puts InstallPath() before it.
const char* const LinkFile = "DATA\\CONFIG\\DESKLINK.DAT";

// The last two arguments are the same for every link, so test links differ only by caption and
// position unless a test sets further fields.
LinkRecord Link(const std::string& description, int16_t x, int16_t y) {
  return MakeLink(description, x, y, "PROG.EXE", "C:\\");
}

// The bytes of a link file: a count and the records.
std::string FileBytes(int16_t count, const LinkTable& records) {
  std::string bytes(reinterpret_cast<const char*>(&count), 2);
  for (const LinkRecord& r : records) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  return bytes;
}

std::vector<std::string> Descriptions(const LinkTable& links) {
  std::vector<std::string> out;
  out.reserve(links.size());
  for (const LinkRecord& link : links) out.push_back(FieldText(link.Description));
  return out;
}

bool IsEmptyTable(const LinkTable& links) {
  static const LinkRecord zero{};
  return links.size() == 1 && std::memcmp(&links[0], &zero, sizeof zero) == 0;
}

class LinkStoreTest : public ShellTest {
 protected:
  std::string FileContent() const { return ReadText(LinkFile); }
  // The records of the link file, as the file holds them.
  LinkTable FileRecords() const {
    const std::string bytes = FileContent();
    LinkTable records((bytes.size() - 2) / sizeof(LinkRecord));
    std::memcpy(records.data(), bytes.data() + 2, records.size() * sizeof(LinkRecord));
    return records;
  }
  int16_t FileCount() const {
    int16_t count = 0;
    std::memcpy(&count, FileContent().data(), 2);
    return count;
  }
  LinkPage desk;
};

TEST_F(LinkStoreTest, OnlyDeadRecordsWriteACountOfZero) {
  // The empty table's all-zero record, a removed link and an all-blank caption.
  desk.links = {LinkRecord{}, Link("", 10, 40), Link("  ", 20, 40)};
  desk.Save();
  EXPECT_EQ(FileContent(), std::string(2, '\0'));
  desk.Load();
  EXPECT_TRUE(IsEmptyTable(desk.links));
}

TEST_F(LinkStoreTest, SortsByXThenY) {
  desk.links = {Link("A", 100, 50), Link("B", 40, 200), Link("C", 40, 60)};
  desk.Save();
  EXPECT_EQ(Descriptions(FileRecords()), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(Descriptions(desk.links), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(FileCount(), 3);
}

TEST_F(LinkStoreTest, EqualPositionsKeepTheirOrder) {
  desk.links = {Link("first", 40, 60), Link("other", 10, 10), Link("second", 40, 60),
                Link("third", 40, 60)};
  desk.Save();
  EXPECT_EQ(Descriptions(FileRecords()),
            (std::vector<std::string>{"other", "first", "second", "third"}));
}

// The order of the selection rule the link file has always had: each place
// takes the smallest position left, the first of equal ones. Checked on a
// large table with many equal positions, in sorted, reversed and mixed order.
TEST(LinkSort, LargeTablesTakeTheSelectionRulesOrder) {
  auto selectionOrder = [](LinkTable links) {
    LinkTable sorted;
    while (!links.empty()) {
      size_t best = 0;
      for (size_t i = 1; i < links.size(); ++i) {
        if (links[i].X < links[best].X ||
            (links[i].X == links[best].X && links[i].Y < links[best].Y)) {
          best = i;
        }
      }
      sorted.push_back(links[best]);
      links.erase(links.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return sorted;
  };
  LinkTable mixed;
  uint32_t seed = 12345;
  for (int i = 0; i < 1500; ++i) {
    seed = seed * 1103515245 + 12345;
    const auto x = static_cast<int16_t>(static_cast<int>(seed >> 16) % 7 - 3);
    const auto y = static_cast<int16_t>(static_cast<int>(seed >> 8) % 5);
    mixed.push_back(Link(std::to_string(i), x, y));
  }
  LinkTable sorted = selectionOrder(mixed);
  LinkTable reversed(sorted.rbegin(), sorted.rend());
  for (const LinkTable& table : {mixed, sorted, reversed}) {
    LinkTable links = table;
    SortLinks(links);
    EXPECT_EQ(Descriptions(links), Descriptions(selectionOrder(table)));
  }
}

TEST_F(LinkStoreTest, PositionsBeyondTheScreenSortWithoutLosingLinks) {
  // Positions from a file are used as they are, however large.
  desk.links = {Link("far", 1000, 40), Link("near", 5, 5), Link("corner", 999, 999),
                Link("below", 999, 1200), Link("left", -20, 300)};
  desk.Save();
  EXPECT_EQ(Descriptions(FileRecords()),
            (std::vector<std::string>{"left", "near", "corner", "below", "far"}));
}

TEST_F(LinkStoreTest, DeadLinksAreDroppedByTheSaveAndGoneAfterTheReload) {
  desk.links = {Link("keep", 10, 40), Link("removed", 20, 40), Link("  ", 30, 40),
                Link("also kept", 40, 40)};
  SetField(desk.links[1].Description, "");
  desk.Save();
  EXPECT_EQ(FileCount(), 2);
  desk.Load();
  EXPECT_EQ(Descriptions(desk.links), (std::vector<std::string>{"keep", "also kept"}));
}

TEST_F(LinkStoreTest, AnUnchangedSortedFileRoundTripsByteForByte) {
  LinkRecord builtIn = Link("Calculator", 20, 40);
  SetField(builtIn.Path, "\rCALC");
  SetField(builtIn.Program, "");
  LinkRecord paused = Link("Game", 20, 104);
  paused.PauseAfter = -1;
  SetField(paused.Parameters, "/NOSOUND");
  const std::string original = FileBytes(3, {builtIn, paused, Link("Edit", 300, 40)});
  WriteText(LinkFile, original);
  desk.Load();
  desk.Save();
  EXPECT_EQ(FileContent(), original);
}

TEST_F(LinkStoreTest, AMissingFileIsCreatedEmptyAndMeansNoLinks) {
  std::filesystem::remove(Host(LinkFile));
  desk.links = {Link("stale", 1, 1)};
  desk.Load();
  EXPECT_TRUE(IsEmptyTable(desk.links));
  ASSERT_TRUE(Exists(LinkFile));
  EXPECT_EQ(FileContent(), "");
}

TEST_F(LinkStoreTest, DamagedFilesLoadTheWholeRecordsThatAreThere) {
  const LinkRecord a = Link("A", 10, 40), b = Link("B", 20, 40), c = Link("C", 30, 40);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> loaded;  // empty: the empty table
  } cases[] = {
      {"empty file", "", {}},
      {"one byte", std::string(1, '\x03'), {}},
      {"count zero, records follow", FileBytes(0, {a, b}), {}},
      {"negative count", FileBytes(-1, {a, b}), {"A", "B"}},
      {"most negative count", FileBytes(-32768, {a}), {"A"}},
      {"count larger than the records", FileBytes(5, {a, b}), {"A", "B"}},
      {"count larger, a partial record at the end",
       FileBytes(3, {a, b}) + std::string(100, 'x'),
       {"A", "B"}},
      {"count larger, no whole record", FileBytes(2, {}) + std::string(188, 'x'), {}},
      {"bytes beyond the count", FileBytes(1, {a, b, c}) + "trailing", {"A"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    WriteText(LinkFile, test.bytes);
    desk.links = {Link("stale", 1, 1), Link("stale", 2, 2)};
    desk.Load();
    if (test.loaded.empty()) {
      EXPECT_TRUE(IsEmptyTable(desk.links));
    } else {
      EXPECT_EQ(Descriptions(desk.links), test.loaded);
    }
  }
}

TEST_F(LinkStoreTest, LoadingKeepsTheFirstLinksTheCountCanHold) {
  // A negative count followed by more records than a signed 16-bit count can
  // say: the table stops at the largest count.
  LinkTable records(MaxLinks + 2, Link("A", 10, 40));
  records[MaxLinks - 1] = Link("KEPT", 10, 40);
  records[MaxLinks] = Link("DROPPED", 10, 40);
  WriteText(LinkFile, FileBytes(-1, records));
  desk.Load();
  ASSERT_EQ(desk.links.size(), MaxLinks);
  EXPECT_EQ(FieldText(desk.links.back().Description), "KEPT");
  EXPECT_TRUE(desk.Full());
}

TEST_F(LinkStoreTest, SavingMoreLinksThanTheCountCanHoldKeepsTheFirstOnes) {
  desk.links.assign(MaxLinks + 1, Link("A", 10, 40));
  desk.links.back() = Link("DROPPED", 10, 40);
  desk.Save();
  EXPECT_EQ(static_cast<size_t>(FileCount()), MaxLinks);
  EXPECT_EQ(FileContent().size(), 2 + MaxLinks * sizeof(LinkRecord));
  desk.Load();
  ASSERT_EQ(desk.links.size(), MaxLinks);
  EXPECT_EQ(FieldText(desk.links.back().Description), "A");
}

TEST_F(LinkStoreTest, TheTableIsFullOnlyWithTheLargestCountOfLiveLinks) {
  desk.links.assign(MaxLinks, Link("A", 10, 40));
  EXPECT_TRUE(desk.Full());
  SetField(desk.links[5].Description, "");
  EXPECT_FALSE(desk.Full());
  desk.links.push_back(Link("B", 10, 40));
  EXPECT_TRUE(desk.Full());
}

TEST_F(LinkStoreTest, AFailedSaveKeepsTheOldLinks) {
  const std::string original = FileBytes(1, {Link("A", 10, 40)});
  WriteText(LinkFile, original);
  // Nothing can be written where the new file would go beside the old one.
  std::filesystem::create_directory(HostPath(TemporaryPath(InstallPath() + LinkFile)).value());
  desk.links = {Link("B", 10, 40)};
  desk.Save();
  EXPECT_EQ(FileContent(), original);
}

// Large files are read where they lie (a mapping of the file): the same
// records under the same rules for damaged files, changes kept in the table
// alone until it is saved, and a file cut short meanwhile reads as zeros
// past its new end.
TEST_F(LinkStoreTest, LargeFilesAreReadInPlaceUnderTheSameRules) {
  LinkTable many;
  for (int i = 0; i < 1000; ++i) many.push_back(Link("L" + std::to_string(i), 10, 40));
  struct Case {
    const char* what;
    std::string bytes;
    size_t loaded;
  } cases[] = {
      {"whole", FileBytes(1000, many), 1000},
      {"negative count", FileBytes(-1, many), 1000},
      {"count larger, a partial record at the end", FileBytes(1200, many) + "partial", 1000},
      {"bytes beyond the count", FileBytes(900, many), 900},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    WriteText(LinkFile, test.bytes);
    desk.Load();
    EXPECT_TRUE(desk.links.Mapped());
    ASSERT_EQ(desk.links.size(), test.loaded);
    EXPECT_EQ(std::memcmp(desk.links.data(), many.data(), test.loaded * sizeof(LinkRecord)), 0);
  }
}

TEST_F(LinkStoreTest, ALargeTableChangesApartFromItsFileUntilSaved) {
  LinkTable many;
  for (int i = 0; i < 1000; ++i) many.push_back(Link("L" + std::to_string(i), 10, int16_t(40 + i)));
  const std::string original = FileBytes(1000, many);
  WriteText(LinkFile, original);
  desk.Load();
  ASSERT_TRUE(desk.links.Mapped());
  SetField(desk.links[5].Description, "Changed");
  EXPECT_EQ(FileContent(), original);
  // A change of size takes the records, changed ones too, out of the file.
  desk.links.push_back(Link("Added", 10, 2000));
  EXPECT_FALSE(desk.links.Mapped());
  EXPECT_EQ(FieldText(desk.links[5].Description), "Changed");
  EXPECT_EQ(FieldText(desk.links[999].Description), "L999");
  ASSERT_TRUE(desk.Save());
  EXPECT_EQ(Descriptions(FileRecords())[5], "Changed");
  EXPECT_EQ(FileRecords().size(), 1001u);
}

TEST_F(LinkStoreTest, ALargeFileCutShortUnderItsTableReadsAsZerosPastItsNewEnd) {
  LinkTable many;
  for (int i = 0; i < 1000; ++i) many.push_back(Link("L" + std::to_string(i), 10, int16_t(40 + i)));
  WriteText(LinkFile, FileBytes(1000, many));
  desk.Load();
  ASSERT_TRUE(desk.links.Mapped());
  std::filesystem::resize_file(Host(LinkFile), 2 + 100 * sizeof(LinkRecord));
  static const LinkRecord zero{};
  ASSERT_EQ(desk.links.size(), 1000u);
  EXPECT_EQ(std::memcmp(desk.links.data(), many.data(), 100 * sizeof(LinkRecord)), 0);
  for (size_t i = 100; i < 1000; ++i) {
    ASSERT_EQ(std::memcmp(&desk.links[i], &zero, sizeof zero), 0) << i;
  }
  desk.Draw();
  // Saved, the records that are not live any more are dropped.
  ASSERT_TRUE(desk.Save());
  EXPECT_EQ(Descriptions(FileRecords()), Descriptions(LinkTable(many.begin(), many.begin() + 100)));
}

TEST(LinkLiveness, DescriptionDecides) {
  LinkRecord link{};
  EXPECT_FALSE(IsLive(link));  // 25 bytes of code 0
  SetField(link.Description, "");
  EXPECT_FALSE(IsLive(link));
  SetField(link.Description, "   ");
  EXPECT_FALSE(IsLive(link));
  SetField(link.Description, " x");
  EXPECT_TRUE(IsLive(link));
  std::memset(link.Description, 0, sizeof link.Description);
  // The character follows three zero bytes, so the rule has to look at the whole field and not
  // stop at the first zero as a C string would.
  link.Description[3] = 'x';
  EXPECT_TRUE(IsLive(link));
}

}  // namespace
