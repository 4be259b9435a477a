// The application list of the import screen, apart from drawing: the names
// of the applications, the rows a search lets through, the picks, and the
// list's cursor.
//
// With today's habits the list types ahead (the letters typed jump to the
// first name that starts with them, as the file browser's list does) and a
// search shows only the names that hold its text; picks stay picked while a
// search hides them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ListBox.h"

class AppList {
 public:
  // names (in the shell's code page) in list order; rows shows at once.
  AppList(std::vector<std::string> names, int rows, bool typeAhead);

  ListCursor& Cursor() { return cursor_; }
  const ListCursor& Cursor() const { return cursor_; }
  // The rows shown: how many, and the application of each.
  size_t Rows() const { return shown_.size(); }
  size_t AppAt(size_t row) const { return shown_[row]; }
  bool Picked(size_t row) const { return picked_[shown_[row]]; }
  const std::string& Search() const { return search_; }

  // Picks or drops the application of the cursor's row.
  void Toggle();
  // Shows the names that hold text without regard to ASCII letter case (all
  // for an empty text). The cursor stays on its application while that is
  // shown, else goes to the first row.
  void SetSearch(const std::string& text);
  // The picked applications in list order, shown or not; the cursor's one
  // when none is picked; none when nothing is picked and no row is shown.
  std::vector<size_t> Chosen() const;

 private:
  std::vector<std::string> names_;
  std::vector<bool> picked_;
  std::vector<size_t> shown_;
  std::string search_;
  ListCursor cursor_;
};
