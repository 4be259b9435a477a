#include "OwnedFiles.h"

#include <cerrno>
#include <set>
#include <vector>

#include "Dialogs.h"
#include "Dos.h"
#include "FileListing.h"
#include "HostFile.h"
#include "ProcessState.h"
#include "Screen.h"

namespace {

// The files noted as unreadable, each said once; the notices not said yet.
struct FileState {
  std::set<std::string> unreadable;
  std::set<std::string> said;
  std::vector<FileNotice> pending;
};
FileState& State() {
  static FileState state;
  return state;
}
const StateReset fileStateReset([] { State() = FileState{}; });

// The key a file is known by: its host path when it has one.
std::string Key(const std::string& dosPath) {
  return HostPath(dosPath).value_or(dosPath);
}

// A file as a message names it: by its DOS path on the drive that maps it,
// else by its host path, cut at the front to fit a message box.
std::string Named(const std::string& dosPath) {
  const std::optional<std::string> host = HostPath(dosPath);
  if (!host) return dosPath;
  return CutLeft(ShownName(DirectoryText(*host)), 52);
}

void Say(const FileNotice& notice) {
  if (GraphicsOpen()) {
    MessageBox(notice.heading, notice.message, MessageKind::Error);
    return;
  }
  std::string text = notice.heading + ": ";
  for (const char c : notice.message) text += c == '\r' ? ' ' : c;
  PrintLine(text);
}

}  // namespace

namespace {

// Notes how a read of the file went (error 0: it was read); true when it was
// read.
bool NoteRead(const std::string& dosPath, int error, bool* unreadable) {
  const bool cannotRead = error != 0 && error != ENOENT && error != ENOTDIR;
  if (unreadable) *unreadable = cannotRead;
  if (!cannotRead) {
    // Read again (or gone): what the shell holds from now on is the file's.
    if (!State().unreadable.empty()) {
      State().unreadable.erase(Key(dosPath));
      State().said.erase(Key(dosPath));
    }
    return error == 0;
  }
  const std::string key = Key(dosPath);
  State().unreadable.insert(key);
  if (State().said.insert(key).second) {
    State().pending.push_back(UnreadableFileNotice(dosPath, error));
  }
  return false;
}

}  // namespace

std::optional<std::string> ReadOwnedFile(const std::string& dosPath, bool* unreadable) {
  int error = 0;
  std::optional<std::string> bytes = ReadFile(dosPath, &error);
  if (bytes) {
    error = 0;
  } else if (error == 0) {
    error = EIO;
  }
  if (!NoteRead(dosPath, error, unreadable)) return std::nullopt;
  return bytes;
}

bool ReadOwnedFileWith(const std::string& dosPath,
                       const std::function<bool(const InputFile&)>& read, bool* unreadable) {
  const InputFile file(dosPath);
  int error = file.IsOpen() ? 0 : file.Error();
  if (file.IsOpen()) {
    errno = 0;
    if (!read(file)) error = errno != 0 ? errno : EIO;
  }
  return NoteRead(dosPath, error, unreadable);
}

bool OwnedFileUnreadable(const std::string& dosPath) {
  return State().unreadable.count(Key(dosPath)) != 0;
}

bool SaveOwnedFile(const std::string& dosPath, const std::string& bytes) {
  if (OwnedFileUnreadable(dosPath)) {
    Say(RefusedSaveNotice(dosPath));
    return false;
  }
  int error = 0;
  if (ReplaceFile(dosPath, bytes, Flush::ToDisk, &error)) return true;
  Say(FailedSaveNotice(dosPath, error));
  return false;
}

void ShowFileNotices() {
  while (!State().pending.empty()) {
    const FileNotice notice = State().pending.front();
    State().pending.erase(State().pending.begin());
    Say(notice);
  }
}

FileNotice UnreadableFileNotice(const std::string& dosPath, int error) {
  return {"A file cannot be read",
          Named(dosPath) + "\rcannot be read: " + FileErrorText(error) +
              ".\rThe shell will not write over it, so\rthat nothing in it is lost. Make it\r"
              "readable, then start the shell again."};
}

FileNotice RefusedSaveNotice(const std::string& dosPath) {
  return {"Not saved",
          Named(dosPath) +
              "\rwas not saved: it could not be read,\rand saving would write over what "
              "it\rholds. Your change is kept until it\rcan be read again."};
}

FileNotice FailedSaveNotice(const std::string& dosPath, int error) {
  return {"Not saved", Named(dosPath) + "\rcould not be saved: " + FileErrorText(error) +
                           ".\rThe file is as it was; your change is\rkept until a save "
                           "succeeds."};
}
