/*
 * Turns page ids into link files and back, reads and writes those files, makes new groups and
 * walks the tree of groups. An id becomes a folder name, so ReadPage and WritePage check it before
 * they build a path. The tree is stored nowhere: LinksInGroup and PageTree find it by reading page
 * after page, and each keeps a set of ids seen so that groups holding each other cannot make the
 * walk endless.
 */
#include "Groups.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <system_error>

#include "Dos.h"
#include "LinkFields.h"
#include "OwnedFiles.h"
#include "Paths.h"

namespace {

// Groups get the ids G1, G2, ...; a number is never given twice while its
// folder is there, and a removed group keeps its folder.
constexpr int MaxGroupNumber = 9'999'999;
// A group's link file in its folder.
constexpr const char* GroupFileName = "DESKLINK.DAT";

std::string PageFile(const std::string& pageId) {
  return InstallPath() + PageLinkFile(pageId);
}

// Whether anything (a file, a folder, a link) is there at the DOS path.
bool SomethingAt(const std::string& dosPath) {
  const std::optional<std::string> host = HostPath(dosPath);
  if (!host) return false;
  std::error_code error;
  // Looks at a link itself and not at its target, so a link that leads nowhere still counts and
  // its number is passed over.
  const std::filesystem::file_status status = std::filesystem::symlink_status(*host, error);
  return !error && std::filesystem::exists(status);
}

bool ValidPageId(const std::string& pageId) {
  return pageId.empty() || ValidGroupId(pageId);
}

}  // namespace

bool ValidGroupId(const std::string& id) {
  if (id.empty() || id.size() > 8) return false;
  return std::all_of(id.begin(), id.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::string GroupIdOf(const LinkRecord& link) {
  if (!IsGroup(link)) return "";
  // Drops the marker that IsGroup found. After it "G12" is returned, while "g12" gives "" because
  // small letters are not valid.
  const std::string id = FieldText(link.Path).substr(1);
  return ValidGroupId(id) ? id : "";
}

std::string GroupFolder(const std::string& id) {
  return InstallPath() + Paths::GroupsDir + id + "\\";
}

std::string PageLinkFile(const std::string& pageId) {
  if (pageId.empty()) return Paths::LinkFile;
  return std::string(Paths::GroupsDir) + pageId + "\\" + GroupFileName;
}

std::string PageIdOf(const std::string& linkFile) {
  const std::string groups = Paths::GroupsDir;
  const std::string tail = std::string("\\") + GroupFileName;
  // The length test keeps the subtraction below from wrapping under zero and rules out an empty
  // id. DATA\GROUPS\G3\DESKLINK.DAT has 27 characters, 12 before the id and 13 after it, which
  // leaves the 2 of "G3".
  if (linkFile.size() <= groups.size() + tail.size() || linkFile.rfind(groups, 0) != 0 ||
      linkFile.compare(linkFile.size() - tail.size(), tail.size(), tail) != 0) {
    return "";
  }
  const std::string id =
      linkFile.substr(groups.size(), linkFile.size() - groups.size() - tail.size());
  return ValidGroupId(id) ? id : "";
}

LinkRecord GroupLink(const std::string& name, const std::string& id, LinkPlace place) {
  LinkRecord link{};
  SetField(link.Description, name);
  SetField(link.Program, "");
  SetField(link.Path, std::string(1, GroupMarker) + id);
  SetField(link.Parameters, "");
  SetField(link.Image, GroupImage);
  link.PauseAfter = 0;
  PutLinkAt(link, place);
  return link;
}

Page ReadPage(const std::string& pageId) {
  Page page;
  // Whatever happens below, the caller gets a table with at least this blank record when no file
  // was read.
  page.links.assign(1, LinkRecord{});
  if (!ValidPageId(pageId)) {
    page.state = PageState::Missing;
    return page;
  }
  const std::string file = PageFile(pageId);
  bool unreadable = false;
  if (const std::optional<std::string> bytes = ReadOwnedFile(file, &unreadable)) {
    page.links = LinksOfFile(*bytes);
  } else {
    page.state = unreadable ? PageState::Unreadable : PageState::Missing;
  }
  return page;
}

bool WritePage(const std::string& pageId, LinkTable& links) {
  if (!ValidPageId(pageId)) return false;
  const std::string file = PageFile(pageId);
  // A file that is there but cannot be read may hold links that were never
  // loaded: it is never written over (the read notes it, the save refuses).
  ReadOwnedFile(file);
  return SaveOwnedFile(file, LinkFileBytes(links));
}

std::optional<std::string> MakeGroup() {
  const std::string groups = InstallPath() + Paths::GroupsDir;
  if (!IsDirectory(groups)) MakeDir(groups);
  for (int number = 1; number <= MaxGroupNumber; ++number) {
    const std::string id = "G" + std::to_string(number);
    // The search starts at 1 each time and takes the first free number: with G1 and G2 there, the
    // new group is G3. The highest, G9999999, just fits the 8 characters ValidGroupId allows.
    if (SomethingAt(groups + id)) continue;
    if (!MakeDir(groups + id)) return std::nullopt;
    LinkTable none(1);
    if (!WritePage(id, none)) return std::nullopt;
    return id;
  }
  return std::nullopt;
}

size_t LinksInGroup(const std::string& id) {
  std::set<std::string> seen;
  std::function<size_t(const std::string&)> count = [&](const std::string& group) -> size_t {
    // The id is noted before its page is read, so a group met again adds 0. If G1 has 3 live
    // links, one of them to G2 with 2 links, the result is 3 + 2 = 5.
    if (!seen.insert(group).second) return 0;
    size_t links = 0;
    for (const LinkRecord& link : ReadPage(group).links) {
      if (!IsLive(link)) continue;
      ++links;
      if (const std::string inner = GroupIdOf(link); !inner.empty()) links += count(inner);
    }
    return links;
  };
  return count(id);
}

std::vector<PageEntry> PageTree(const std::string& excluded) {
  std::vector<PageEntry> entries = {{"", "Desktop", 0}};
  std::set<std::string> seen;
  if (!excluded.empty()) seen.insert(excluded);
  std::function<void(const std::string&, int)> add = [&](const std::string& page, int depth) {
    for (const LinkRecord& link : ReadPage(page).links) {
      const std::string id = GroupIdOf(link);
      // The insert must come last: a link that is not live would otherwise use up the id and hide
      // a live link to the same group further on.
      if (!IsLive(link) || id.empty() || !seen.insert(id).second) continue;
      entries.push_back({id, FieldText(link.Description), depth});
      // Called right after the group's own entry is added, so what it holds follows it directly,
      // one level deeper.
      add(id, depth + 1);
    }
  };
  add("", 1);
  return entries;
}
