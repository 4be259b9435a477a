/*
 * Works out positions and selections from a link table and plain numbers, keeping no state between
 * calls. A link's X and Y are the top-left corner of its 32x32 icon, so the centre is 16 further
 * on and the last pixel 31. Arrow keys and the search for free places pass over links that are not
 * live. FreeLinkPlace takes the first entry of FreeLinkPlaces, which tries each grid place with
 * PlaceIsFree.
 */
#include "DesktopRules.h"

#include <algorithm>
#include <cstdlib>

#include "Canvas.h"
#include "LinkFields.h"
#include "Settings.h"

int HitLink(const LinkTable& links, int mx, int my) {
  if (links.empty() || FieldText(links[0].Description).empty()) return -1;
  for (int i = static_cast<int>(links.size()) - 1; i >= 0; --i) {
    const LinkRecord& link = links[static_cast<size_t>(i)];
    if (link.X <= mx && mx <= link.X + 31 && link.Y <= my && my <= link.Y + 31) return i;
  }
  return -1;
}

int StepSelection(int selected, int count, bool backwards) {
  if (count <= 0) return -1;
  // With nothing selected (-1), Tab gives 0, and Shift+Tab gives -2, which wraps to the last
  // index.
  int next = backwards ? selected - 1 : selected + 1;
  if (next > count - 1) next = 0;
  if (next < 0) next = count - 1;
  return next;
}

int ArrowTarget(const LinkTable& links, int selected, ArrowWay way) {
  auto centre = [&](size_t i) { return LinkPlace{links[i].X + 16, links[i].Y + 16}; };
  int best = -1;
  int64_t bestScore = 0;
  bool bestInCone = false;
  if (selected < 0 || static_cast<size_t>(selected) >= links.size()) {
    // No selection: the link nearest the top-left corner.
    for (size_t i = 0; i < links.size(); ++i) {
      if (!IsLive(links[i])) continue;
      const int64_t score = int64_t{centre(i).x} + centre(i).y;
      if (best < 0 || score < bestScore) {
        best = static_cast<int>(i);
        bestScore = score;
      }
    }
    return best;
  }
  const LinkPlace from = centre(static_cast<size_t>(selected));
  int bestAside = 0;
  for (size_t i = 0; i < links.size(); ++i) {
    if (static_cast<int>(i) == selected || !IsLive(links[i])) continue;
    const int dx = centre(i).x - from.x, dy = centre(i).y - from.y;
    const bool across = way == ArrowWay::Left || way == ArrowWay::Right;
    const int along = way == ArrowWay::Left    ? -dx
                      : way == ArrowWay::Right ? dx
                      : way == ArrowWay::Up    ? -dy
                                               : dy;
    const int aside = std::abs(across ? dy : dx);
    // Drops links level with the selected one or behind it, so along is positive in the cone test
    // below.
    if (along <= 0) continue;
    const bool inCone = aside <= along;
    // For Right, offsets (100, 0) score 100 and (40, 40) score 120, so the first wins; (10, 20)
    // scores only 50 but is outside the cone and loses to both.
    const int64_t score = int64_t{along} + 2 * int64_t{aside};
    // Within the cone first, then the lower score, then the one less aside.
    const bool better =
        best < 0 || (inCone && !bestInCone) ||
        (inCone == bestInCone && (score < bestScore || (score == bestScore && aside < bestAside)));
    if (better) {
      best = static_cast<int>(i);
      bestScore = score;
      bestInCone = inCone;
      bestAside = aside;
    }
  }
  // MoveSelection takes its own index back as nothing to redraw.
  return best < 0 ? selected : best;
}

bool IsDrag(int dx, int dy) {
  return std::abs(dx) > DragThreshold || std::abs(dy) > DragThreshold;
}

LinkPlace DroppedPlace(int mx, int my, int ox, int oy) {
  return {std::clamp(mx - ox, 0, ScreenWidth - 32), std::clamp(my - oy, 30, ScreenHeight - 32)};
}

int CentredCaptionX(int x, int width) {
  // Dividing by 2.0 keeps the half: at x = 20 a width of 25 gives 23.5, so 24, and a width of 27
  // gives 22.5, so 22.
  return static_cast<int>(RoundHalfEven(x + 16 - width / 2.0));
}

bool PlaceIsFree(const LinkTable& links, LinkPlace place) {
  return std::none_of(links.begin(), links.end(), [place](const LinkRecord& link) {
    // The comparisons are strict, so icons exactly 32 pixels apart touch without overlapping.
    return IsLive(link) && link.X < place.x + 32 && place.x < link.X + 32 &&
           link.Y < place.y + 32 && place.y < link.Y + 32;
  });
}

std::vector<LinkPlace> FreeLinkPlaces(const LinkTable& links) {
  std::vector<LinkPlace> free;
  for (int x = FirstLinkPlace.x; x <= LastLinkPlace.x; x += LinkColumnStep) {
    for (int y = FirstLinkPlace.y; y <= LastLinkPlace.y; y += LinkRowStep) {
      if (PlaceIsFree(links, {x, y})) free.push_back({x, y});
    }
  }
  return free;
}

std::optional<LinkPlace> FreeLinkPlace(const LinkTable& links) {
  const std::vector<LinkPlace> free = FreeLinkPlaces(links);
  if (free.empty()) return std::nullopt;
  return free.front();
}
