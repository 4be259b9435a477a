// Launching: the built-in accessories run inside the shell; everything else is
// handed to the outer loop as DATA\TEMP\RUN.BAT with exit code 2.
#include "Launch.h"

#include "Dos.h"
#include "Exit.h"
#include "Input.h"
#include "LaunchSteps.h"
#include "Paths.h"
#include "Screens.h"
#include "Settings.h"
#include "SettingsTable.h"
#include "Strings.h"

namespace {

BuiltInEntries builtIns;

bool HasDriveAndRoot(const std::string& path) {
  return path.size() >= 3 && path[1] == ':' && path[2] == '\\';
}

}  // namespace

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void InstallBuiltIns(const BuiltInEntries& entries) {
  builtIns = entries;
}

void RunAccessory(Accessory accessory, const std::string& document) {
  void (*entry)() = nullptr;
  switch (accessory) {
    case Accessory::TicTacToe:
      entry = builtIns.ticTacToe;
      break;
    case Accessory::Configuration:
      entry = builtIns.configurationHub;
      break;
    case Accessory::TextViewer:
      if (builtIns.textViewer) return builtIns.textViewer(document);
      break;
    case Accessory::Calculator:
      entry = builtIns.calculator;
      break;
  }
  if (entry) {
    entry();
  } else {
    RestoreScreen("DESKTOP");
  }
}

void DrawDesktopLinks() {
  if (builtIns.drawLinks) builtIns.drawLinks();
}

std::string LinkDrive(const std::string& path) {
  return HasDriveAndRoot(path) ? path.substr(0, 2) : "";
}

void DropFinalBackslash(std::string& path) {
  if (path.size() > 1 && path.back() == '\\') path.pop_back();
}

std::string ExpandInstallToken(const std::string& path, const std::string& installPath) {
  static const std::string token = "%TARVO100%";
  const size_t at = ToUpper(path).find(token);
  if (at == std::string::npos) return path;
  std::string expanded = path.substr(0, at) + installPath + path.substr(at + token.size());
  DropFinalBackslash(expanded);
  return expanded;
}

std::vector<std::string> RunBatchLines(const std::string& linkDrive, const std::string& path,
                                       const std::string& command, int16_t pause,
                                       const std::string& installPath) {
  std::vector<std::string> lines = {"@ECHO OFF"};
  if (!linkDrive.empty()) lines.push_back(linkDrive);
  if (!path.empty()) {
    lines.push_back("CD\\");
    lines.push_back("CD " + path);
  }
  lines.push_back(command);
  if (pause == -1) lines.push_back("PAUSE");
  if (HasDriveAndRoot(installPath)) lines.push_back(installPath.substr(0, 2));
  lines.push_back("CD " + installPath.substr(0, installPath.empty() ? 0 : installPath.size() - 1));
  for (std::string& line : lines) {
    for (char& c : line) {
      if (c == '\r' || c == '\n') c = ' ';
    }
  }
  return lines;
}

void LaunchProgram(std::string& program, std::string& parameters, std::string& path,
                   int16_t& pause) {
  if (const std::optional<Accessory> accessory = NamedAccessory(path)) {
    RunAccessory(*accessory);
    return;
  }

  program = Trim(program);
  parameters = Trim(parameters);
  const std::string drive = LinkDrive(path);
  const std::string installPath = InstallPath();
  DropFinalBackslash(path);
  path = ExpandInstallToken(path, installPath);

  // A document opens with the program its extension is associated with; a
  // command with its own arguments is taken as it is.
  const size_t dot = program.find('.');
  if (dot != std::string::npos && SettingOn(Setting::AssignFileTypes)) {
    const std::string opener = ReadSetting(Paths::FileTypeCfg, program.substr(dot + 1), "");
    if (!opener.empty() && program.find(' ') == std::string::npos) {
      const std::string lower = ToLower(opener);
      if (lower == "tarvo100" || lower == "tarvo100.exe") {
        if (!drive.empty()) ChangeDrive(drive[0]);
        if (!path.empty()) {
          ChangeDir("\\");
          ChangeDir(path);
          path += '\\';
        }
        RunAccessory(Accessory::TextViewer, path + program);
        return;
      }
      program = opener + " " + program;
    }
  }

  const std::string command = parameters.empty() ? program : program + " " + parameters;
  const std::string batch = installPath + Paths::RunBatch;
  // A batch file that could not be written must not leave an older one behind
  // for the outer loop to run again.
  if (!WriteFile(batch, JoinTextLines(RunBatchLines(drive, path, command, pause, installPath)))) {
    DeleteFile(batch);
  }
  DiscardKeys();
  ExitProcess(2);
}
