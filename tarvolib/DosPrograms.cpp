/*
 * Finds, reads and writes the configuration kept for a DOS program and carries its settings into a
 * start in DOSBox. LoadDosProfile picks the file, and its text is laid over the shell's own
 * configuration to give DosSettings. Saving loads the file again, changes a copy of its text and
 * hands it to SaveDosProfile, which may move the profile to the data tree. DosProgramReady checks
 * the disk images before a start, and AddDosProfile fills the EmulatorRun. A report left by
 * LeaveDosReport waits on the disk until ShowDosReport takes it.
 */
#include "DosPrograms.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "CodePage.h"
#include "Dialogs.h"
#include "Dos.h"
#include "HostCommands.h"
#include "LaunchSteps.h"
#include "Paths.h"
#include "Strings.h"

namespace {

// Where the name of a DOS path starts.
size_t NameStart(const std::string& dosPath) {
  // A colon ends the drive part too: "C:GAME.EXE" gives 2 and "C:\GAMES\GAME.EXE" gives 9. A path
  // without a separator is all name and gives 0.
  const size_t cut = dosPath.find_last_of("\\/:");
  return cut == std::string::npos ? 0 : cut + 1;
}

// The name without its extension, in capitals.
std::string BaseName(const std::string& dosPath) {
  const std::string name = dosPath.substr(NameStart(dosPath));
  return ToUpper(name.substr(0, name.rfind('.')));
}

// Eight hex digits made from the text (FNV-1a).
std::string Digest(const std::string& text) {
  uint32_t hash = 2166136261u;
  // The bytes are unsigned so that characters above 127 do not sign-extend into the hash. The
  // digits are part of file names on the disk: with another calculation, profiles already kept in
  // the tree would not be found.
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", hash);
  return digits;
}

// The digits keep programs of one name in different folders apart. Loading and saving must pass
// the same form of the host path, or the saved copy is not found again.
std::string TreeProfile(const std::string& programDos, const std::string& programHost) {
  return InstallPath() + Paths::DosProfilesDir + BaseName(programDos) + "-" + Digest(programHost) +
         ".CONF";
}

// "C:\GAMES\game.exe" gives "C:\GAMES\GAME.CONF". GAME.COM and GAME.EXE in one folder share this
// profile, as the extension is dropped.
std::string BesideProfile(const std::string& programDos) {
  return programDos.substr(0, NameStart(programDos)) + BaseName(programDos) + ".CONF";
}

// A host path as the shell writes it, for messages.
std::string ShownHost(const std::string& host) {
  return Cp437FromUtf8(host).value_or(host);
}

}  // namespace

std::optional<std::string> DosProgramOf(const std::string& program, const std::string& path) {
  std::string rest;
  const std::string name = CommandProgram(program, rest);
  if (name.empty()) return std::nullopt;
  std::string dir = path;
  DropFinalBackslash(dir);
  dir = ExpandInstallToken(dir, InstallPath());
  std::string dos = name;
  // A leading slash or a colon in second place means the name is used as it stands, "C:GAME.EXE"
  // included. A name such as "SUB\GAME.EXE" is still joined to the path, or to the install path
  // when that is empty.
  const bool placed = name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':');
  if (!placed) dos = dir.empty() ? InstallPath() + name : dir + "\\" + name;
  const std::optional<std::string> host = HostPath(dos);
  if (!host || KindOfFile(*host) != FileKind::DosProgram) return std::nullopt;
  return dos;
}

std::optional<DosProfile> LoadDosProfile(const std::string& programDos, std::string& error) {
  const std::string programHost = HostPath(programDos).value_or(programDos);
  const std::string beside = BesideProfile(programDos);
  // The tree's copy is tried first, so it wins when both files exist. The first file present
  // decides: if it cannot be read, the search ends there, since going on would return settings
  // that are not the ones in use.
  for (const std::string& candidate : {TreeProfile(programDos, programHost), beside}) {
    if (FileLength(candidate) < 0) continue;
    const std::optional<std::string> text = ReadFile(candidate);
    if (!text) {
      error = "The DOS settings in\r" + candidate + "\rcannot be read. They are left as they are.";
      return std::nullopt;
    }
    return DosProfile{candidate, HostPath(candidate).value_or(""), true, candidate != beside,
                      DosConf(*text)};
  }
  // With no file yet, path says where a first save goes, and exists tells the callers that the
  // empty conf was not read from a file.
  return DosProfile{beside, HostPath(beside).value_or(""), false, false, DosConf()};
}

bool SaveDosProfile(DosProfile& profile, const std::string& programDos, std::string& error) {
  const std::string text = profile.conf.Text();
  std::string reasons;
  // A profile from the tree goes straight back there. Written beside the program instead, it would
  // be hidden at the next load by the older copy in the tree.
  if (!profile.inTree) {
    if (ReplaceFile(profile.path, text, Flush::ToDisk)) {
      profile.exists = true;
      return true;
    }
    // The reason is kept before the second try, whose calls can set errno anew. If that try fails
    // too, the message gives both reasons.
    reasons = profile.path + ": " + std::strerror(errno) + "\r";
  }
  const std::string tree = TreeProfile(programDos, HostPath(programDos).value_or(programDos));
  MakeDir(InstallPath() + Paths::DosProfilesDir);
  if (ReplaceFile(tree, text, Flush::ToDisk)) {
    // The braces build a whole DosProfile first, so profile.conf is copied before the assignment
    // replaces it.
    profile = {tree, HostPath(tree).value_or(""), true, true, profile.conf};
    return true;
  }
  error = "The DOS settings cannot be written:\r" + reasons + tree + ": " + std::strerror(errno) +
          "\rThe profile is left as it was.";
  return false;
}

DosConf ShellDosConf() {
  return DosConf(ReadFile(InstallPath() + Paths::DosBoxConf).value_or(""));
}

std::string ProgramFolder(const std::string& programDos) {
  const std::string host = HostPath(programDos).value_or(programDos);
  return std::filesystem::path(host).parent_path().string();
}

std::optional<DosSettings> DosSettingsOf(const std::string& programDos, std::string& error) {
  const std::optional<DosProfile> profile = LoadDosProfile(programDos, error);
  if (!profile) return std::nullopt;
  return ReadDosSettings(ShellDosConf(), profile->conf, ProgramFolder(programDos));
}

bool SaveDosSettings(const std::string& programDos, const DosSettings& settings,
                     std::string& error) {
  std::optional<DosProfile> profile = LoadDosProfile(programDos, error);
  if (!profile) return false;
  DosConf conf = profile->conf;
  WriteDosSettings(conf, ShellDosConf(), ProgramFolder(programDos), settings);
  // Equal text is enough when the file exists. Without a file the configuration must also be
  // empty, so that settings needing no entries do not create an empty profile.
  if (conf.Text() == profile->conf.Text() && (profile->exists || conf.Empty())) return true;
  profile->conf = conf;
  return SaveDosProfile(*profile, programDos, error);
}

std::optional<DosSettings> DosSettingsForLink(const std::string& programDos, bool newLink,
                                              std::string& error) {
  const std::optional<DosProfile> profile = LoadDosProfile(programDos, error);
  if (!profile) return std::nullopt;
  DosSettings settings = ReadDosSettings(ShellDosConf(), profile->conf, ProgramFolder(programDos));
  if (newLink && !profile->exists) settings.drives = DosDrives::OwnFolder;
  return settings;
}

bool StartDosProfile(const std::string& programDos, std::string& error) {
  const std::optional<DosSettings> settings = DosSettingsForLink(programDos, true, error);
  // When the profile cannot be read, the save is not tried and error keeps the message from
  // loading.
  return settings && SaveDosSettings(programDos, *settings, error);
}

bool DosProgramReady(const std::string& programDos) {
  std::string error;
  const std::optional<DosSettings> settings = DosSettingsOf(programDos, error);
  if (!settings) {
    MessageBox("DOS settings", error, MessageKind::Error);
    return false;
  }
  const std::vector<DiskImage> missing = MissingImages(*settings);
  if (missing.empty()) return true;
  std::string message = programDos.substr(NameStart(programDos)) +
                        " cannot start: its DOS settings mount\r" + ShownHost(missing[0].host) +
                        "\ras drive " + missing[0].letter +
                        ":, and that file is not there. Put it back,\ror choose another image in "
                        "its DOS settings.";
  MessageBox("Disk image not found", message, MessageKind::Error);
  return false;
}

void LeaveDosReport(const std::string& message) {
  WriteFile(InstallPath() + Paths::DosReport, message);
}

void ShowDosReport() {
  const std::string file = InstallPath() + Paths::DosReport;
  const std::optional<std::string> message = ReadFile(file);
  if (!message) return;
  // The file goes before the box opens, so a shell that ends while the box is up does not show the
  // report again at its next start.
  DeleteFile(file);
  MessageBox("DOSBox reported a problem", *message, MessageKind::Error);
}

namespace {

// The DOS path the shell names a host file by: through a drive when one holds
// it, else the host path in the shell's characters.
std::string ShellName(const std::string& host) {
  return DosPathOf(host).value_or(ShownHost(host));
}

}  // namespace

// The steps that return false come before the first change to run, so a caller that gets false has
// run as it was.
bool AddDosProfile(EmulatorRun& run, std::string& error) {
  const std::string programDos = ShellName(run.programHost);
  const std::optional<DosProfile> profile = LoadDosProfile(programDos, error);
  if (!profile) return false;
  const std::string folder = std::filesystem::path(run.programHost).parent_path().string();
  const DosSettings settings = ReadDosSettings(ShellDosConf(), profile->conf, folder);
  if (const std::vector<DiskImage> missing = MissingImages(settings); !missing.empty()) {
    error = "The DOS settings in " + profile->path + " mount " + ShownHost(missing[0].host) +
            " as drive " + missing[0].letter + ":, and that file is not there.";
    return false;
  }
  const std::string installPath = InstallPath();
  // DOSBox lets a later configuration file override an earlier one, so the shell's file must be
  // added before the program's.
  if (FileLength(installPath + Paths::DosBoxConf) >= 0) {
    run.confFiles.push_back(HostPath(installPath + Paths::DosBoxConf).value_or(""));
  }
  if (profile->exists) run.confFiles.push_back(profile->host);
  run.ownFolder = settings.drives == DosDrives::OwnFolder;
  for (const DiskImage& image : settings.images) run.images.push_back({image.letter, image.host});
  // The text is made from run itself, so ownFolder and images have to be set by now.
  const std::string drives = EmulatorDrivesConf(run);
  const std::string drivesFile = installPath + Paths::DosDrivesConf;
  if (!drives.empty() && WriteFile(drivesFile, drives)) {
    run.drivesConf = HostPath(drivesFile).value_or("");
  }
  return true;
}

std::string DosRunComplaints(const std::string& output) {
  // At most this many, so that the message fits on the screen.
  constexpr size_t MostComplaints = 6;
  // "?" stands for no file yet. Starting from "" would lose the heading "DOSBox stopped:" when the
  // first complaint names no file.
  std::string message, file = "?";
  size_t told = 0;
  for (const EmulatorComplaint& complaint : EmulatorComplaints(output)) {
    if (++told > MostComplaints) break;
    // A heading is written when the file changes, so two complaints in a row from one file give
    // "NAME:", the first message and the second, each on its own line.
    if (complaint.file != file) {
      file = complaint.file;
      if (!message.empty()) message += "\r";
      message += file.empty() ? "DOSBox stopped:" : ShellName(file) + ":";
    }
    message += "\r" + complaint.message;
  }
  return message;
}
