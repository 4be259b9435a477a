#include "DesktopRules.h"

#include <algorithm>

#include "LinkFields.h"
#include "Settings.h"

int HitLink(const std::vector<LinkRecord>& links, int mx, int my) {
  if (links.empty() || FieldText(links[0].Description).empty()) return -1;
  for (int i = static_cast<int>(links.size()) - 1; i >= 0; --i) {
    const LinkRecord& link = links[static_cast<size_t>(i)];
    if (link.X <= mx && mx <= link.X + 31 && link.Y <= my && my <= link.Y + 31) return i;
  }
  return -1;
}

int StepSelection(int selected, int count, bool backwards) {
  if (count <= 0) return -1;
  int next = backwards ? selected - 1 : selected + 1;
  if (next > count - 1) next = 0;
  if (next < 0) next = count - 1;
  return next;
}

int CentredCaptionX(int x, int width) {
  return static_cast<int>(RoundHalfEven(x + 16 - width / 2.0));
}

bool PlaceIsFree(const std::vector<LinkRecord>& links, LinkPlace place) {
  return std::none_of(links.begin(), links.end(), [place](const LinkRecord& link) {
    return IsLive(link) && link.X < place.x + 32 && place.x < link.X + 32 &&
           link.Y < place.y + 32 && place.y < link.Y + 32;
  });
}

std::vector<LinkPlace> FreeLinkPlaces(const std::vector<LinkRecord>& links) {
  std::vector<LinkPlace> free;
  for (int x = FirstLinkPlace.x; x <= LastLinkPlace.x; x += LinkColumnStep) {
    for (int y = FirstLinkPlace.y; y <= LastLinkPlace.y; y += LinkRowStep) {
      if (PlaceIsFree(links, {x, y})) free.push_back({x, y});
    }
  }
  return free;
}

std::optional<LinkPlace> FreeLinkPlace(const std::vector<LinkRecord>& links) {
  const std::vector<LinkPlace> free = FreeLinkPlaces(links);
  if (free.empty()) return std::nullopt;
  return free.front();
}
