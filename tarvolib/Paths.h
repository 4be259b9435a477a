// The files and folders of the install tree, relative to the install directory
// (InstallPath). Every module names them through these constants.
#pragma once

namespace Paths {
inline constexpr const char* TarvoCfg = "DATA\\CONFIG\\TARVO.CFG";
inline constexpr const char* DesktopCfg = "DATA\\CONFIG\\DESKTOP.CFG";
inline constexpr const char* FileTypeCfg = "DATA\\CONFIG\\FILETYPE.CFG";
inline constexpr const char* LinkFile = "DATA\\CONFIG\\DESKLINK.DAT";
inline constexpr const char* ConfigDir = "DATA\\CONFIG\\";
inline constexpr const char* ThemesDir = "DATA\\THEMES\\";
inline constexpr const char* ImagesDir = "DATA\\IMAGES\\";
inline constexpr const char* FontsDir = "DATA\\FONTS\\";
inline constexpr const char* TempDir = "DATA\\TEMP\\";
inline constexpr const char* RunBatch = "DATA\\TEMP\\RUN.BAT";
inline constexpr const char* RunMarker = "DATA\\TEMP\\RUNSTAT.TMP";
}  // namespace Paths
