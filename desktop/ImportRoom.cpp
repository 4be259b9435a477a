#include "ImportRoom.h"

#include <algorithm>
#include <optional>
#include <set>

#include "DesktopRules.h"
#include "Groups.h"
#include "LinkFields.h"
#include "LinkRoom.h"

namespace {

// The main categories of the Linux menus and the groups they go into, in the
// order the groups are placed.
struct MainCategory {
  const char* category;
  const char* group;
};
constexpr MainCategory MainCategories[] = {
    {"Utility", "Accessories"},
    {"Education", "Education"},
    {"Game", "Games"},
    {"Graphics", "Graphics"},
    {"Network", "Internet"},
    {"Office", "Office"},
    {"Development", "Programming"},
    {"Science", "Science"},
    {"Settings", "Settings"},
    {"AudioVideo", "Sound and video"},
    {"Audio", "Sound and video"},
    {"Video", "Sound and video"},
    {"System", "System"},
};
constexpr const char* OtherGroup = "Other";

// What the links that do not fit a page go into.
enum class Overflow {
  Applications,  // one group "Applications"
  Categories,    // a group per main category
  More,          // one group "More applications"
};

// The order of a category group: that of the table, "Other" last.
size_t CategoryRank(const std::string& group) {
  for (size_t i = 0; i < std::size(MainCategories); ++i) {
    if (group == MainCategories[i].group) return i;
  }
  return std::size(MainCategories);
}

// A group that links go into: its caption, its links, and where it is.
struct Bucket {
  std::string name;
  std::vector<ImportedLink> links;
  int existing = -1;               // the page's group link of that name
  std::optional<LinkPlace> place;  // where a new group's link goes
};

// The index of the page's live group link captioned name whose group has not
// been filled on the way here; -1 for none.
int ExistingGroup(const LinkTable& page, const std::string& name,
                  const std::set<std::string>& visited) {
  for (size_t i = 0; i < page.size(); ++i) {
    const std::string id = GroupIdOf(page[i]);
    if (IsLive(page[i]) && !id.empty() && FieldText(page[i].Description) == name &&
        !visited.count(id)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::vector<Bucket> CategoryBuckets(const std::vector<ImportedLink>& links) {
  std::vector<Bucket> buckets;
  for (const ImportedLink& link : links) {
    auto it = std::find_if(buckets.begin(), buckets.end(),
                           [&](const Bucket& b) { return b.name == link.category; });
    if (it == buckets.end()) it = buckets.insert(buckets.end(), Bucket{link.category, {}});
    it->links.push_back(link);
  }
  std::stable_sort(buckets.begin(), buckets.end(), [](const Bucket& a, const Bucket& b) {
    return CategoryRank(a.name) < CategoryRank(b.name);
  });
  return buckets;
}

void PlaceOnPage(LinkTable& page, LinkRecord link, LinkPlace place) {
  PutLinkAt(link, place);
  page.push_back(link);
}

size_t Place(LinkTable& page, const std::vector<ImportedLink>& links, Overflow overflow,
             std::set<std::string>& visited);

// Fills a bucket's group, writes its file, and shows a new group on the page:
// how many of its links found no room.
size_t FillGroup(LinkTable& page, const Bucket& bucket, Overflow inner,
                 std::set<std::string>& visited) {
  std::optional<std::string> id;
  if (bucket.existing >= 0) {
    id = GroupIdOf(page[static_cast<size_t>(bucket.existing)]);
  } else if (bucket.place) {
    id = MakeGroup();
  }
  if (!id) return bucket.links.size();
  visited.insert(*id);
  Page group = ReadPage(*id);
  if (group.state == PageState::Unreadable) return bucket.links.size();
  size_t unplaced = Place(group.links, bucket.links, inner, visited);
  if (unplaced == bucket.links.size()) return unplaced;
  if (!WritePage(*id, group.links)) return bucket.links.size();
  if (bucket.existing < 0) page.push_back(GroupLink(bucket.name, *id, *bucket.place));
  return unplaced;
}

size_t Place(LinkTable& page, const std::vector<ImportedLink>& links, Overflow overflow,
             std::set<std::string>& visited) {
  if (page.size() == 1 && !IsLive(page[0])) page.clear();
  // A page's file holds at most MaxLinks links: what would go beyond goes
  // into a group the page has, or finds no room.
  const size_t live = static_cast<size_t>(std::count_if(page.begin(), page.end(), IsLive));
  const size_t room = live < MaxLinks ? MaxLinks - live : 0;
  std::vector<LinkRecord> records;
  records.reserve(links.size());
  for (const ImportedLink& link : links) records.push_back(link.link);
  std::vector<LinkPlace> free = RoomForLinks(page, records);
  if (free.size() > room) free.resize(room);
  if (links.size() <= free.size()) {
    for (size_t i = 0; i < links.size(); ++i) PlaceOnPage(page, links[i].link, free[i]);
    return 0;
  }
  if (overflow == Overflow::Categories) {
    std::vector<Bucket> buckets = CategoryBuckets(links);
    size_t next = 0;
    for (Bucket& bucket : buckets) {
      bucket.existing = ExistingGroup(page, bucket.name, visited);
      if (bucket.existing < 0 && next < free.size()) bucket.place = free[next++];
    }
    const bool fit = std::all_of(buckets.begin(), buckets.end(),
                                 [](const Bucket& b) { return b.existing >= 0 || b.place; });
    if (fit) {
      size_t unplaced = 0;
      for (const Bucket& bucket : buckets)
        unplaced += FillGroup(page, bucket, Overflow::More, visited);
      return unplaced;
    }
    overflow = Overflow::More;
  }
  Bucket bucket;
  bucket.name = overflow == Overflow::Applications ? ApplicationsGroup : MoreApplicationsGroup;
  bucket.existing = ExistingGroup(page, bucket.name, visited);
  size_t loose = free.size();
  if (bucket.existing < 0) {
    if (!free.empty()) {
      bucket.place = free[--loose];
    } else if (room > 0 && PlaceIsFree(page, NewLinkPlace)) {
      bucket.place = NewLinkPlace;
    }
  }
  for (size_t i = 0; i < loose; ++i) PlaceOnPage(page, links[i].link, free[i]);
  bucket.links.assign(links.begin() + static_cast<std::ptrdiff_t>(loose), links.end());
  const Overflow inner = overflow == Overflow::Applications ? Overflow::Categories : Overflow::More;
  return FillGroup(page, bucket, inner, visited);
}

}  // namespace

std::string MainCategoryGroup(const std::vector<std::string>& categories) {
  for (const std::string& category : categories) {
    for (const MainCategory& main : MainCategories) {
      if (category == main.category) return main.group;
    }
  }
  return OtherGroup;
}

size_t PlaceImportedLinks(const std::string& pageId, LinkTable& page,
                          const std::vector<ImportedLink>& links) {
  std::set<std::string> visited = {pageId};
  const size_t unplaced = Place(page, links, Overflow::Applications, visited);
  if (page.empty()) page.assign(1, LinkRecord{});
  return unplaced;
}
