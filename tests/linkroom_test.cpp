// Where new links go: with today's habits a new link, and each of several
// imported ones, covers nothing that a link of the page draws, on the shipped
// desktop too, where the classic first free place covers the end of the
// "Command prompt" caption.
#include "LinkRoom.h"

#include <gtest/gtest.h>

#include <vector>

#include "Canvas.h"
#include "DeskKit.h"
#include "DesktopRules.h"
#include "LinkFields.h"
#include "LinkPage.h"
#include "Links.h"
#include "Settings.h"
#include "Theme.h"

namespace {

class LinkRoomTest : public DeskTest {
 protected:
  LinkTable Shipped() const {
    return ParseLinks(ReadHostFile(TemplateDir() + "/DATA/CONFIG/DESKLINK.DAT"));
  }
  // Whether drawing the new links one after another over the page changes a
  // pixel that the page, or a new link before, has drawn.
  bool CoversADrawnPixel(LinkTable links, const std::vector<LinkRecord>& added) {
    std::vector<uint8_t> before;
    for (size_t k = 0; k <= added.size(); ++k) {
      FillBox(0, 0, ScreenWidth - 1, ScreenHeight - 1, ThemeColors.ClrDesktop);
      desk.links = links;
      desk.Draw();
      const std::vector<uint8_t> now = Pixels();
      for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] != ThemeColors.ClrDesktop && now[i] != before[i]) return true;
      }
      before = now;
      if (k < added.size()) links.push_back(added[k]);
    }
    return false;
  }
  static LinkRecord Placed(LinkRecord link, LinkPlace place) {
    link.X = static_cast<int16_t>(place.x);
    link.Y = static_cast<int16_t>(place.y);
    return link;
  }
};

TEST_F(LinkRoomTest, ANewLinkCoversNoNeighboursCaptionWithTodaysHabits) {
  SetSetting("DESKTOP.CFG", "ShowLinkDescriptions", "1");
  SetSetting("DESKTOP.CFG", "ShowLinkTargetFiles", "1");
  const LinkTable shipped = Shipped();
  struct Case {
    const char* caption;
    const char* program;
    bool habits;
    bool covers;
  };
  const Case cases[] = {
      {"notes", "notes.txt", false, true},  // the classic place, as before
      {"notes", "notes.txt", true, false},
      {"Quarterly figures 2026", "'Quarterly figures 2026.ods'", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + (c.habits ? " with today's habits" : ""));
    SetSetting("TARVO.CFG", "TodaysHabits", c.habits ? "1" : "0");
    const LinkRecord link = MakeLink(c.caption, 0, 0, c.program, "C:\\HOME\\", "DOCUMENT");
    const std::optional<LinkPlace> place = RoomForLink(shipped, link);
    ASSERT_TRUE(place.has_value());
    if (!c.habits) {
      EXPECT_EQ(*place, FreeLinkPlace(shipped).value());
    }
    EXPECT_TRUE(PlaceIsFree(shipped, *place));
    EXPECT_EQ(CoversADrawnPixel(shipped, {Placed(link, *place)}), c.covers);
  }
  ReviewShot("linkroom_shipped_desktop");
}

// Imported links are placed one after another, each clear of the page and of
// the ones before it; a full link area gives fewer places than links.
TEST_F(LinkRoomTest, ImportedLinksEachFindRoomClearOfTheOthers) {
  SetSetting("DESKTOP.CFG", "ShowLinkDescriptions", "1");
  SetSetting("DESKTOP.CFG", "ShowLinkTargetFiles", "1");
  SetSetting("TARVO.CFG", "TodaysHabits", "1");
  const LinkTable shipped = Shipped();
  std::vector<LinkRecord> imported;
  for (const char* name : {"Spreadsheet program", "Image manipulation", "Tx", "Web browser"})
    imported.push_back(MakeLink(name, 0, 0, "org.example.App.desktop", "", "PROGRAM"));
  const std::vector<LinkPlace> places = RoomForLinks(shipped, imported);
  ASSERT_EQ(places.size(), imported.size());
  std::vector<LinkRecord> added;
  for (size_t i = 0; i < places.size(); ++i) added.push_back(Placed(imported[i], places[i]));
  EXPECT_FALSE(CoversADrawnPixel(shipped, added));

  // A page whose every place is taken has room for none.
  LinkTable full;
  for (const LinkPlace place : FreeLinkPlaces({}))
    full.push_back(MakeLink("X", static_cast<int16_t>(place.x), static_cast<int16_t>(place.y), "x",
                            "", "PROGRAM"));
  EXPECT_TRUE(RoomForLinks(full, imported).empty());
  EXPECT_FALSE(RoomForLink(full, imported[0]).has_value());
}

}  // namespace
