#include "Applications.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "Dos.h"
#include "ElfLibraries.h"
#include "HostCommands.h"
#include "HostFile.h"
#include "MimeTypes.h"
#include "Process.h"
#include "Strings.h"
#include "TreeWalk.h"
#include "XdgDirs.h"

namespace fs = std::filesystem;

namespace {

std::optional<Application> LoadApplication(const std::string& id, const std::string& file,
                                           std::string& error) {
  const std::optional<std::string> text = ReadHostBytes(file, ReadCap::DesktopEntry);
  if (!text) {
    error = "cannot read " + file;
    return std::nullopt;
  }
  std::optional<DesktopEntry> entry = ParseDesktopEntry(*text, MessageLocale(), error);
  if (!entry) {
    error = file + ": " + error;
    return std::nullopt;
  }
  return Application{id, file, std::move(*entry)};
}

// Every .desktop file of the application folders by id, the first folder's
// winning.
std::map<std::string, std::string> EntryFiles() {
  std::map<std::string, std::string> files;
  for (const std::string& dir : ApplicationDirs()) {
    WalkFiles(dir, [&](const std::string& host, const std::string& relative) {
      if (fs::path(relative).extension() != ".desktop") return;
      std::string id = relative;
      std::replace(id.begin(), id.end(), '/', '-');
      files.emplace(id, host);
    });
  }
  return files;
}

}  // namespace

std::vector<std::string> ApplicationDirs() {
  std::vector<std::string> dataDirs = XdgDataDirs();
  if (const std::string home = XdgDataHome(); !home.empty())
    dataDirs.insert(dataDirs.begin(), home);
  std::vector<std::string> dirs;
  for (const std::string& dir : dataDirs) {
    const std::string applications = (fs::path(dir) / "applications").string();
    // A folder named twice keeps its earliest place and is walked once.
    if (std::find(dirs.begin(), dirs.end(), applications) == dirs.end()) {
      dirs.push_back(applications);
    }
  }
  return dirs;
}

std::string MessageLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = GetEnv(name);
    if (!value.empty()) return value;
  }
  return "";
}

std::vector<std::string> CurrentDesktops() {
  return SplitList(GetEnv("XDG_CURRENT_DESKTOP"), ':');
}

bool TryExecFound(const std::string& tryExec) {
  return tryExec.empty() || FindProgram(tryExec).has_value();
}

bool IsDesktopEntryName(const std::string& program) {
  static const std::string suffix = ".desktop";
  // The strict comparison means a bare ".desktop" doesn't count, while "a.desktop" does.
  return program.size() > suffix.size() &&
         ToLower(program.substr(program.size() - suffix.size())) == suffix;
}

bool InApplicationFolder(const std::string& hostFile) {
  std::error_code error;
  const fs::path file = fs::weakly_canonical(hostFile, error);
  if (error) return false;
  for (const std::string& dir : ApplicationDirs()) {
    const fs::path folder = fs::weakly_canonical(dir, error);
    if (error) continue;
    const fs::path inside = file.lexically_relative(folder);
    if (!inside.empty() && *inside.begin() != "..") return true;
  }
  return false;
}

std::optional<Application> FindApplication(const std::string& program, std::string& error) {
  std::optional<Application> app;
  if (program.find('/') != std::string::npos) {
    // The id is the file name alone here, without the folder prefix a looked-up id may have.
    app = LoadApplication(fs::path(program).filename().string(), program, error);
  } else {
    const std::map<std::string, std::string> files = EntryFiles();
    const auto found = files.find(program);
    if (found == files.end()) {
      error = "no installed application has the desktop entry " + program;
      return std::nullopt;
    }
    app = LoadApplication(found->first, found->second, error);
  }
  if (!app) return std::nullopt;
  // Checked only after the id has picked its file, so a hidden copy isn't replaced by one from a
  // later folder.
  if (app->entry.hidden) {
    error = "the application " + program + " has been removed (its entry is hidden)";
    return std::nullopt;
  }
  if (app->entry.type != "Application") {
    error = program + " describes no application (its Type is " + app->entry.type + ")";
    return std::nullopt;
  }
  return app;
}

std::vector<Application> InstalledApplications() {
  const std::vector<std::string> desktops = CurrentDesktops();
  std::vector<Application> apps;
  for (const auto& [id, file] : EntryFiles()) {
    std::string error;
    std::optional<Application> app = LoadApplication(id, file, error);
    // One broken entry is left out and its error dropped, so the others are still offered.
    if (app && ShownIn(app->entry, desktops) && TryExecFound(app->entry.tryExec)) {
      apps.push_back(std::move(*app));
    }
  }
  // The map yields ids in order and the sort is stable, so equal names stay ordered by id.
  std::stable_sort(apps.begin(), apps.end(), [](const Application& a, const Application& b) {
    return ToLower(a.entry.name) < ToLower(b.entry.name);
  });
  return apps;
}

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a program is, its links resolved; "" when it is not found.
std::string ProgramFileOf(const std::string& program) {
  const std::optional<std::string> found = FindProgram(program);
  std::error_code error;
  const fs::path file = found ? fs::canonical(*found, error) : fs::path();
  return error ? std::string() : file.string();
}

// Whether an entry's program is the program whose file is programFile (see
// ProgramFileOf): the same file where both are found (a link of another
// name, as the system's alternatives make, is the program it leads to), else
// the same name.
bool SameProgram(const std::string& entryProgram, const std::string& program,
                 const std::string& programFile) {
  const bool sameName = BaseName(entryProgram) == BaseName(program);
  // Only a program that is found at all can be another name's file.
  if (!sameName && programFile.empty()) return false;
  const std::string entryFile = ProgramFileOf(entryProgram);
  if (entryFile.empty() || programFile.empty()) return sameName;
  return entryFile == programFile;
}

// The toolkits, by the name of a library before its ".so" ("libXaw" of
// "libXaw.so.7"). A name ending in "*" stands for every name it begins
// (wxWidgets names its GUI library after its port, version and build).
// Names are matched whole, so that "libXt" is not "libXtst", the input
// testing extension a command-line tool such as xdotool links.
struct Toolkit {
  const char* library;
  const char* toolkit;
};
constexpr Toolkit ToolkitLibraries[] = {
    {"libXt", "X Toolkit"},
    {"libXaw", "Athena widgets"},
    {"libXaw3d", "Athena widgets"},
    {"libXm", "Motif"},
    {"libgtk-x11-2.0", "GTK 2"},
    {"libgtk-3", "GTK 3"},
    {"libgtk-4", "GTK 4"},
    {"libQtGui", "Qt 4"},
    {"libQt5Gui", "Qt 5"},
    {"libQt5Widgets", "Qt 5"},
    {"libQt6Gui", "Qt 6"},
    {"libQt6Widgets", "Qt 6"},
    {"libSDL-1.2", "SDL 1"},
    {"libSDL2-2.0", "SDL 2"},
    {"libSDL3", "SDL 3"},
    {"libfltk", "FLTK"},
    {"libtk8.5", "Tk 8.5"},
    {"libtk8.6", "Tk 8.6"},
    {"libtcl9tk9.0", "Tk 9"},
    {"libelementary", "Enlightenment"},
    {"libecore_evas", "Enlightenment"},
    {"libwx_gtk*", "wxWidgets"},
    {"libwx_qt*", "wxWidgets"},
    {"libwx_x11*", "wxWidgets"},
    {"libglut", "GLUT"},
    {"libglfw", "GLFW"},
};

}  // namespace

bool IsToolkitLibrary(const std::string& library) {
  const std::string stem = library.substr(0, library.find(".so"));
  for (const Toolkit& toolkit : ToolkitLibraries) {
    const std::string name = toolkit.library;
    const bool prefix = name.back() == '*';
    const std::string begins = prefix ? name.substr(0, name.size() - 1) : name;
    if (prefix ? stem.compare(0, begins.size(), begins) == 0 : stem == begins) return true;
  }
  return false;
}

bool IsGraphicalProgram(const std::string& program) {
  if (program.empty() || IsDesktopEntryName(program)) return false;
  const std::string programFile = ProgramFileOf(program);
  // An entry of the program's own name says how it runs, even where another
  // name of the same file has a window (vim and gvim may be one file); an
  // entry of another name of the file counts only when none of its own does.
  std::optional<bool> byName;
  bool byFile = false;
  for (const auto& [id, file] : EntryFiles()) {
    std::string error;
    const std::optional<Application> app = LoadApplication(id, file, error);
    if (!app || app->entry.hidden || app->entry.exec.empty()) continue;
    const std::vector<std::string> words = CommandWords(app->entry.exec);
    if (words.empty() || !SameProgram(words[0], program, programFile)) continue;
    const bool windowed = !app->entry.terminal;
    if (BaseName(words[0]) == BaseName(program)) {
      byName = byName.value_or(false) || windowed;
    } else {
      byFile = byFile || windowed;
    }
  }
  if (byName) return *byName;
  if (byFile) return true;
  if (programFile.empty()) return false;
  const std::optional<std::vector<std::string>> libraries = NeededLibraries(programFile);
  return libraries && std::any_of(libraries->begin(), libraries->end(), IsToolkitLibrary);
}

std::optional<std::string> DefaultApplicationFor(const std::string& type) {
  const std::optional<std::string> answer =
      ProgramOutput({DesktopTypeQuery, "query", "default", type});
  if (!answer) return std::nullopt;
  return Trim(answer->substr(0, answer->find_first_of("\r\n;")));
}

bool OpensInItsOwnWindow(const std::string& hostPath) {
  const std::string type = MimeTypeOf(hostPath);
  if (type.empty()) return false;
  const std::optional<std::string> answer = DefaultApplicationFor(type);
  if (!answer) return false;
  const std::string& id = *answer;
  if (!IsDesktopEntryName(id) || id.find('/') != std::string::npos) return false;
  std::string error;
  const std::optional<Application> app = FindApplication(id, error);
  return app && !app->entry.terminal;
}
