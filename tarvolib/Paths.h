// The install tree: where it is (InstallPath), the test for a file in it, and
// its files and folders relative to the install directory. Every module names
// them through these constants.
#pragma once

#include <cstdint>
#include <string>

// The value of TARVO100 with one "\" appended when it does not end in one; ""
// when the variable is unset or empty. Read afresh at every call.
std::string InstallPath();

// Whether name (a full path) is an existing file of non-zero length. Never
// creates or deletes anything.
bool FileExists(const std::string& name);

namespace Paths {
inline constexpr const char* TarvoCfg = "DATA\\CONFIG\\TARVO.CFG";
inline constexpr const char* DesktopCfg = "DATA\\CONFIG\\DESKTOP.CFG";
inline constexpr const char* FileTypeCfg = "DATA\\CONFIG\\FILETYPE.CFG";
inline constexpr const char* LinkFile = "DATA\\CONFIG\\DESKLINK.DAT";
// The links whose program runs in a window of its own (see WindowMarks.h).
inline constexpr const char* WindowMarks = "DATA\\CONFIG\\OWNWIN.CFG";
// The drive table: which host folder each drive letter stands for.
inline constexpr const char* DriveTable = "DATA\\CONFIG\\DRIVES.CFG";
inline constexpr const char* ConfigDir = "DATA\\CONFIG\\";
inline constexpr const char* ThemesDir = "DATA\\THEMES\\";
inline constexpr const char* ImagesDir = "DATA\\IMAGES\\";
inline constexpr const char* FontsDir = "DATA\\FONTS\\";
// The groups of links: a folder of its own for each group (see Groups.h).
inline constexpr const char* GroupsDir = "DATA\\GROUPS\\";
inline constexpr const char* TempDir = "DATA\\TEMP\\";
inline constexpr const char* RunBatch = "DATA\\TEMP\\RUN.BAT";
inline constexpr const char* RunMarker = "DATA\\TEMP\\RUNSTAT.TMP";
// Present while a hand-off is under way from a window that filled the screen,
// so that the restarted shell's window fills it too (a scratch file, gone at
// exit and at the next first start).
inline constexpr const char* FullScreenMarker = "DATA\\TEMP\\FULLSCR.TMP";
// Present while a hand-off is under way for a link whose program runs in a
// window of its own (a scratch file, taken by the outer loop).
inline constexpr const char* OwnWindowMarker = "DATA\\TEMP\\OWNWIN.TMP";
// The id of the accessory that handed over, so that the restarted shell runs
// it again (a scratch file, taken by the restarted shell).
inline constexpr const char* ResumeMarker = "DATA\\TEMP\\RESUME.TMP";
// Where the file browser was when it was left: its folder and its selected
// row, a line each (a scratch file, so kept across restarts).
inline constexpr const char* BrowserPlace = "DATA\\TEMP\\BROWSER.TMP";
// The shell's own DOSBox configuration, read before each program's profile.
inline constexpr const char* DosBoxConf = "DATA\\CONFIG\\DOSBOX.CONF";
// Profiles of DOS programs whose folders cannot be written (DosPrograms.h).
inline constexpr const char* DosProfilesDir = "DATA\\PROFILES\\";
// Made for each start of a DOS program: the configuration that mounts the
// shell's drives, DOSBox's output, and what the restarted shell is to tell
// of a configuration DOSBox did not take.
inline constexpr const char* DosDrivesConf = "DATA\\TEMP\\DOSDRIVE.CONF";
inline constexpr const char* DosBoxLog = "DATA\\TEMP\\DOSBOX.LOG";
inline constexpr const char* DosReport = "DATA\\TEMP\\DOSBOX.TMP";
}  // namespace Paths
