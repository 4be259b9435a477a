// Room for imported links: free places first, the rest into "Applications",
// by category inside it, and no link on another anywhere.
#include "ImportRoom.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "DeskKit.h"
#include "DesktopRules.h"
#include "Fixture.h"
#include "GroupKit.h"
#include "Groups.h"
#include "LinkFields.h"

namespace {

// The first n places of the link area, taken by links named "Taken".
LinkTable Taken(size_t n) {
  LinkTable links;
  // Columns are filled from left to right, and each from top to bottom. The loop stops adding at n
  // but goes no further than the last place, so a larger n gives no more links than the area has
  // places. The cases below take 30 as a full page.
  for (int x = FirstLinkPlace.x; x <= LastLinkPlace.x; x += LinkColumnStep) {
    for (int y = FirstLinkPlace.y; y <= LastLinkPlace.y; y += LinkRowStep) {
      if (links.size() < n) {
        links.push_back(MakeLink("Taken", static_cast<int16_t>(x), static_cast<int16_t>(y)));
      }
    }
  }
  return links;
}

std::string AppName(size_t i) {
  // Pads to three digits, so 7 becomes "App 007". The min keeps the unsigned subtraction from
  // wrapping: a four-digit number gets no zeros instead of a huge count that std::string would
  // refuse.
  std::string digits = std::to_string(i);
  return "App " + std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}

// The categories are dealt out in turn, so 100 links over six categories give 17 to each of the
// first four and 16 to each of the last two. The list must not be empty, as its size is the
// divisor. All links start at 0, 0; finding them places is the work of PlaceImportedLinks.
std::vector<ImportedLink> Apps(size_t n, const std::vector<std::string>& categories = {"Other"}) {
  std::vector<ImportedLink> apps;
  for (size_t i = 0; i < n; ++i) {
    apps.push_back({MakeLink(AppName(i), 0, 0, "app.desktop"), categories[i % categories.size()]});
  }
  return apps;
}

using ImportRoomTest = ShellTest;

TEST_F(ImportRoomTest, LinksTakeFreePlacesAndTheRestGoIntoOneGroup) {
  // The group's own link needs a place too. With 27 taken and four to import, one of the three
  // free places goes to "Applications", so two links stay on the page and two go inside. On a full
  // page the group's link falls back to NewLinkPlace, and when that is taken as well, nothing can
  // be placed.
  const struct {
    const char* what;
    LinkTable page;
    size_t apps;
    size_t onPage;           // imported links left on the page itself
    std::string group;       // where the rest are: "" none
    std::pair<int, int> at;  // where the group's link is
  } cases[] = {
      {"room for all", Taken(27), 3, 3, "", {}},
      {"one place short", Taken(27), 4, 2, "/Applications", {532, 424}},
      {"the page full", Taken(30), 2, 0, "/Applications", {NewLinkPlace.x, NewLinkPlace.y}},
      {"the page and the add place full",
       [] {
         auto links = Taken(30);
         links.push_back(MakeLink("Added", static_cast<int16_t>(NewLinkPlace.x),
                                  static_cast<int16_t>(NewLinkPlace.y)));
         return links;
       }(),
       2,
       0,
       "",
       {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    LinkTable page = test.page;
    const size_t unplaced = PlaceImportedLinks("", page, Apps(test.apps));
    const LinksFound found = WalkFrom(page);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(found.overlaps.empty()) << found.overlaps.front();
    size_t onPage = 0, inGroup = 0;
    for (const auto& [caption, paths] : found.where) {
      // These captions were on the page before the import, and "Taken" stands for many links at
      // once, so they must be skipped before the check for exactly one path.
      if (caption == "Taken" || caption == "Added") continue;
      ASSERT_EQ(paths.size(), 1u) << caption;
      (paths[0].empty() ? onPage : inGroup)++;
      if (!paths[0].empty()) {
        EXPECT_EQ(paths[0], test.group) << caption;
      }
    }
    EXPECT_EQ(onPage, test.onPage);
    // Together the two checks fix both numbers: with a group, the whole remainder is inside it and
    // none is unplaced; without one, the whole remainder is unplaced. The last case gives 2 - 0 =
    // 2 unplaced.
    EXPECT_EQ(inGroup + unplaced, test.apps - test.onPage);
    EXPECT_EQ(unplaced, test.group.empty() ? test.apps - test.onPage : 0);
    if (!test.group.empty()) {
      const auto group = std::find_if(page.begin(), page.end(), [](const LinkRecord& l) {
        return FieldText(l.Description) == "Applications";
      });
      ASSERT_NE(group, page.end());
      // The braces widen the coordinates to int, so that the pair has the same type as test.at.
      EXPECT_EQ(std::make_pair(int{group->X}, int{group->Y}), test.at);
      EXPECT_EQ(FieldText(group->Image), "FOLDER");
    }
  }
}

TEST_F(ImportRoomTest, AHundredApplicationsOnAnAlmostFullDesktopEachGetAPlaceOfTheirOwn) {
  const std::vector<std::string> categories = {"Office",      "Graphics", "Games",
                                               "Accessories", "Internet", "Other"};
  // Two places are free: one takes the "Applications" link, the other a single imported link, and
  // 99 links go inside.
  LinkTable desktop = Taken(28);
  ASSERT_EQ(PlaceImportedLinks("", desktop, Apps(100, categories)), 0u);
  const LinksFound found = WalkFrom(desktop);
  EXPECT_TRUE(found.overlaps.empty()) << found.overlaps.front();
  std::map<std::string, int> perPath;
  for (size_t i = 0; i < 100; ++i) {
    const std::string name = AppName(i);
    const auto it = found.where.find(name);
    ASSERT_NE(it, found.where.end()) << name;
    ASSERT_EQ(it->second.size(), 1u) << name;
    ++perPath[it->second[0]];
  }
  // One on the desktop, the others by category in "Applications".
  EXPECT_EQ(perPath[""], 1);
  // Office was dealt 17 links (0, 6, ... 96) and Other 16 (5, 11, ... 95). Office shows 16 here
  // because the link left on the desktop is one of its own.
  EXPECT_EQ(perPath["/Applications/Office"], 16);
  EXPECT_EQ(perPath["/Applications/Other"], 16);
  // Imported again: the groups are reused, the category that fills up goes on
  // in "More applications".
  ASSERT_EQ(PlaceImportedLinks("", desktop, Apps(100, categories)), 0u);
  // Not const, unlike found above, because the lookup with [] below needs a map it may add to. A
  // caption that is not there would give an empty list and fail the size check.
  LinksFound again = WalkFrom(desktop);
  EXPECT_TRUE(again.overlaps.empty()) << again.overlaps.front();
  EXPECT_EQ(again.where["App 000"].size(), 2u);
  int applicationsGroups = 0;
  // By now the desktop is full, so a second group could only come from failing to reuse the first.
  // Office gets 17 more links on top of its 16, and these 33 are what spills into "More
  // applications".
  for (const LinkRecord& link : desktop) {
    applicationsGroups += IsLive(link) && FieldText(link.Description) == "Applications";
  }
  EXPECT_EQ(applicationsGroups, 1);
  std::set<std::string> paths;
  for (const auto& [caption, where] : again.where) paths.insert(where.begin(), where.end());
  EXPECT_TRUE(paths.count("/Applications/Office/More applications")) << paths.size();
}

TEST(ImportCategories, TheFirstMainCategoryNamesTheGroup) {
  // The order in the list decides: Utility before Network gives "Accessories", the reverse gives
  // "Internet". Entries that name no main category, such as GTK, are passed over, and a list with
  // nothing else, or an empty one, ends in "Other".
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"Office", "WordProcessor"}, "Office"},
      {{"GTK", "Development", "IDE"}, "Programming"},
      {{"Audio", "Player"}, "Sound and video"},
      {{"Utility", "Network"}, "Accessories"},
      {{"Network", "Utility"}, "Internet"},
      {{"TextEditor"}, "Other"},
      {{}, "Other"},
  };
  for (const auto& [categories, group] : cases) EXPECT_EQ(MainCategoryGroup(categories), group);
}

}  // namespace
