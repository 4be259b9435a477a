// Moving a link from one page (the desktop or a group, see Groups.h) to
// another so that a kill at any moment leaves it on one of them, never on
// neither. A move is four writes, one after the other, never two at once:
//
// 1. the journal DATA\GROUPS\MOVE.DAT says which link moves from which page to
//    which, and how many records equal to it each page held before;
// 2. the target page's file is written with the link;
// 3. the source page's file is written without it;
// 4. the journal is deleted.
//
// Each write replaces its file whole (DosReplace.h). A kill after 2 and
// before 3 leaves the link on both pages: the next start (MendInterruptedMove)
// finds the journal and takes the link off the source page. A kill before 2
// leaves it on the source alone, after 3 on the target alone; the start then
// only deletes the journal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Links.h"

// One write of a move: the bytes a file is to hold, or none to delete it.
struct PageWrite {
  std::string path;  // a full DOS path
  std::optional<std::string> bytes;
};

// What a planned move leaves in memory when its writes are done.
struct MovePlan {
  std::vector<PageWrite> writes;  // in the order they are to be done
  LinkTable sourceAfter;          // the source page without the link
  LinkTable targetAfter;          // the target page with it
  LinkRecord moved{};             // the link as the target holds it
};

// Where the moved link goes on the target page.
enum class MovePlace {
  Free,  // the first free place of the link area; no move when there is none
  Kept,  // where it is (the page that keeps removed groups)
};

// Plans moving source[index] (a live link of the source page) to the target
// page (its links as read): nothing when it needs a free place and the target
// has none, when the target holds MaxLinks links, or when the two pages are
// one.
std::optional<MovePlan> PlanMove(const std::string& sourceId, const LinkTable& source, size_t index,
                                 const std::string& targetId, const LinkTable& target,
                                 MovePlace place);

// Does the writes in order, each one whole (a deletion that finds no file
// counts as done); how many were done before the first that failed, whose
// errno goes to error when given.
size_t ApplyWrites(const std::vector<PageWrite>& writes, int* error = nullptr);

// How a move ended.
enum class MoveResult {
  Moved,
  NoRoom,            // the target page has no free place
  TargetUnreadable,  // the target's file cannot be read (it is never written over)
  Failed,            // a file could not be written; the link stays where it was
};
// Moves source[index] from the page sourceId (its links as shown, which the
// move updates) to the page targetId. Mends an earlier interrupted move first.
// When a write failed, why (when given) names the file and the reason.
MoveResult MoveLinkToPage(const std::string& sourceId, LinkTable& source, size_t index,
                          const std::string& targetId, MovePlace place = MovePlace::Free,
                          std::string* why = nullptr);

// Finishes a move that a kill interrupted: when the journal is there, takes
// the link off the source page if the target holds it too, then deletes the
// journal and the temporary files left beside the two pages' files. A page that cannot be read is
// left alone and the journal kept for the next start. Reads nothing when there is no journal.
void MendInterruptedMove();
