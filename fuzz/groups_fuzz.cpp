// A group's link file: read as a page, a link moved into the group and back
// out, the group counted and listed. The moved link is on exactly one page
// after each move, the group's other live links stay as they were read (in
// position order), and the group's file says exactly what it holds.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Dos.h"
#include "FuzzTree.h"
#include "GroupMove.h"
#include "Groups.h"
#include "LinkFields.h"
#include "Links.h"
#include "Paths.h"

namespace {

int Moved(const LinkTable& links) {
  int n = 0;
  for (const LinkRecord& link : links)
    n += IsLive(link) && FieldText(link.Description) == "*moved*";
  return n;
}

std::vector<std::string> Others(const LinkTable& links) {
  std::vector<std::string> out;
  for (const LinkRecord& link : links) {
    if (IsLive(link) && FieldText(link.Description) != "*moved*")
      out.emplace_back(reinterpret_cast<const char*>(&link), sizeof link);
  }
  // A write sorts the page by position: the links stay, their order may not.
  std::sort(out.begin(), out.end());
  return out;
}

bool FileMatches(const std::string& id) {
  const std::optional<std::string> bytes = ReadFile(InstallPath() + PageLinkFile(id));
  if (!bytes || bytes->size() < 2) return false;
  int16_t count = 0;
  std::memcpy(&count, bytes->data(), 2);
  return count >= 0 && bytes->size() == 2 + static_cast<size_t>(count) * sizeof(LinkRecord);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  LinkRecord moving{};
  std::memset(&moving, ' ', sizeof moving);
  SetField(moving.Description, "*moved*");
  moving.X = 20;
  moving.Y = 104;
  LinkTable desktop = {moving, GroupLink("Group", "G1", {20, 168})};
  WriteTreeFile("DATA/CONFIG/DESKLINK.DAT", LinkFileBytes(desktop));
  MakeDir(InstallPath() + "DATA\\GROUPS");
  MakeDir(GroupFolder("G1"));
  WriteTreeFile("DATA/GROUPS/G1/DESKLINK.DAT", InputText(data, size));
  // A journal cut short, which the first move throws away.
  WriteFile(InstallPath() + "DATA\\GROUPS\\MOVE.DAT", "");

  const Page group = ReadPage("G1");
  Require(group.state == PageState::Read, "a group file that is there is read");
  Require(!group.links.empty() && group.links.size() <= MaxLinks, "a page holds 1 to MaxLinks");
  const std::vector<std::string> others = Others(group.links);
  const int movedBefore = Moved(group.links);

  const MoveResult in = MoveLinkToPage("", desktop, 0, "G1");
  Require(in == MoveResult::Moved || in == MoveResult::NoRoom,
          "a move in is done or finds no room");
  LinkTable inside = ReadPage("G1").links;
  const bool movedIn = in == MoveResult::Moved;
  Require(Moved(ReadPage("").links) == (movedIn ? 0 : 1), "the link left the desktop when moved");
  Require(Moved(inside) == movedBefore + (movedIn ? 1 : 0), "the group took the link when moved");
  Require(Others(inside) == others, "the group's other links stay");
  if (movedIn) {
    Require(FileMatches("G1"), "the group's file says what it holds");
    size_t at = 0;
    while (FieldText(inside[at].Description) != "*moved*") ++at;
    Require(MoveLinkToPage("G1", inside, at, "") == MoveResult::Moved, "a move out is done");
    Require(Moved(ReadPage("").links) == 1, "the link is back on the desktop");
    Require(Moved(ReadPage("G1").links) == movedBefore, "and gone from the group");
    Require(Others(ReadPage("G1").links) == others, "the group's other links still stay");
  }
  LinksInGroup("G1");
  PageTree();
  return 0;
}
