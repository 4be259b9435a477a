// The XDG base directories, where the Linux desktop keeps applications,
// icons and settings: the user's data directory ($XDG_DATA_HOME, else
// ~/.local/share), the system's ($XDG_DATA_DIRS, else /usr/local/share and
// /usr/share) and the user's configuration directory ($XDG_CONFIG_HOME, else
// ~/.config). Relative values are ignored, as the rules ask.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The user's data directory ("" when neither it nor HOME is known).
std::string XdgDataHome();
// The system's data directories, in order.
std::vector<std::string> XdgDataDirs();
// The user's configuration directory ("" when neither it nor HOME is known).
std::string XdgConfigHome();

// The parts of text between separators, blanks around them removed, empty
// ones left out.
std::vector<std::string> SplitList(const std::string& text, char separator);
