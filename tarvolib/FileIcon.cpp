#include "FileIcon.h"

#include <string_view>
#include <utility>

#include "MimeTypes.h"

namespace {

// Types that an icon stands for, tried in order: a type is matched with its
// own name first, so that an office document (a kind of ZIP file) stays a
// document.
struct TypeIcon {
  std::string_view type;  // a whole type, or a prefix ending in "/" or "."
  const char* icon;
};
constexpr TypeIcon TypeIcons[] = {
    {"application/vnd.oasis.opendocument.", "DOCUMENT"},
    {"application/vnd.openxmlformats-officedocument.", "DOCUMENT"},
    {"application/epub+zip", "DOCUMENT"},
    {"application/pdf", "DOCUMENT"},
    {"image/", "PAINT"},
    {"audio/", "MUSIC"},
    {"application/x-executable", "PROGRAM"},
    {"application/x-pie-executable", "PROGRAM"},
    {"application/x-sharedlib", "PROGRAM"},
    {"application/x-shellscript", "PROGRAM"},
    {"application/x-ms-dos-executable", "PROGRAM"},
    {"application/x-desktop", "PROGRAM"},
    {"application/zip", "ARCHIVE"},
    {"application/x-tar", "ARCHIVE"},
    {"application/gzip", "ARCHIVE"},
    {"application/x-bzip", "ARCHIVE"},
    {"application/x-bzip2", "ARCHIVE"},
    {"application/x-xz", "ARCHIVE"},
    {"application/zstd", "ARCHIVE"},
    {"application/x-lzma", "ARCHIVE"},
    {"application/x-7z-compressed", "ARCHIVE"},
    {"application/vnd.rar", "ARCHIVE"},
    {"application/x-rar", "ARCHIVE"},
    {"application/x-archive", "ARCHIVE"},
    {"application/x-cpio", "ARCHIVE"},
    {"application/x-arj", "ARCHIVE"},
    {"application/x-lha", "ARCHIVE"},
    {"application/vnd.debian.binary-package", "ARCHIVE"},
    {"application/x-rpm", "ARCHIVE"},
    {"text/", "DOCUMENT"},
    {"text/plain", "DOCUMENT"},
};

const char* OwnIcon(const std::string& type) {
  for (const TypeIcon& entry : TypeIcons) {
    const bool prefix = entry.type.back() == '/' || entry.type.back() == '.';
    if (prefix ? type.rfind(entry.type, 0) == 0 : type == entry.type) return entry.icon;
  }
  return nullptr;
}

}  // namespace

std::string IconForType(FileKind kind, const std::string& mimeType) {
  switch (kind) {
    case FileKind::Directory:
      return "FOLDER";
    case FileKind::DosProgram:
      return "35disk";
    case FileKind::HostProgram:
      return "PROGRAM";
    default:
      break;
  }
  if (const char* icon = OwnIcon(mimeType)) return icon;
  // A type of its own (a kind of ZIP file, of gzip, of text) takes its
  // parent's icon.
  for (const TypeIcon& entry : TypeIcons) {
    const bool prefix = entry.type.back() == '/' || entry.type.back() == '.';
    if (!prefix && MimeIsA(mimeType, std::string(entry.type))) return entry.icon;
  }
  return "DOCUMENT";
}

std::string IconOfFile(const std::string& hostPath) {
  return IconForType(KindOfFile(hostPath), MimeTypeOf(hostPath));
}

std::string KindText(const std::string& icon) {
  static constexpr std::pair<std::string_view, const char*> Words[] = {
      {"FOLDER", "Folder"}, {"35disk", "DOS prog"}, {"PROGRAM", "Program"},
      {"PAINT", "Picture"}, {"MUSIC", "Sound"},     {"ARCHIVE", "Archive"},
  };
  for (const auto& [name, word] : Words) {
    if (icon == name) return word;
  }
  return "Document";
}
