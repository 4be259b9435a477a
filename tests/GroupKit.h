// Helpers for the tests of groups: link files of pages, the captions of a
// page, and a walk through a page and every group it holds.
#pragma once

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Groups.h"
#include "LinkFields.h"
#include "Links.h"

// The bytes of a link file holding links, as many as given.
inline std::string FileOf(const LinkTable& links) {
  const int16_t count = static_cast<int16_t>(links.size());
  std::string bytes(reinterpret_cast<const char*>(&count), 2);
  for (const LinkRecord& r : links) bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  return bytes;
}

// The captions of the live links, in table order.
inline std::vector<std::string> Captions(const LinkTable& links) {
  std::vector<std::string> out;
  for (const LinkRecord& link : links) {
    if (IsLive(link)) out.push_back(FieldText(link.Description));
  }
  return out;
}

// The first live link captioned caption; null when there is none.
inline const LinkRecord* Named(const LinkTable& links, const std::string& caption) {
  for (const LinkRecord& link : links) {
    if (IsLive(link) && FieldText(link.Description) == caption) return &link;
  }
  return nullptr;
}
// The answer points into links: a list made for the call would be gone at once.
const LinkRecord* Named(LinkTable&& links, const std::string& caption) = delete;

// Where every link that is no group is, reached from a page through the
// groups it holds (each group once): the path of group captions to it; and
// the links whose icons lie on another's on their page.
struct LinksFound {
  std::map<std::string, std::vector<std::string>> where;  // caption -> paths
  std::vector<std::string> overlaps;
};
inline void WalkPage(const LinkTable& links, const std::string& path, LinksFound& found,
                     std::set<std::string>& seen) {
  std::vector<const LinkRecord*> live;
  for (const LinkRecord& link : links) {
    if (!IsLive(link)) continue;
    for (const LinkRecord* other : live) {
      if (std::abs(other->X - link.X) < 32 && std::abs(other->Y - link.Y) < 32) {
        found.overlaps.push_back(path + ": " + FieldText(link.Description));
      }
    }
    live.push_back(&link);
    const std::string caption = FieldText(link.Description);
    const std::string id = GroupIdOf(link);
    if (id.empty()) {
      found.where[caption].push_back(path);
    } else if (seen.insert(id).second) {
      WalkPage(ReadPage(id).links, (path + "/").append(caption), found, seen);
    }
  }
}
inline LinksFound WalkFrom(const LinkTable& page) {
  LinksFound found;
  std::set<std::string> seen;
  WalkPage(page, "", found, seen);
  return found;
}
