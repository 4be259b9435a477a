// The thirteen theme colours that every drawing routine reads.
#pragma once

#include <cstdint>
#include <string>

struct ThemeColorSet {
  int16_t ClrDesktop = 3;
  int16_t ClrDesktopText = 0;
  int16_t ClrWindow = 7;
  int16_t ClrWindowText = 0;
  int16_t ClrButton = 7;
  int16_t ClrTextbox = 15;
  int16_t ClrTextboxText = 0;
  int16_t Clr3DLight = 7;
  int16_t Clr3DShadow = 8;
  int16_t ClrTitlebar = 0;
  int16_t ClrTitlebarText = 15;
  int16_t ClrSelect = 1;
  int16_t ClrSelectText = 15;
};

// The colours no theme changes, named by what they draw.
namespace FixedColors {
inline constexpr int16_t EdgeDark = 0;    // outermost bevel edges, drop shadows, rules
inline constexpr int16_t EdgeLight = 15;  // outermost bevel edges, window highlights
inline constexpr int16_t Panel = 15;      // the About box's notice panel
inline constexpr int16_t PanelText = 0;   // text on that panel
inline constexpr int16_t PanelFrame = 8;  // the panel's etched frame, dark part
inline constexpr int16_t Missing = 4;     // the stand-in for an unreadable icon
inline constexpr int16_t MissingText = 15;
}  // namespace FixedColors

// The process-wide colours; written only by LoadTheme and the theme selector.
extern ThemeColorSet ThemeColors;

// Converts a theme value to a colour number: the decimal number the text
// starts with, rounded half to even ("12abc" 12, "abc" 0, "7.5" 8, "6.5" 6),
// then reduced to 0..15 by keeping its low four bits (as the 16-colour
// hardware did with any colour number), so -1 becomes 15 and 16 becomes 0.
int16_t ThemeNumber(const std::string& text);

// Reads ThemeFile from DATA\CONFIG\TARVO.CFG (default "Default") and the
// thirteen colour keys from DATA\THEMES\<name>.THM, one ReadSetting each, with
// the start-up defaults.
void LoadTheme();

// The display name and author line of the theme LoadThemeFile read last.
extern std::string LoadedThemeName;
extern std::string LoadedThemeAuthor;
// Loads DATA\THEMES\<name>.THM (".THM" added unless name ends in it, in any
// case): ThemeName and ThemeAuthor into the two texts above ("Untitled theme",
// "Unknown author" when missing) and the thirteen colours, with the defaults of
// the preview (ClrTitlebar 1 and ClrSelectText 1 where the start-up uses 0 and
// 15).
void LoadThemeFile(const std::string& name);
