// A page of links: the links of one link file, the link selected with the
// keyboard, and whether the configuration changed how the page looks. The
// desktop is the page of DATA\CONFIG\DESKLINK.DAT; a page of another link file
// is another LinkPage. The link menu, the link editor, the import of
// applications and a drop work on the page they are given.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Images.h"
#include "Links.h"
#include "Paths.h"

class LinkPage {
 public:
  // An empty page of the link file at linkFile (relative to the install path);
  // Load reads it.
  explicit LinkPage(std::string linkFile = Paths::LinkFile);

  const std::string& LinkFile() const { return linkFile_; }
  // Replaces the links with the content of the link file, unless the last
  // save failed: then the page keeps its links, which the next save writes.
  void Load();
  // Sorts the links by position and rewrites the link file with the live ones;
  // false, said in a message box, when that failed (see OwnedFiles.h).
  bool Save();
  // True when the page holds MaxLinks live links and no other can be added.
  bool Full() const;
  // True when the page has no links: record 0 is the empty table's (its
  // image empty, or its description 25 bytes of code 0). Nothing is drawn.
  bool Empty() const;

  // Draws every link's icon and caption over whatever is on the screen; the
  // caller hides the pointer.
  void Draw() const;
  // Fills the screen from row top down with the desktop colour and draws the
  // links, the pointer hidden meanwhile.
  void Repaint(int top) const;
  // The link whose icon, or whose caption or target line where the settings
  // draw them, holds the point, scanning from the link drawn last (today's
  // habits: a click on a caption is one on its icon). A text line counts
  // across its width from its left edge and 14 rows down from its top. -1
  // when none does, as HitLink.
  int HitWithCaptions(int mx, int my) const;

  // The links: indexes 0 to the upper bound, never without an element (the
  // empty table is one record of all-zero bytes).
  LinkTable links = LinkTable(1);
  // The link selected with the keyboard (-1 for none), and its icon as it was
  // when it was selected, to take the frame away again.
  int selected = -1;
  ImageRecord selectedIcon;
  // Set once the configuration changed how the page looks (its theme, its
  // captions); from then on every close of the configuration repaints the
  // page instead of restoring its saved picture.
  bool lookChanged = false;

 private:
  std::string linkFile_;
  bool unsaved_ = false;  // the last save failed
};

// The icon of a link as DrawImage places it.
ImageRecord IconOf(const LinkRecord& link);
// The boxes of a link's texts as the settings draw them (its caption, and the
// target under it where targets show), each as HitWithCaptions counts a line;
// none when captions are not drawn.
std::vector<PixelBox> LinkTextBoxes(const LinkRecord& link);
