// Icons of the host's icon theme, found as the Linux desktop finds them: an
// icon name is looked for in the user's theme and the themes it inherits,
// then in "hicolor", then as a plain file of the pixmaps folder; within a
// theme, a folder made for the size asked for wins, else the one nearest to
// it. Themes live in the "icons" folders of ~/.icons, $XDG_DATA_HOME and each
// of $XDG_DATA_DIRS (a theme may be spread over several of them), each
// described by its index.theme. PNG and SVG files count.
//
// The user's theme is the one GTK programs show: gtk-icon-theme-name in
// $XDG_CONFIG_HOME/gtk-3.0/settings.ini (then /etc/gtk-3.0/settings.ini), else
// GTK's own default, "Adwaita".
#pragma once

#include <optional>
#include <string>
#include <vector>

// One folder of a theme, as its index.theme describes it.
struct IconDirectory {
  enum class Type { Fixed, Scalable, Threshold };
  std::string name;  // relative to the theme's folder, such as "32x32/apps"
  Type type = Type::Threshold;
  int size = 0, minSize = 0, maxSize = 0, threshold = 2, scale = 1;
};

struct IconThemeIndex {
  std::vector<std::string> inherits;
  std::vector<IconDirectory> directories;  // in the order Directories lists them
};

// Reads the text of an index.theme: Inherits and the folders of Directories
// (and ScaledDirectories) with their Type, Size, MinSize, MaxSize, Threshold
// and Scale (the defaults: Threshold, the Size, the Size, 2, 1). A folder
// without a Size is left out, and so are names that would lead out of the
// icons folders: a theme that is not one path component (empty, ".", ".."
// or holding "/") and a folder that is absolute or has such a component.
IconThemeIndex ParseIconThemeIndex(const std::string& text);

// Whether a folder is made for icons of size at scale.
bool DirectoryMatchesSize(const IconDirectory& dir, int size, int scale);
// How far a folder's icons are from size at scale (0 when it matches).
int DirectorySizeDistance(const IconDirectory& dir, int size, int scale);

// The icons folders, in the order they are searched.
std::vector<std::string> IconBaseDirs();
// The user's theme (see above).
std::string UserIconTheme();

// The host file of an icon: iconName may be an absolute file name, which is
// taken when it exists; otherwise it is one path component, looked for by the
// theme search above for size (at scale 1), and the file found must lie in
// the icons folders (or the pixmaps folder it was found in) with its links
// resolved. Nothing when no theme holds it. The user's theme, too, is one
// path component, else "Adwaita".
std::optional<std::string> FindIconFile(const std::string& iconName, int size);
