// Review screens of the widget toolkit: every widget state, the standard
// dialogs and every icon of the install tree, drawn with the current theme
// colours and fonts. Used by the gallery tool and its test; the shell itself
// never shows them.
#pragma once

#include <string>
#include <vector>

// The names of the screens, in the order to show them: "widgets", "dialogs",
// "icons".
std::vector<std::string> GalleryScreenNames();
// Paints the whole screen of that name (an unknown name leaves the empty
// desktop). Loads the palette the shell's screen uses, so that a screenshot
// shows the shell's colours. Needs the fonts loaded; reads the icons
// of DATA\IMAGES under the install directory.
void DrawGalleryScreen(const std::string& name);
