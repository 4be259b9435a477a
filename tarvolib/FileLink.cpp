/*
 * Turns a host path into the texts that name the file to the shell, testing the name first and its
 * folder after, so that a failure at the folder means the name has passed. LinkFieldsOffering
 * builds on that: it tries once, offers a drive when the folder was the obstacle, then derives the
 * fields afresh under the new mapping. Failures travel as message text, which it shows in an error
 * box.
 */
#include "FileLink.h"

#include <filesystem>

#include "Applications.h"
#include "CodePage.h"
#include "Dialogs.h"
#include "Dos.h"
#include "DriveOffer.h"
#include "Strings.h"

namespace fs = std::filesystem;

namespace {

bool HoldsLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// Whether the DOS path dos names the host directory dir.
bool LeadsTo(const std::string& dos, const fs::path& dir) {
  // The hand-off would replace the install token by the install directory.
  if (ToUpper(dos).find("%TARVO100%") != std::string::npos) return false;
  // equivalent compares the directories themselves, not their spelling, so a path through a
  // symbolic link passes. A text without a host path, or a directory that cannot be examined,
  // counts as not leading there.
  const std::optional<std::string> host = HostPath(dos);
  std::error_code error;
  return host && fs::equivalent(*host, dir, error) && !error;
}

}  // namespace

std::optional<FileLinkFields> LinkFieldsForFile(const std::string& hostPath, std::string& error,
                                                bool* folderOnly, FieldUse use) {
  if (folderOnly) *folderOnly = false;
  std::error_code ignored;
  // The path is tidied as text, so a symbolic link keeps its own name. "/a/b/../c/" becomes
  // "/a/c/", which has no file name; the next step then takes "/a/c", so that the folder itself is
  // linked.
  fs::path file = fs::absolute(hostPath, ignored).lexically_normal();
  if (!file.has_filename()) file = file.parent_path();
  const std::string name = file.filename().string();
  const fs::path dir = file.parent_path();
  if (HoldsLineBreak(file.string())) {
    error =
        "The name of this file or of a folder on\rits way holds a line break, which the\rshell "
        "cannot name. Rename it and try\ragain.";
    return std::nullopt;
  }

  // The shell's texts are code page 437: a name is linked only as exactly
  // the name it is, never with a character it lacks dropped or replaced.
  const std::optional<std::string> shellName = Cp437FromUtf8(name);
  if (!shellName) {
    error =
        "The name of this file holds a character\rthat the shell's character set (the\rPC's, "
        "code page 437) lacks, so the\rshell cannot name it. Rename it and try\ragain.";
    return std::nullopt;
  }

  if (name.find('\\') != std::string::npos) {
    error = BackslashNameText();
    return std::nullopt;
  }

  FileLinkFields fields;
  fields.kind = KindOfFile(file.string());
  // Opened at once, the fields are held by nothing but the hand-off.
  const size_t limit = use == FieldUse::Opening && fields.kind != FileKind::DosProgram
                           ? std::string::npos
                           : LinkTextChars;
  const bool bareName = name.find('.') == std::string::npos;
  const bool viaPath = fields.kind == FileKind::HostProgram || IsDesktopEntryName(name) ||
                       (bareName && fields.kind != FileKind::DosProgram);
  fields.program = ShellWord(viaPath ? "./" + *shellName : *shellName);
  // Measured after the prefix and the quoting: a document's name of 49 characters without a dot is
  // already 51 with "./", one more than a link holds.
  if (fields.program.size() > limit) {
    error = "The name of this file is too long for a\rlink, which holds " +
            std::to_string(LinkTextChars) +
            " characters for\rit. Rename the file, or link a shorter\rname that leads to it.";
    return std::nullopt;
  }

  // Set once a form leads back to the folder, even one too long, so that the message below can
  // tell a length problem from a folder with no usable form.
  bool named = false;
  std::optional<std::string> dos = DosPathOf(dir.string());
  const std::optional<std::string> hostForm = Cp437FromUtf8(dir.string());
  for (std::string candidate : {dos.value_or(""), hostForm.value_or("")}) {
    if (candidate.empty()) continue;
    // The separator is added before both tests and counts towards the limit: a folder text of 50
    // characters without it comes to 51 and does not fit a link.
    if (candidate.back() != '\\') candidate += '\\';
    if (!LeadsTo(candidate, dir)) continue;
    named = true;
    if (candidate.size() <= limit) {
      fields.path = candidate;
      break;
    }
  }
  if (fields.path.empty()) {
    error = named ? "The folder of this file is too long for\ra link, which holds " +
                        std::to_string(LinkTextChars) +
                        " characters for\rit. Map a folder on its way as a drive\rand try again."
            : !hostForm
                ? "The name of this file's folder holds a\rcharacter that the shell's character "
                  "set\r(code page 437) lacks. Map the folder\ras a drive and try again."
                : "The folder of this file cannot be written\ras a path of the shell. Map it "
                  "as a\rdrive and try again.";
    // Set at this one failure, after the name has passed its checks, since a drive cannot mend a
    // name.
    if (folderOnly) *folderOnly = true;
    return std::nullopt;
  }

  const std::string stem = Cp437FromUtf8(file.stem().string()).value_or("");
  fields.caption = stem.empty() ? *shellName : stem;
  return fields;
}

std::optional<FileLinkFields> LinkFieldsOffering(const std::string& hostPath, FieldUse use) {
  std::string error;
  bool folderOnly = false;
  if (std::optional<FileLinkFields> fields = LinkFieldsForFile(hostPath, error, &folderOnly, use)) {
    return fields;
  }
  if (!folderOnly) {
    ShowUnlinkableFile(error, use);
    return std::nullopt;
  }
  // Derives the fields again at each call, so the answer follows the drives mapped at that moment;
  // its message is dropped because this is a trial.
  const auto fits = [&] {
    std::string ignored;
    return LinkFieldsForFile(hostPath, ignored, nullptr, use).has_value();
  };
  switch (OfferDriveFor(hostPath, fits, error)) {
    case DriveOffer::Mapped:
      return LinkFieldsForFile(hostPath, error, nullptr, use);
    case DriveOffer::Declined:
      return std::nullopt;
    case DriveOffer::Impossible:
      break;
  }
  ShowUnlinkableFile(error, use);
  return std::nullopt;
}

std::string BackslashNameText() {
  return "The name of this file holds a \"\\\", which\rthe shell reads as a folder "
         "separator,\rso that it would name another file.\rRename it and try again.";
}

void ShowUnlinkableFile(const std::string& error, FieldUse use) {
  MessageBox(use == FieldUse::Link ? "This file cannot be linked" : "This file cannot be opened",
             error, MessageKind::Error);
}
