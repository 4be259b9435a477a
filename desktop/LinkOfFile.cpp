#include "LinkOfFile.h"

#include "DesktopRules.h"
#include "Dialogs.h"
#include "DroppedLink.h"
#include "FileLink.h"
#include "LinkEditor.h"
#include "LinkPage.h"

bool AddLinkOfFile(LinkPage& page, const std::string& hostPath) {
  if (page.Full()) {
    MessageBox("The desktop is full",
               "The desktop holds 32,767 links, the most\rit can hold. Remove a link "
               "before\radding another.",
               MessageKind::Information);
    return false;
  }
  // The first free place of the link area, else where "Add link" puts one;
  // DroppedLink takes the point the icon is centred on.
  const LinkPlace place = FreeLinkPlace(page.links).value_or(NewLinkPlace);
  const std::optional<FileLinkFields> fields = LinkFieldsOffering(hostPath);
  if (!fields) return false;
  page.links.push_back(LinkForFields(*fields, hostPath, place.x + 16, place.y + 16));
  if (!EditLink(page, page.links.size() - 1, LinkEditorMode::Add)) {
    page.links.pop_back();
    return false;
  }
  page.Load();
  return true;
}
