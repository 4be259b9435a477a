/*
 * Pure string work that turns a link's fields into a document name, a command line and batch file
 * lines. RunBatchLines takes a finished command, such as CommandLine builds, and puts the changes
 * of drive and directory before and after it. ExpandInstallToken tidies its result through
 * DropFinalBackslash.
 */
#include "LaunchSteps.h"

#include "HostCommands.h"
#include "Strings.h"

namespace {

bool HasDriveAndRoot(const std::string& path) {
  return path.size() >= 3 && path[1] == ':' && path[2] == '\\';
}

}  // namespace

std::string LinkDrive(const std::string& path) {
  return HasDriveAndRoot(path) ? path.substr(0, 2) : "";
}

void DropFinalBackslash(std::string& path) {
  if (path.size() > 1 && path.back() == '\\') path.pop_back();
}

std::string ExpandInstallToken(const std::string& path, const std::string& installPath) {
  static const std::string token = "%TARVO100%";
  // The search runs on an upper-cased copy but the position cuts the original, so the rest of the
  // path keeps its case.
  const size_t at = ToUpper(path).find(token);
  if (at == std::string::npos) return path;
  std::string expanded = path.substr(0, at) + installPath + path.substr(at + token.size());
  DropFinalBackslash(expanded);
  return expanded;
}

std::string DocumentName(const std::string& program) {
  const std::optional<std::vector<std::string>> words = LiteralWords(program);
  if (words && words->size() == 1) return words->front();
  return program.find(' ') == std::string::npos ? program : "";
}

std::string DocumentExtension(const std::string& document) {
  const size_t slash = document.find_last_of("/\\");
  // Starting after the last slash keeps dots in folder names out: "A.B/README" gives "".
  const size_t dot = document.find('.', slash == std::string::npos ? 0 : slash + 1);
  return dot == std::string::npos ? "" : document.substr(dot + 1);
}

std::string DocumentArgument(const std::string& document) {
  const bool optionLike = !document.empty() && (document[0] == '-' || document[0] == '+');
  return optionLike ? "./" + document : document;
}

std::string CommandLine(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& parameters) {
  std::string line = program;
  for (const std::string& argument : arguments) line += " " + ShellWord(argument);
  if (!parameters.empty()) line += " " + parameters;
  return line;
}

std::vector<std::string> RunBatchLines(const std::string& linkDrive, const std::string& path,
                                       const std::string& command, bool pause,
                                       const std::string& installPath) {
  std::vector<std::string> lines = {"@ECHO OFF"};
  // The drive comes first because CD alone does not change the current drive; "CD\" then makes a
  // path without a leading backslash start at the root.
  if (!linkDrive.empty()) lines.push_back(linkDrive);
  if (!path.empty()) {
    lines.push_back("CD\\");
    lines.push_back("CD " + path);
  }
  lines.push_back(command);
  if (pause) lines.push_back("PAUSE");
  if (HasDriveAndRoot(installPath)) lines.push_back(installPath.substr(0, 2));
  // The last character goes whatever it is: "C:\APP\" gives "CD C:\APP".
  lines.push_back("CD " + installPath.substr(0, installPath.empty() ? 0 : installPath.size() - 1));
  // This runs after the last push_back, so it covers every line.
  for (std::string& line : lines) {
    for (char& c : line) {
      if (c == '\r' || c == '\n') c = ' ';
    }
  }
  return lines;
}
