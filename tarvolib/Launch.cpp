// Launching: the built-in accessories run inside the shell; everything else is
// handed to the outer loop as DATA\TEMP\RUN.BAT with exit code 2, but for a
// DOS program that cannot start.
#include "Launch.h"

#include <filesystem>

#include "Applications.h"
#include "Backend.h"
#include "CodePage.h"
#include "Dialogs.h"
#include "Dos.h"
#include "DosPrograms.h"
#include "Exit.h"
#include "HostCommands.h"
#include "HostDirectory.h"
#include "Input.h"
#include "LaunchSteps.h"
#include "MimeTypes.h"
#include "Paths.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Strings.h"
#include "Text.h"

namespace {

// The host file or folder a program names as a link or Execute gives it (one
// word, from the path, or from the home folder where a command without one
// runs), when it is there.
std::optional<std::string> HostFileNamed(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& path) {
  if (!arguments.empty()) return std::nullopt;
  // A word of the host shell (a link made from a folder), or a DOS path as
  // typed or browsed.
  const std::optional<std::vector<std::string>> words = LiteralWords(program);
  if (words && words->size() != 1) return std::nullopt;
  if (!words && program.find(' ') != std::string::npos) return std::nullopt;
  std::string name = words ? (*words)[0] : program;
  if (name.rfind("./", 0) == 0) name = name.substr(2);
  std::optional<std::string> host;
  if (name.empty()) return std::nullopt;
  if (name[0] == '/') {
    host = name;
  } else if (name[0] == '\\' || name.find(':') != std::string::npos) {
    host = HostPath(name);
  } else if (!path.empty()) {
    host = HostPath(path + "\\" + name);
  } else if (const std::string home = HomeFolder(); !home.empty()) {
    host = JoinHostPath(home, name);
  }
  std::error_code error;
  if (!host || !std::filesystem::exists(*host, error)) return std::nullopt;
  return host;
}

// Whether the desktop's opener would find no program for the document at
// host, which then is not handed over: the desktop names none for its type
// (a folder opens in the file browser, and a desktop entry is started as
// one). The box says so, naming the file and its type.
bool SaidNoProgramOpens(const std::string& host) {
  if (KindOfFile(host) != FileKind::Document || IsDesktopEntryName(host)) return false;
  if (!FindProgram(DesktopOpener)) return false;  // the hand-off says what is missing
  const std::string type = MimeTypeOf(host);
  if (type.empty() || DefaultApplicationFor(type) != "") return false;
  const FileNotice notice = NoProgramNotice(host, type);
  MessageBox(notice.heading, notice.message, MessageKind::Information);
  return true;
}

}  // namespace

FileNotice NoProgramNotice(const std::string& host, const std::string& type) {
  const std::string name = host.substr(host.find_last_of('/') + 1);
  const std::string shown = Cp437FromUtf8(name).value_or(name);
  return {"No program for this file",
          "No program is set to open " + CutFromLeft(shown, 280, Font::Normal) + "\r(its type is " +
              type +
              ").\rSet a program for that type in your Linux desktop,\ror one for its "
              "extension in the configuration's\rfile associations."};
}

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

  // A folder opens in the shell's own file browser, unless the desktop's
  // file manager is chosen and there is one to open it with.
  // A document that no program opens is not handed over.
  if (const std::optional<std::string> host = HostFileNamed(program, arguments, path)) {
    if (IsHostDirectory(*host)) {
      if (!SettingOn(Setting::DesktopFileManager) || !FindProgram(DesktopOpener)) {
        RunAccessory(FileBrowserId, *host, request.backdrop);
        return;
      }
    } else if (SaidNoProgramOpens(*host)) {
      return;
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
