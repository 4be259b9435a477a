// Review screens of the widget toolkit: every widget state, the standard
// dialogs and every icon of the install tree, drawn with the current theme
// colours and fonts. Used by the gallery tool and its test; the shell itself
// never shows them.
#pragma once

#include <string>
#include <vector>

#include "Rect.h"

// A widget a screen drew, where it drew it.
struct GalleryWidget {
  enum class Kind { Window, Button, CheckBox, TextBox, Icon };
  Kind kind;
  RectRecord rect;   // as drawn: a default size filled in
  bool on = false;   // a button pressed, a check box checked, a text box's cursor shown
  std::string text;  // a caption, a text box's text or an icon's name
};

// The names of the screens, in the order to show them: "widgets", "dialogs",
// "icons".
std::vector<std::string> GalleryScreenNames();
// Paints the whole screen of that name (an unknown name leaves the empty
// desktop) and returns the widgets it drew itself, in drawing order (not
// those inside the dialog faces). Loads the palette the shell's screen uses,
// so that a screenshot shows the shell's colours. Needs the fonts loaded;
// reads the icons of DATA\IMAGES under the install directory.
std::vector<GalleryWidget> DrawGalleryScreen(const std::string& name);
