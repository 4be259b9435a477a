// Every setting the shell reads, once: its file, its key, the default its
// readers use, the rule by which its text counts as "on", the value the shipped
// files hold, and what a person is told about it. The shipped .CFG files and
// the read-me's table of settings follow this table (a test compares them).
#pragma once

#include <string>

#include "Paths.h"

// How a flag's text is read: most flags are on when the text's numeric value
// is 1 ("1", "1.0", " 1x"); the confirmation questions ask only when the text
// is exactly "1"; the settings page checks a box when the value rounds to 1
// ("0.6", "1.4"), whichever rule the flag's readers use.
enum class OnRule { NumberOne, ExactOne, RoundsToOne };

struct SettingKey {
  const char* file;      // relative to the install directory
  const char* key;       // as written when the file has no entry for it yet
  const char* fallback;  // the value when the file or the key is missing
  OnRule rule = OnRule::NumberOne;
  const char* shipped = nullptr;  // the value of the shipped file (the fallback when null)
  const char* label = "";         // its name on the settings page and in the read-me
  const char* help = "";          // what it does, one sentence
};

// SETTING(name, file, fallback, rule, shipped, label, help), in the order of
// the shipped files; the key is the name. A new setting is one line here.
#define TARVO_SETTINGS(SETTING)                                                                    \
  SETTING(ThemeFile, TarvoCfg, "Default", NumberOne, nullptr, "Colour theme",                      \
          "The theme of DATA/THEMES the shell is drawn in, named without its .THM; the theme "     \
          "selector sets it.")                                                                     \
  SETTING(Animations, TarvoCfg, "1", NumberOne, nullptr, "Animate user interface (sliding menus)", \
          "Menus slide open and closed.")                                                          \
  SETTING(ConfirmExit, TarvoCfg, "1", ExactOne, nullptr, "Confirm when trying to exit Tarvo",      \
          "Leaving the shell asks first.")                                                         \
  SETTING(AssignFileTypes, TarvoCfg, "1", NumberOne, nullptr, "Use file associations",             \
          "A document opens in the program that FILETYPE.CFG associates with its extension.")      \
  SETTING(GreyOutOnMsgBox, TarvoCfg, "0", NumberOne, nullptr,                                      \
          "Grey out screen while showing a messagebox",                                            \
          "The screen behind a message box or an input box is greyed out.")                        \
  SETTING(DosEmulator, TarvoCfg, "dosbox", NumberOne, nullptr, "DOS emulator",                     \
          "The command that starts the DOS emulator for DOS programs.")                            \
  SETTING(TodaysHabits, TarvoCfg, "0", NumberOne, "1", "Use today's typing and pointing habits",   \
          "Text fields edit at a caret, prompts take typing, the arrow keys move between links "   \
          "and links can be dragged; off, the shell keeps the classic keys and mouse.")            \
  SETTING(DesktopFileManager, TarvoCfg, "0", NumberOne, nullptr,                                   \
          "Open folders in the desktop's file manager",                                            \
          "A folder opens with xdg-open instead of in the shell's own file browser (which opens "  \
          "it still where xdg-open is not installed).")                                            \
  SETTING(ShowLinkDescriptions, DesktopCfg, "1", NumberOne, nullptr, "Show link descriptions",     \
          "Each link's caption is shown beside its icon.")                                         \
  SETTING(ShowLinkTargetFiles, DesktopCfg, "1", NumberOne, nullptr, "Show link targets",           \
          "Under its caption, the file a link starts.")                                            \
  SETTING(LinkMenuOnLeftClick, DesktopCfg, "1", NumberOne, nullptr,                                \
          "Show link menu on both left and right click",                                           \
          "A left click on a link opens its menu, as a right click does.")                         \
  SETTING(ConfirmLinkDelete, DesktopCfg, "1", ExactOne, nullptr, "Confirm link removal",           \
          "Removing a link asks first.")

namespace Setting {
#define TARVO_SETTING_CONSTANT(name, file, fallback, rule, shipped, label, help) \
  inline constexpr SettingKey name{Paths::file, #name, fallback, OnRule::rule,   \
                                   shipped,     label, help};
TARVO_SETTINGS(TARVO_SETTING_CONSTANT)
#undef TARVO_SETTING_CONSTANT
}  // namespace Setting

// Every setting, in the table's order.
inline constexpr const SettingKey* AllSettings[] = {
#define TARVO_SETTING_ENTRY(name, file, fallback, rule, shipped, label, help) &Setting::name,
    TARVO_SETTINGS(TARVO_SETTING_ENTRY)
#undef TARVO_SETTING_ENTRY
};

// The value the shipped file holds for the setting.
constexpr const char* ShippedValue(const SettingKey& setting) {
  return setting.shipped ? setting.shipped : setting.fallback;
}

// Whether a flag's text counts as on by rule.
bool TextOn(const std::string& text, OnRule rule);
// The value of the setting, or its default.
std::string ReadSetting(const SettingKey& setting);
// Whether the setting is on by its rule.
bool SettingOn(const SettingKey& setting);
// Writes value for the setting's key (an empty value removes it).
bool WriteSetting(const SettingKey& setting, const std::string& value);

// A shipped settings file's text as it may reach a tree whose copy of the file
// held before: the entries dropped of settings that before does not name and
// that shipped holds with a value other than their default, so that bringing
// a newer version never changes what the tree's settings mean (a tree from
// before the habits setting keeps the classic habits). file is the file's path
// below the install directory ("\\" or "/" between names); before is "" for a
// tree without the file. A file of no setting of the table is left as it is.
std::string KeepingMeaning(const std::string& file, const std::string& shipped,
                           const std::string& before);
