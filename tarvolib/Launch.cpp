// Launching: the built-in accessories run inside the shell; everything else is
// handed to the outer loop as DATA\TEMP\RUN.BAT with exit code 2, but for a
// DOS program that cannot start.
#include "Launch.h"

#include "Backend.h"
#include "Dos.h"
#include "DosPrograms.h"
#include "Exit.h"
#include "Input.h"
#include "LaunchSteps.h"
#include "Paths.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Strings.h"

void LaunchProgram(const LaunchRequest& request) {
  if (const AccessoryEntry* accessory = NamedAccessory(request.path)) {
    RunAccessory(accessory->id);
    return;
  }

  std::string program = Trim(request.program);
  std::vector<std::string> arguments = request.arguments;
  const std::string parameters = Trim(request.parameters);
  std::string path = request.path;
  const std::string drive = LinkDrive(path);
  const std::string installPath = InstallPath();
  DropFinalBackslash(path);
  path = ExpandInstallToken(path, installPath);

  // A document opens with the program its extension is associated with, the
  // document one argument of it; a command with its own arguments is taken as
  // it is.
  const std::string document = arguments.empty() ? DocumentName(program) : "";
  const std::string extension = DocumentExtension(document);
  if (!extension.empty() && SettingOn(Setting::AssignFileTypes)) {
    const std::string opener = ReadSetting(Paths::FileTypeCfg, extension, "");
    if (!opener.empty()) {
      const std::string lower = ToLower(opener);
      if (lower == "tarvo100" || lower == "tarvo100.exe") {
        if (!drive.empty()) ChangeDrive(drive[0]);
        if (!path.empty()) {
          ChangeDir("\\");
          ChangeDir(path);
          path += '\\';
        }
        RunAccessory(TextViewerId, path + document);
        return;
      }
      program = opener;
      arguments = {DocumentArgument(document)};
    }
  }

  // A DOS program whose settings cannot be read, or name a disk image that
  // is not there, is not started: a message box has said why.
  if (const std::optional<std::string> dos = DosProgramOf(program, path);
      dos && !DosProgramReady(*dos)) {
    return;
  }

  const std::string command = CommandLine(program, arguments, parameters);
  const std::string batch = installPath + Paths::RunBatch;
  // A batch file that could not be written must not leave an older one behind
  // for the outer loop to run again.
  if (!WriteFile(batch,
                 JoinTextLines(RunBatchLines(drive, path, command, request.pause, installPath)))) {
    DeleteFile(batch);
  }
  const std::string ownWindow = installPath + Paths::OwnWindowMarker;
  if (request.ownWindow) {
    WriteFile(ownWindow, "1\r\n");
  } else {
    DeleteFile(ownWindow);
  }
  // The restarted shell's window fills the screen as this one did.
  const std::string fullScreen = installPath + Paths::FullScreenMarker;
  if (HasBackend() && CurrentBackend().FullScreen()) {
    WriteFile(fullScreen, "1\r\n");
  } else {
    DeleteFile(fullScreen);
  }
  DiscardKeys();
  ExitProcess(2);
}
