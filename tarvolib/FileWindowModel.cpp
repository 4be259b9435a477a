/*
 * Turns actions on a folder listing into steps that the caller carries out. Start, Reread, GoUp
 * and opening a folder row all go through Visit, which reads the folder, empties the kind cache
 * and resets the cursor, so that row indexes fit the new listing. Toggling hidden entries keeps
 * the folder and resets only the cursor. The folder shown last is shared by the models of the
 * process.
 */
#include "FileWindowModel.h"

#include "FileIcon.h"
#include "HostDirectory.h"
#include "ProcessState.h"

namespace {

// Columns of the name in the system font.
constexpr size_t NameColumns = 36;

// The directory shown last, where the next window starts.
std::string lastDirectory;
const StateReset lastDirectoryReset([] { lastDirectory.clear(); });

FileStep StepOf(FileStep::Kind kind, const std::string& path = "") {
  FileStep step;
  step.kind = kind;
  step.path = path;
  return step;
}

FileStep Finished(std::optional<std::string> result) {
  FileStep step = StepOf(FileStep::Kind::Done);
  step.result = std::move(result);
  return step;
}

}  // namespace

FileWindowModel::FileWindowModel(FileWindowMode mode) : mode_(mode) {
  cursor_.scroll.rows = FileRows;
  cursor_.rules.page = FileRows - 1;
  cursor_.rules.typeAhead = true;
  cursor_.rules.doubleClick = true;
  cursor_.rules.wheelRows = 3;
  // The search captures this model's address, so the cursor may not be used after the model is
  // gone.
  cursor_.find = [this](const std::string& typed, size_t from) {
    return TypeAheadRow(listing_, typed, from);
  };
}

bool FileWindowModel::Start(const std::string& startDir, const std::string& select) {
  for (const std::string& dir : {startDir, lastDirectory, HomeFolder(), std::string("/")}) {
    // An empty candidate is skipped, and select goes only with a folder equal to startDir, as it
    // names a row there.
    if (!dir.empty() && Visit(dir, dir == startDir ? select : "").kind == FileStep::Kind::Folder) {
      return true;
    }
  }
  return false;
}

FileStep FileWindowModel::Visit(const std::string& dir, const std::string& select) {
  FileStep step = StepOf(FileStep::Kind::CannotOpen, dir);
  // A failed read returns before lastDirectory, the kinds and the cursor change, so those keep
  // their earlier values.
  if (!listing_.Read(dir, step.failure)) return step;
  lastDirectory = listing_.Dir();
  // The kinds are keyed by bare name, so an entry of the same name in another folder would
  // otherwise show the old kind.
  kinds_.clear();
  size_t index = 0;
  if (!select.empty()) {
    if (const std::optional<size_t> at = listing_.Find(select)) index = *at;
  } else if (listing_.Count() > 1 && listing_.At(0).parent) {
    // A folder holding only ".." has a count of 1 and keeps index 0, as it has no row 1.
    index = 1;
  }
  cursor_.Reset(static_cast<int64_t>(listing_.Count()), static_cast<int64_t>(index));
  return StepOf(FileStep::Kind::Folder);
}

FileStep FileWindowModel::Reread() {
  return Visit(listing_.Dir());
}

FileStep FileWindowModel::Act(FileAction action) {
  switch (action) {
    case FileAction::OpenRow:
      return OpenSelected();
    case FileAction::Open:
      if (mode_ == FileWindowMode::PickFolder) return Finished(listing_.Dir());
      return OpenSelected();
    case FileAction::Up:
      return GoUp();
    case FileAction::Drive:
      return StepOf(FileStep::Kind::ChooseDrive);
    case FileAction::MakeLink: {
      const std::optional<size_t> index = Selected();
      if (mode_ != FileWindowMode::Browse || !index || listing_.At(*index).parent) return {};
      return StepOf(FileStep::Kind::MakeLink, listing_.PathOf(*index));
    }
    case FileAction::Hidden:
      return ToggleHidden();
    case FileAction::Close:
      // Done without a result tells a cancelled window from one that chose something.
      return Finished(std::nullopt);
  }
  return {};
}

std::optional<size_t> FileWindowModel::Selected() const {
  // Tested before the cast, which would turn -1 into a huge index.
  if (cursor_.scroll.selected < 0) return std::nullopt;
  return static_cast<size_t>(cursor_.scroll.selected);
}

std::string FileWindowModel::SelectedName() const {
  const std::optional<size_t> index = Selected();
  return index ? listing_.At(*index).name : "";
}

std::string FileWindowModel::Caption() const {
  const std::string prefix = mode_ == FileWindowMode::Browse ? "Files - " : "Choose - ";
  // The folder gets 32 characters after "Files - " and 31 after "Choose - ", 40 in all.
  return prefix + CutLeft(ShownName(DirectoryText(listing_.Dir())), 40 - prefix.size());
}

FileRowTexts FileWindowModel::RowTexts(size_t index) const {
  const DirectoryListing::Row& entry = listing_.At(index);
  FileRowTexts texts;
  texts.name = CutRight(ShownName(entry.name), NameColumns);
  if (entry.parent) {
    texts.size = "<UP>";
    return texts;
  }
  // A kind is worked out once and kept until the next Visit, while size and date are looked up at
  // each call.
  auto kind = kinds_.find(entry.name);
  if (kind == kinds_.end()) {
    kind =
        kinds_.emplace(entry.name, KindText(IconOfFile(JoinHostPath(listing_.Dir(), entry.name))))
            .first;
  }
  texts.kind = kind->second;
  const HostEntryDetails details = EntryDetails(listing_.Dir(), entry.name);
  // A vanished folder still reads "<DIR>"; only a vanished file gets "?".
  texts.size = entry.directory ? "<DIR>" : details.exists ? SizeText(details.size) : "?";
  if (details.exists) texts.date = LocalDateTime(details.modified);
  return texts;
}

FileStep FileWindowModel::OpenSelected() {
  const std::optional<size_t> index = Selected();
  if (!index) {
    if (mode_ == FileWindowMode::PickFolder) return Finished(listing_.Dir());
    return {};
  }
  const DirectoryListing::Row row = listing_.At(*index);
  const std::string path = listing_.PathOf(*index);
  if (row.parent) return GoUp();
  // The entry may have gone since the listing was read, so the disk is asked before anything
  // opens.
  if (!EntryDetails(listing_.Dir(), row.name).exists) return StepOf(FileStep::Kind::Gone, row.name);
  if (row.directory) return Visit(path);
  if (mode_ == FileWindowMode::PickFile) return Finished(path);
  if (mode_ == FileWindowMode::Browse) return StepOf(FileStep::Kind::OpenFile, path);
  // In the folder picker a file row does nothing.
  return {};
}

FileStep FileWindowModel::GoUp() {
  const std::string dir = listing_.Dir();
  if (dir == "/") return {};
  const size_t slash = dir.find_last_of('/');
  // From "/usr/lib" this visits "/usr" with "lib" selected.
  return Visit(HostParent(dir), slash == std::string::npos ? "" : dir.substr(slash + 1));
}

FileStep FileWindowModel::ToggleHidden() {
  // Taken before the rows change, as the old index may then mean another entry; a name no longer
  // listed falls back to row 0.
  const std::string name = SelectedName();
  listing_.ShowHidden(!listing_.HiddenShown());
  size_t index = 0;
  if (const std::optional<size_t> at = listing_.Find(name)) index = *at;
  cursor_.Reset(static_cast<int64_t>(listing_.Count()), static_cast<int64_t>(index));
  return StepOf(FileStep::Kind::Rows);
}
