// Desktop entries: the .desktop files by which Linux desktops know their
// installed applications. This part only reads text and builds argument
// lists; finding the files in the XDG data directories is in Applications.h.
//
// The format is a simple key file, so it is read here rather than through a
// desktop library: the desktop libraries in the package lists bring a whole
// toolkit with them, and the shell needs only the few keys below, the value
// escapes, localized names and the Exec quoting and field codes, each of which
// is a short, fully specified rule.
//
// Only the group [Desktop Entry] is read (it must be the first group); other
// groups (actions) are skipped. A line that is neither a comment, a group
// header nor "key=value" makes the entry broken, as does a missing Type or
// Name, or, for an application, a missing Exec.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DesktopEntry {
  std::string type;  // "Application", "Link", "Directory"
  std::string name;  // the Name best fitting the locale
  std::string exec;  // Exec, with the value escapes undone (quoting and field codes kept)
  std::string tryExec;
  std::string path;  // the working directory, "" for none
  std::string icon;  // an icon name of the icon theme, or an absolute file name
  bool terminal = false;
  bool noDisplay = false;
  bool hidden = false;
  std::vector<std::string> onlyShowIn, notShowIn;
  std::vector<std::string> categories;  // Categories, in the order given
};

// Parses the text of a .desktop file. locale is a POSIX locale name such as
// "de_DE.UTF-8@euro" (encoding ignored) or "" / "C" for none: of the localized
// Name keys the best match wins, in the order lang_COUNTRY@MODIFIER,
// lang_COUNTRY, lang@MODIFIER, lang, and then the plain Name. Nothing, with a
// reason in error, for a broken entry.
std::optional<DesktopEntry> ParseDesktopEntry(const std::string& text, const std::string& locale,
                                              std::string& error);

// Whether an entry belongs in a list of applications for the desktops named
// in currentDesktops (the names of $XDG_CURRENT_DESKTOP): an application that
// is neither Hidden nor NoDisplay, and whose OnlyShowIn names one of the
// desktops (when it has OnlyShowIn) and whose NotShowIn names none of them.
// TryExec is the caller's to test, as it asks the host.
bool ShownIn(const DesktopEntry& entry, const std::vector<std::string>& currentDesktops);

// What the field codes of an Exec line stand for.
struct ExecContext {
  std::vector<std::string> files;  // files or URLs to open: %f and %u take the first
  std::string icon;                // the entry's Icon: %i becomes "--icon" and it
  std::string name;                // the entry's Name: %c
  std::string location;            // the .desktop file's own name: %k
};

// The argument list of an Exec line: split at unquoted blanks, double-quoted
// arguments unquoted (inside them "\" escapes '"', '`', '$' and '\'), the field
// codes expanded: %f %u to the first file (an argument that is only the code
// disappears when there is none), %F %U to one argument per file, %i to
// "--icon" and the icon (nothing without one), %c, %k, %% to "%"; the old codes
// %d %D %n %N %v %m are dropped. Codes inside quotes are left as they are. The
// file names become arguments as they are and are never read as shell text.
// Characters the format reserves for quoting ("'", "<", "|" ...) are taken as
// they are when they stand outside quotes, as no shell ever sees the line.
// Nothing, with a reason in error, for an unclosed quote, an unknown field
// code or an empty command.
std::optional<std::vector<std::string>> ExecArguments(const std::string& exec,
                                                      const ExecContext& context,
                                                      std::string& error);
