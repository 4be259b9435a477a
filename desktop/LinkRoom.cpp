#include "LinkRoom.h"

#include <algorithm>

#include "Canvas.h"
#include "LinkPage.h"
#include "Settings.h"
#include "SettingsTable.h"

namespace {

bool Overlap(const PixelBox& a, const PixelBox& b) {
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

bool OverlapsAny(const PixelBox& box, const std::vector<PixelBox>& boxes) {
  return std::any_of(boxes.begin(), boxes.end(),
                     [&](const PixelBox& other) { return Overlap(box, other); });
}

PixelBox IconBox(int x, int y) {
  return {x, y, x + 31, y + 31};
}

// What a page covers: its live links' icons and texts.
struct Covered {
  std::vector<PixelBox> icons, texts;
  void Add(const LinkRecord& link) {
    icons.push_back(IconBox(link.X, link.Y));
    for (const PixelBox& box : LinkTextBoxes(link)) texts.push_back(box);
  }
};

// How well a free place suits link: 0 when nothing it draws covers a link of
// the page or is covered by one, 1 when only its texts would cover some, 2
// when its icon would cover a text.
int Fit(const Covered& page, const LinkRecord& link, LinkPlace place) {
  if (OverlapsAny(IconBox(place.x, place.y), page.texts)) return 2;
  LinkRecord there = link;
  PutLinkAt(there, place);
  for (const PixelBox& box : LinkTextBoxes(there)) {
    if (OverlapsAny(box, page.icons) || OverlapsAny(box, page.texts)) return 1;
  }
  return 0;
}

// The first free place that suits link best; nothing when none is free.
std::optional<LinkPlace> BestPlace(const LinkTable& links, const Covered& page,
                                   const LinkRecord& link) {
  std::optional<LinkPlace> best;
  int bestFit = 3;
  for (const LinkPlace place : FreeLinkPlaces(links)) {
    const int fit = Fit(page, link, place);
    if (fit < bestFit) {
      best = place;
      bestFit = fit;
    }
    if (fit == 0) break;
  }
  return best;
}

}  // namespace

std::optional<LinkPlace> RoomForLink(const LinkTable& links, const LinkRecord& newLink) {
  const std::vector<LinkPlace> places = RoomForLinks(links, {newLink});
  if (places.empty()) return std::nullopt;
  return places.front();
}

std::vector<LinkPlace> RoomForLinks(const LinkTable& links,
                                    const std::vector<LinkRecord>& newLinks) {
  SettingsBatch settings;
  if (!SettingOn(Setting::TodaysHabits)) return FreeLinkPlaces(links);
  LinkTable page;
  Covered covered;
  for (const LinkRecord& link : links) {
    if (!IsLive(link)) continue;
    page.push_back(link);
    covered.Add(link);
  }
  std::vector<LinkPlace> places;
  for (const LinkRecord& link : newLinks) {
    const std::optional<LinkPlace> place = BestPlace(page, covered, link);
    if (!place) break;
    places.push_back(*place);
    LinkRecord there = link;
    PutLinkAt(there, *place);
    page.push_back(there);
    covered.Add(there);
  }
  return places;
}
