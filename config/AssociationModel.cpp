/*
 * Keeps a file type, its program and the list of stored associations in step with the settings
 * file, leaving all drawing to the caller. Act changes the state and returns the step the page
 * must carry out; an edit of the type then goes on to TypeEdited, which looks up its program. A
 * save or removal that writes goes through Write and then Reload, so the list is read back from
 * the file rather than patched in memory.
 */
#include "AssociationModel.h"

#include <algorithm>
#include <optional>
#include <set>

#include "Dos.h"
#include "Paths.h"
#include "Settings.h"
#include "SettingsTable.h"

std::vector<Association> StoredAssociations() {
  std::vector<Association> stored;
  const std::optional<std::string> text = ReadFile(InstallPath() + Paths::FileTypeCfg);
  if (!text) return stored;
  std::set<std::string> seen;
  size_t pos = 0;
  for (std::string field; ReadField(*text, pos, field);) {
    // Only keys count: "$txt" gives the type TXT, while a lone "$" is too short. The value comes
    // from ReadSetting, and the set keeps a repeated key from being listed twice.
    if (field.size() < 2 || field[0] != '$') continue;
    const std::string type = ToUpper(field.substr(1));
    if (!seen.insert(type).second) continue;
    const std::string program = ReadSetting(Paths::FileTypeCfg, type, "");
    if (!program.empty()) stored.push_back({type, program});
  }
  std::sort(stored.begin(), stored.end(),
            [](const Association& x, const Association& y) { return x.type < y.type; });
  return stored;
}

AssociationModel::AssociationModel() {
  cursor_.scroll.rows = AssociationRows;
  cursor_.rules.page = AssociationRows - 1;
  cursor_.rules.pastEndPicksLast = true;
  Reload("");
}

void AssociationModel::Reload(const std::string& type) {
  entries_ = StoredAssociations();
  cursor_.Reset(static_cast<int64_t>(entries_.size()), 0);
  // Reset puts the cursor on row 0, so the selection is cleared again before the search; "" then
  // leaves no row picked, as a stored type has at least one character.
  cursor_.scroll.selected = -1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].type == type) cursor_.scroll.Select(static_cast<int64_t>(i));
  }
}

AssociationStep AssociationModel::Act(AssociationAction action, bool picked) {
  switch (action) {
    case AssociationAction::EditType:
      return AssociationStep::EditType;
    case AssociationAction::EditProgram:
      return AssociationStep::EditProgram;
    case AssociationAction::Browse:
      return AssociationStep::Browse;
    case AssociationAction::Save: {
      const AssociationStep step = Write(boxes_);
      if (step != AssociationStep::NoType) Reload(boxes_.type);
      return step;
    }
    case AssociationAction::Remove: {
      if (cursor_.scroll.selected < 0) return AssociationStep::None;
      // A copy with no program: Write stores the empty value, and StoredAssociations then leaves
      // the type out.
      Association removed = entries_[static_cast<size_t>(cursor_.scroll.selected)];
      removed.program.clear();
      const AssociationStep step = Write(removed);
      Reload("");
      boxes_ = Association{};
      return step;
    }
    case AssociationAction::Disable:
      return AssociationStep::AskDisable;
    case AssociationAction::Close:
      return AssociationStep::Close;
    case AssociationAction::List:
      // Its hot key picks the first row while none is picked, and does
      // nothing once one is.
      if (!picked) {
        if (cursor_.scroll.selected >= 0) return AssociationStep::None;
        cursor_.scroll.Select(0);
      }
      if (cursor_.scroll.selected < 0) return AssociationStep::None;
      boxes_ = entries_[static_cast<size_t>(cursor_.scroll.selected)];
      return AssociationStep::Boxes;
  }
  return AssociationStep::None;
}

bool AssociationModel::TypeEdited(const std::string& before) {
  std::string& type = boxes_.type;
  if (!type.empty() && type[0] == '.') type.erase(0, 1);
  type = ToUpper(type);
  if (type.empty()) {
    boxes_.program.clear();
  } else if (type != before) {
    // Looked up only for a type that differs, so that leaving the box unchanged keeps a program
    // typed but not yet saved.
    boxes_.program = ReadSetting(Paths::FileTypeCfg, type, "");
  } else {
    return false;
  }
  return true;
}

void AssociationModel::Disable() {
  // Only the switch is written; the associations stay in the file.
  WriteSetting(Setting::AssignFileTypes, "0");
}

AssociationStep AssociationModel::Write(const Association& association) {
  if (association.type.empty()) return AssociationStep::NoType;
  WriteSetting(Paths::FileTypeCfg, association.type, association.program);
  return association.program.empty() ? AssociationStep::Removed : AssociationStep::Saved;
}
