#include "DroppedLink.h"

#include <algorithm>

#include "Canvas.h"
#include "FileIcon.h"
#include "FileLink.h"
#include "LinkFields.h"
#include "MimeTypes.h"

static_assert(sizeof(LinkRecord::Program) == LinkTextChars &&
                  sizeof(LinkRecord::Path) == LinkTextChars &&
                  sizeof(LinkRecord::Parameters) == LinkTextChars,
              "the link fields hold what LinkFieldsForFile makes");

std::optional<LinkRecord> DroppedLink(const std::string& hostPath, int x, int y,
                                      std::string& error) {
  const std::optional<FileLinkFields> fields = LinkFieldsForFile(hostPath, error);
  if (!fields) return std::nullopt;
  return LinkForFields(*fields, hostPath, x, y);
}

LinkRecord LinkForFields(const FileLinkFields& fields, const std::string& hostPath, int x, int y) {
  const std::string image = IconForType(fields.kind, MimeTypeOf(hostPath));
  LinkRecord link{};
  SetField(link.Description, fields.caption);
  SetField(link.Program, fields.program);
  SetField(link.Path, fields.path);
  SetField(link.Parameters, "");
  SetField(link.Image, image);
  link.PauseAfter = 0;
  // The icon's centre on the drop point, the icon on the desktop: below the
  // rows where a press belongs to the menu bar, and within the screen.
  link.X = static_cast<int16_t>(std::clamp(x - 16, 0, ScreenWidth - 1 - 31));
  link.Y = static_cast<int16_t>(std::clamp(y - 16, 33, ScreenHeight - 1 - 31));
  return link;
}
