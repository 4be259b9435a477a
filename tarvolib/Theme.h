// The theme colour roles that every drawing routine reads, and the themes
// that give them colours.
#pragma once

#include <string>

// Every colour role, once: its name (the ThemeColorSet field and the key of a
// theme file), the colour the start-up takes when the theme file has no entry
// for it, and the one the theme selector's loader takes. Adding a role here
// gives it a field, a key, both defaults and a place in ThemeRoles.
#define TARVO_THEME_ROLES(ROLE) \
  ROLE(ClrDesktop, 3, 3)        \
  ROLE(ClrDesktopText, 0, 0)    \
  ROLE(ClrWindow, 7, 7)         \
  ROLE(ClrWindowText, 0, 0)     \
  ROLE(ClrButton, 7, 7)         \
  ROLE(ClrTextbox, 15, 15)      \
  ROLE(ClrTextboxText, 0, 0)    \
  ROLE(Clr3DLight, 7, 7)        \
  ROLE(Clr3DShadow, 8, 8)       \
  ROLE(ClrTitlebar, 0, 1)       \
  ROLE(ClrTitlebarText, 15, 15) \
  ROLE(ClrSelect, 1, 1)         \
  ROLE(ClrSelectText, 15, 1)

// A colour for each role; a fresh set holds the start-up defaults.
struct ThemeColorSet {
#define TARVO_ROLE_FIELD(name, start, preview) int name = start;
  TARVO_THEME_ROLES(TARVO_ROLE_FIELD)
#undef TARVO_ROLE_FIELD
};

// What the loaders and the tests know of a role.
struct ThemeRole {
  const char* key;             // the key in a theme file, as the field is named
  int ThemeColorSet::*colour;  // the field
  int startDefault;            // when the start-up finds no entry
  int previewDefault;          // when the theme selector's loader finds none
};
// The roles in the order of TARVO_THEME_ROLES, which is the order both loaders
// read the keys in.
inline constexpr ThemeRole ThemeRoles[] = {
#define TARVO_ROLE_ENTRY(name, start, preview) {#name, &ThemeColorSet::name, start, preview},
    TARVO_THEME_ROLES(TARVO_ROLE_ENTRY)
#undef TARVO_ROLE_ENTRY
};

// The colours no theme changes, named by what they draw.
namespace FixedColors {
inline constexpr int EdgeDark = 0;    // outermost bevel edges, drop shadows, rules
inline constexpr int EdgeLight = 15;  // outermost bevel edges, window highlights
inline constexpr int Panel = 15;      // the About box's notice panel
inline constexpr int PanelText = 0;   // text on that panel
inline constexpr int PanelFrame = 8;  // the panel's etched frame, dark part
inline constexpr int Missing = 4;     // the stand-in for an unreadable icon
inline constexpr int MissingText = 15;
}  // namespace FixedColors

// The process-wide colours, the theme in force; written only by LoadTheme and
// LoadThemeFile. Drawing routines take them unless given a theme.
extern ThemeColorSet ThemeColors;

// Converts a theme value to a colour number: the decimal number the text
// starts with, rounded half to even ("12abc" 12, "abc" 0, "7.5" 8, "6.5" 6),
// then reduced to 0..15 by keeping its low four bits (as the 16-colour
// hardware did with any colour number), so -1 becomes 15 and 16 becomes 0.
int ThemeNumber(const std::string& text);

// Reads ThemeFile from DATA\CONFIG\TARVO.CFG (default "Default") and every
// role's key from DATA\THEMES\<name>.THM, one ReadSetting each, with
// the start-up defaults.
void LoadTheme();

// A theme as its file gives it.
struct ThemeFile {
  std::string name;    // ThemeName, "Untitled theme" when missing
  std::string author;  // ThemeAuthor, "Unknown author" when missing
  ThemeColorSet colours;
};
// Reads DATA\THEMES\<name>.THM (".THM" added unless name ends in it, in any
// case): its name and author line and every role's colour, with the defaults
// of the preview (ClrTitlebar 1 and ClrSelectText 1 where the start-up uses 0
// and 15).
ThemeFile ReadThemeFile(const std::string& name);
// Puts the colours ReadThemeFile gives for name in force.
void LoadThemeFile(const std::string& name);
