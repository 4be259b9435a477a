#include "LinkOfFile.h"

#include "DesktopRules.h"
#include "Dialogs.h"
#include "DroppedLink.h"
#include "FileLink.h"
#include "LinkEditor.h"
#include "LinkPage.h"
#include "LinkRoom.h"

bool AddLinkOfFile(LinkPage& page, const std::string& hostPath) {
  if (page.Full()) {
    MessageBox("The desktop is full",
               "The desktop holds 32,767 links, the most\rit can hold. Remove a link "
               "before\radding another.",
               MessageKind::Information);
    return false;
  }
  const std::optional<FileLinkFields> fields = LinkFieldsOffering(hostPath);
  if (!fields) return false;
  // The first free place of the link area for it, else where "Add link" puts
  // one; LinkForFields takes the point the icon is centred on.
  const LinkRecord link =
      LinkForFields(*fields, hostPath, NewLinkPlace.x + 16, NewLinkPlace.y + 16);
  const LinkPlace place = RoomForLink(page.links, link).value_or(NewLinkPlace);
  page.links.push_back(LinkForFields(*fields, hostPath, place.x + 16, place.y + 16));
  if (!EditLink(page, page.links.size() - 1, LinkEditorMode::Add)) {
    page.links.pop_back();
    return false;
  }
  page.Load();
  return true;
}
