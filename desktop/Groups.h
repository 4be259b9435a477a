// Groups of links: a group is a link that opens a page of links of its own.
//
// A group link is an ordinary 189-byte link record whose Path holds
// GroupMarker followed by the group's id, a name of one to eight capitals and
// digits; its Program is empty and its icon is FOLDER unless the user chose
// another. The group's links are a link file of the desktop's own format,
// DATA\GROUPS\<id>\DESKLINK.DAT, so link files without groups read and write
// as they always did, and a shell that knows no groups sees a group as a link
// that starts nothing.
//
// The desktop and every group are pages, each named by a page id: "" for the
// desktop (DATA\CONFIG\DESKLINK.DAT), the group's id for a group. Groups may
// hold groups; a group's folder is its own whichever page its link sits on, so
// moving a group link moves the whole group. A group's file is read when the
// group is opened, never at start.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "DesktopRules.h"
#include "LinkPage.h"
#include "Links.h"

// The character that starts a group link's Path (code 29, the group
// separator), followed by the group's id.
inline constexpr char GroupMarker = '\x1d';
// The icon a new group link shows.
inline constexpr const char* GroupImage = "FOLDER";
// The page that keeps removed group links (with their groups whole), so that
// a removed group can be brought back: DATA\GROUPS\REMOVED\DESKLINK.DAT.
inline constexpr const char* RemovedGroupsId = "REMOVED";

// True when the link is a group link (its Path starts with GroupMarker).
inline bool IsGroup(const LinkRecord& link) {
  return link.Path[0] == GroupMarker;
}
// True for a group id: one to eight capitals A-Z and digits.
bool ValidGroupId(const std::string& id);
// The id of a group link; "" when the link is not a group or its id is not
// valid (such a group opens as a group whose file is missing).
std::string GroupIdOf(const LinkRecord& link);
// The link file of a page, relative to the install path (as Paths::LinkFile):
// the file a LinkPage of the page reads and writes.
std::string PageLinkFile(const std::string& pageId);
// The page whose link file PageLinkFile gives as linkFile: "" for the
// desktop's, and for a file that is no page's.
std::string PageIdOf(const std::string& linkFile);
// The full DOS path of a group's folder (with a trailing "\").
std::string GroupFolder(const std::string& id);

// The page of a LinkPage.
inline std::string PageIdOf(const LinkPage& page) {
  return PageIdOf(page.LinkFile());
}

// A group link named name at place, opening the group id, with the FOLDER icon.
LinkRecord GroupLink(const std::string& name, const std::string& id, LinkPlace place);

// What reading a page found.
enum class PageState {
  Read,        // the file was read (a damaged one as LinksOfFile reads it)
  Missing,     // there is no file (or the group's id is not valid)
  Unreadable,  // a file is there but cannot be read: it is never written over
};
struct Page {
  LinkTable links = LinkTable(1);  // the single all-zero record when none
  PageState state = PageState::Read;
};
// Reads a page's links; touches nothing, whatever it finds. A file that
// cannot be read is noted and said as the shell's files are (OwnedFiles.h).
Page ReadPage(const std::string& pageId);
// Sorts the links and writes them as the page's link file, safely (beside
// the old file, flushed, renamed over it). False, with nothing written, when
// the page's id is not valid, when a file is there that cannot be read, or
// when the write failed (said in a message, as OwnedFiles.h does).
bool WritePage(const std::string& pageId, LinkTable& links);

// Makes a new group: its folder, under an id no group has used, and an empty
// link file. Its id, or nothing when the folder cannot be made.
std::optional<std::string> MakeGroup();

// The live links a group holds, those of the groups it holds counted too
// (each group once, so a group that holds itself is counted once).
size_t LinksInGroup(const std::string& id);

// One entry of the list of pages a link can be moved to.
struct PageEntry {
  std::string id;    // "" for the desktop
  std::string name;  // the group link's caption ("Desktop" for the desktop)
  int depth = 0;     // 0 the desktop, 1 its groups, 2 theirs, ...
};
// The desktop and the groups reachable from it, each with the groups it holds
// after it, in page order; each group once. The group excluded (a group link
// that is being moved) is left out with everything it holds, so that no group
// can be moved into itself.
std::vector<PageEntry> PageTree(const std::string& excluded = "");
