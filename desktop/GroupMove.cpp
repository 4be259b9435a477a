#include "GroupMove.h"

#include <algorithm>
#include <cstring>

#include "DesktopRules.h"
#include "Dos.h"
#include "Groups.h"
#include "HostFile.h"
#include "LinkFields.h"
#include "LinkRoom.h"
#include "Paths.h"

namespace {

// The journal of a move under way, as DATA\GROUPS\MOVE.DAT holds it.
#pragma pack(push, 1)
struct MoveJournal {
  char source[8];  // the source page's id, blank-padded (all blanks: the desktop)
  char target[8];
  LinkRecord from;      // the link as the source holds it
  LinkRecord to;        // the link as the target is to hold it
  int32_t sourceCount;  // records equal to from on the source before the move
  int32_t targetCount;  // records equal to to on the target before the move
};
#pragma pack(pop)
static_assert(sizeof(MoveJournal) == 402, "the move journal's layout");

std::string JournalPath() {
  return InstallPath() + Paths::GroupsDir + "MOVE.DAT";
}

bool SameRecord(const LinkRecord& a, const LinkRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

int32_t CountOf(const LinkTable& links, const LinkRecord& link) {
  return static_cast<int32_t>(std::count_if(
      links.begin(), links.end(), [&](const LinkRecord& l) { return SameRecord(l, link); }));
}

LinkTable LiveLinks(const LinkTable& links) {
  LinkTable live;
  std::copy_if(links.begin(), links.end(), std::back_inserter(live), IsLive);
  return live;
}

// The table as the link store keeps it: never without a record.
LinkTable NotEmpty(LinkTable links) {
  if (links.empty()) links.assign(1, LinkRecord{});
  return links;
}

bool NothingAt(const std::string& dosPath) {
  return FileLength(dosPath) < 0 && !IsDirectory(dosPath);
}

void MakeFolders(const std::string& pageId) {
  if (pageId.empty()) return;
  MakeDir(InstallPath() + Paths::GroupsDir);
  MakeDir(GroupFolder(pageId));
}

}  // namespace

std::optional<MovePlan> PlanMove(const std::string& sourceId, const LinkTable& source, size_t index,
                                 const std::string& targetId, const LinkTable& target,
                                 MovePlace place) {
  if (sourceId == targetId || index >= source.size() || !IsLive(source[index])) return std::nullopt;
  MovePlan plan;
  plan.moved = source[index];
  plan.targetAfter = LiveLinks(target);
  // A page's file holds at most MaxLinks links; one more would be lost.
  if (plan.targetAfter.size() >= MaxLinks) return std::nullopt;
  if (place == MovePlace::Free) {
    const std::optional<LinkPlace> free = RoomForLink(plan.targetAfter, plan.moved);
    if (!free) return std::nullopt;
    PutLinkAt(plan.moved, *free);
  }
  MoveJournal journal{};
  SetField(journal.source, sourceId);
  SetField(journal.target, targetId);
  journal.from = source[index];
  journal.to = plan.moved;
  journal.sourceCount = CountOf(source, journal.from);
  journal.targetCount = CountOf(plan.targetAfter, journal.to);

  plan.targetAfter.push_back(plan.moved);
  plan.sourceAfter = source;
  plan.sourceAfter.erase(plan.sourceAfter.begin() + static_cast<std::ptrdiff_t>(index));
  plan.sourceAfter = NotEmpty(std::move(plan.sourceAfter));
  const std::string targetBytes = LinkFileBytes(plan.targetAfter);
  const std::string sourceBytes = LinkFileBytes(plan.sourceAfter);
  plan.writes = {
      {JournalPath(), std::string(reinterpret_cast<const char*>(&journal), sizeof journal)},
      {InstallPath() + PageLinkFile(targetId), targetBytes},
      {InstallPath() + PageLinkFile(sourceId), sourceBytes},
      {JournalPath(), std::nullopt},
  };
  return plan;
}

size_t ApplyWrites(const std::vector<PageWrite>& writes, int* error) {
  size_t done = 0;
  for (const PageWrite& write : writes) {
    int failure = 0;
    const bool ok = write.bytes ? ReplaceFile(write.path, *write.bytes, Flush::ToDisk, &failure)
                                : DeleteFile(write.path) || NothingAt(write.path);
    if (!ok) {
      if (error) *error = failure;
      break;
    }
    ++done;
  }
  return done;
}

MoveResult MoveLinkToPage(const std::string& sourceId, LinkTable& source, size_t index,
                          const std::string& targetId, MovePlace place, std::string* why) {
  MendInterruptedMove();
  const Page target = ReadPage(targetId);
  if (target.state == PageState::Unreadable) return MoveResult::TargetUnreadable;
  const std::optional<MovePlan> plan =
      PlanMove(sourceId, source, index, targetId, target.links, place);
  if (!plan) return sourceId == targetId ? MoveResult::Failed : MoveResult::NoRoom;
  MakeFolders(targetId);
  // The pages' files are written here rather than as the shell's other files
  // are saved: a failed move keeps the link where it was, in memory too.
  int error = 0;
  const size_t done = ApplyWrites(plan->writes, &error);
  if (done < 3 && why)
    *why = plan->writes[done].path + "\rcould not be written: " + FileErrorText(error);
  if (done >= 3) {
    // A journal left behind (done == 3) is only deleted by the next start.
    source = plan->sourceAfter;
    return MoveResult::Moved;
  }
  if (done == 2) {
    // The target holds the link but the source could not lose it: the target
    // is put back, so that the link is where it was. Should that fail too,
    // the journal stays and the next start takes the link off the source.
    LinkTable before = target.links;
    if (target.state == PageState::Missing) before.assign(1, LinkRecord{});
    if (!ReplaceFile(InstallPath() + PageLinkFile(targetId), LinkFileBytes(before),
                     Flush::ToDisk)) {
      return MoveResult::Failed;
    }
  }
  if (done >= 1) ApplyWrites({plan->writes.back()});
  return MoveResult::Failed;
}

void MendInterruptedMove() {
  const std::string path = JournalPath();
  if (NothingAt(path)) return;
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return;
  MoveJournal journal{};
  const bool whole = bytes->size() == sizeof journal;
  if (whole) std::memcpy(&journal, bytes->data(), sizeof journal);
  const std::string sourceId = FieldText(journal.source);
  const std::string targetId = FieldText(journal.target);
  const bool pages = (sourceId.empty() || ValidGroupId(sourceId)) &&
                     (targetId.empty() || ValidGroupId(targetId)) && sourceId != targetId;
  if (whole && pages) {
    Page source = ReadPage(sourceId);
    const Page target = ReadPage(targetId);
    if (source.state == PageState::Unreadable || target.state == PageState::Unreadable) return;
    // The target was written when it holds more records equal to the link
    // than before the move; the source not yet when it holds as many.
    const bool targetWritten = CountOf(target.links, journal.to) > journal.targetCount;
    const bool sourceWritten = CountOf(source.links, journal.from) < journal.sourceCount;
    if (targetWritten && !sourceWritten) {
      const auto it =
          std::find_if(source.links.begin(), source.links.end(),
                       [&](const LinkRecord& l) { return SameRecord(l, journal.from); });
      if (it != source.links.end()) {
        source.links.erase(it);
        source.links = NotEmpty(std::move(source.links));
        if (!WritePage(sourceId, source.links)) return;
      }
    }
  }
  // A journal that is not whole was cut short before the move's first page
  // write, so no page changed.
  DeleteFile(path);
  // What the killed move left half-written beside the pages' files.
  for (const std::string& id : {sourceId, targetId}) {
    if (ValidGroupId(id)) RemoveStaleTemporaries(GroupFolder(id));
  }
}
