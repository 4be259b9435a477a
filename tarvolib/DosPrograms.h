// DOS programs' profiles on the disk (see DosProfile.h for what they hold),
// and what the shell does with them around a start in the DOS emulator.
//
// A program's profile is <NAME>.CONF beside it (GAME.CONF for GAME.EXE, found
// without regard to letter case), where the user who keeps the program keeps
// it, next to the files it belongs to, also when written by hand. When the
// program's folder cannot be written (a CD, a folder of another user, a
// read-only disk), the shell keeps it in the data tree instead, as
// DATA\PROFILES\<NAME>-<8 hex digits>.CONF, the digits made from the
// program's host path; that copy, when there is one, is the program's
// profile, as it holds the one beside the program with the user's changes.
#pragma once

#include <optional>
#include <string>

#include "DosConf.h"
#include "DosProfile.h"
#include "HostCommands.h"

struct DosProfile {
  std::string path;  // DOS path of the file read, or of where a new one goes
  std::string host;  // its host path
  bool exists = false;
  bool inTree = false;  // the data tree's copy
  DosConf conf;
};

// The DOS path of the DOS program a link's program and path name (a program
// with no drive or folder of its own lies in the path, and "%TARVO100%" in the
// path is the install path); nothing when the program is not a DOS program.
std::optional<std::string> DosProgramOf(const std::string& program, const std::string& path);

// The profile of the DOS program programDos; nothing, with a message in
// error, when a profile file is there but cannot be read.
std::optional<DosProfile> LoadDosProfile(const std::string& programDos, std::string& error);
// Writes the profile of programDos safely (beside and renamed over the old
// one): where it was read from, a new one beside the program, and in the data
// tree when that fails; profile then names where it is. False, with a message
// naming the files and the reasons in error, when it could not be written.
bool SaveDosProfile(DosProfile& profile, const std::string& programDos, std::string& error);
// The shell's own configuration, DATA\CONFIG\DOSBOX.CONF (empty when there
// is none), read before every profile.
DosConf ShellDosConf();

// The host folder of a program.
std::string ProgramFolder(const std::string& programDos);
// The settings programDos runs with: from its profile over the shell's own
// configuration; a program without a profile sees every drive of the shell,
// as before profiles were. Nothing, with a message, as LoadDosProfile.
std::optional<DosSettings> DosSettingsOf(const std::string& programDos, std::string& error);
// Makes the program's profile hold settings, writing nothing when it already
// does; false, with a message, when it cannot be read or written.
bool SaveDosSettings(const std::string& programDos, const DosSettings& settings,
                     std::string& error);
// The settings a link's DOS program starts with on its "DOS settings" page:
// its own (DosSettingsOf), but for a new link (newLink) whose program has no
// profile yet, which sees only its own folder.
std::optional<DosSettings> DosSettingsForLink(const std::string& programDos, bool newLink,
                                              std::string& error);
// A new link to a DOS program: when the program has no profile yet, it gets
// one that shows it only its own folder. False, with a message, as
// SaveDosSettings.
bool StartDosProfile(const std::string& programDos, std::string& error);

// Before the hand-off to a DOS program: true when it can start; false after
// a message box that says why not (its profile cannot be read, or names an
// image that is not there).
bool DosProgramReady(const std::string& programDos);

// What the outer loop leaves for the restarted shell when the emulator did
// not take a configuration: written to DATA\TEMP, shown by ShowDosReport.
void LeaveDosReport(const std::string& message);
// Shows the report in a message box, once, when there is one.
void ShowDosReport();

// Adds to run (its emulator, program and directories given) what the
// program's profile and the shell's own configuration say: the configuration
// files, the file that mounts the shell's drives (written to DATA\TEMP),
// whether it sees only its own folder, and its images. False, with a
// message, when its profile cannot be read or names an image that is not
// there.
bool AddDosProfile(EmulatorRun& run, std::string& error);
// What to tell of the emulator's output: the values it refused and
// the error it stopped with, each under the file it was reading, named as the
// shell names it; "" when there is nothing to tell.
std::string DosRunComplaints(const std::string& output);
