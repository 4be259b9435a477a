// Every setting the shell reads, once: its file, its key, the default its
// readers use and the rule by which its text counts as "on".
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
};

namespace Setting {
inline constexpr SettingKey ThemeFile{Paths::TarvoCfg, "ThemeFile", "Default"};
inline constexpr SettingKey Animations{Paths::TarvoCfg, "Animations", "1"};
inline constexpr SettingKey ConfirmExit{Paths::TarvoCfg, "ConfirmExit", "1", OnRule::ExactOne};
inline constexpr SettingKey AssignFileTypes{Paths::TarvoCfg, "AssignFileTypes", "1"};
// The command that starts the DOS emulator for DOS programs.
inline constexpr SettingKey DosEmulator{Paths::TarvoCfg, "DosEmulator", "dosbox"};
inline constexpr SettingKey GreyOutOnMsgBox{Paths::TarvoCfg, "GreyOutOnMsgBox", "0"};
// Today's editing and pointing beside the classic ones (fields that edit at a
// caret, prompts that take typing, a desktop that moves with the arrows). A
// tree without the key keeps the classic behaviour.
inline constexpr SettingKey TodaysHabits{Paths::TarvoCfg, "TodaysHabits", "0"};
inline constexpr SettingKey ShowLinkDescriptions{Paths::DesktopCfg, "ShowLinkDescriptions", "1"};
inline constexpr SettingKey ShowLinkTargetFiles{Paths::DesktopCfg, "ShowLinkTargetFiles", "1"};
inline constexpr SettingKey LinkMenuOnLeftClick{Paths::DesktopCfg, "LinkMenuOnLeftClick", "1"};
inline constexpr SettingKey ConfirmLinkDelete{Paths::DesktopCfg, "ConfirmLinkDelete", "1",
                                              OnRule::ExactOne};
}  // namespace Setting

// Whether a flag's text counts as on by rule.
bool TextOn(const std::string& text, OnRule rule);
// The value of the setting, or its default.
std::string ReadSetting(const SettingKey& setting);
// Whether the setting is on by its rule.
bool SettingOn(const SettingKey& setting);
// Writes value for the setting's key (an empty value removes it).
void WriteSetting(const SettingKey& setting, const std::string& value);
