// Room for imported links, so that no imported link sits on another.
//
// Links imported on a page (the desktop or a group) take its free places
// first. When more come than the page has places for, the rest go into the
// group "Applications" on that page (the one it has, or one made at its last
// free place), which needs no more than that one place however many come, so
// that even an almost full page takes them all. In "Applications", links that
// do not all fit its page go into one group per main menu category ("Office",
// "Graphics", ...), chosen from each entry's Categories as the Linux menus
// sort them; in a category group, or wherever the category groups would not
// fit, the ones left over go into a group "More applications", and so on.
//
// One group on the page rather than one per category, because the desktop
// that fills up is the one with no places to spare for a dozen groups; the
// categories inside it, because a hundred applications in pages of thirty are
// found by what they do, not by paging.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Links.h"

inline constexpr const char* ApplicationsGroup = "Applications";
inline constexpr const char* MoreApplicationsGroup = "More applications";

// The caption of the main category group that an entry with these Categories
// goes into: the first of them that is a main category ("Office" -> "Office",
// "Development" -> "Programming", ...), else "Other".
std::string MainCategoryGroup(const std::vector<std::string>& categories);

// A link to be imported and the caption of the category group it goes into.
struct ImportedLink {
  LinkRecord link{};  // its place is chosen here
  std::string category;
};

// Places the links on the page pageId, whose links are page: on its free
// places, and the rest into groups as told above, making the groups it needs
// and writing each group's file before the file of the page that shows it.
// The page itself is left to the caller to save. How many links found no room
// (they are not added): none unless a page is full with no group to take them
// or a group's file cannot be read or written.
size_t PlaceImportedLinks(const std::string& pageId, LinkTable& page,
                          const std::vector<ImportedLink>& links);
