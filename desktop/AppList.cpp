/*
 * Keeps two numberings apart: an application's index in names_, which picked_ shares, and a row,
 * which shown_ turns into such an index. The cursor counts rows, so SetSearch rebuilds shown_ and
 * then resets the cursor to fit it, while picks stay valid because they are held by application.
 */
#include "AppList.h"

#include <algorithm>
#include <utility>

#include "Strings.h"

AppList::AppList(std::vector<std::string> names, int rows, bool typeAhead)
    : names_(std::move(names)), picked_(names_.size(), false) {
  cursor_.scroll.rows = rows;
  cursor_.rules.page = rows;
  cursor_.rules.wheelRows = 1;
  cursor_.rules.wheelDragsSelection = true;
  cursor_.rules.typeAhead = typeAhead;
  // Holds this, so the list must stay at the address where it was built.
  cursor_.find = [this](const std::string& typed, size_t from) {
    return TypeAheadMatch(
        shown_.size(), [this](size_t row) { return std::string_view(names_[shown_[row]]); }, typed,
        from);
  };
  SetSearch("");
}

void AppList::Toggle() {
  if (cursor_.scroll.selected < 0) return;
  const size_t app = shown_[static_cast<size_t>(cursor_.scroll.selected)];
  picked_[app] = !picked_[app];
}

void AppList::SetSearch(const std::string& text) {
  const int64_t at = cursor_.scroll.selected;
  // Read before shown_ is cleared, since the old row means nothing in the new list.
  const size_t current =
      at >= 0 && static_cast<size_t>(at) < shown_.size() ? shown_[static_cast<size_t>(at)] : 0;
  search_ = text;
  const std::string wanted = ToLower(text);
  shown_.clear();
  for (size_t i = 0; i < names_.size(); ++i) {
    if (ToLower(names_[i]).find(wanted) != std::string::npos) shown_.push_back(i);
  }
  // With application 5 current and shown_ now {2, 5, 9}, the row is 1.
  const auto kept = std::find(shown_.begin(), shown_.end(), current);
  const int64_t row = shown_.empty() ? -1 : kept == shown_.end() ? 0 : kept - shown_.begin();
  cursor_.Reset(static_cast<int64_t>(shown_.size()), row);
}

std::vector<size_t> AppList::Chosen() const {
  std::vector<size_t> chosen;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (picked_[i]) chosen.push_back(i);
  }
  if (chosen.empty() && cursor_.scroll.selected >= 0) {
    chosen.push_back(shown_[static_cast<size_t>(cursor_.scroll.selected)]);
  }
  return chosen;
}
