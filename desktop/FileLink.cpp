#include "FileLink.h"

#include "Dialogs.h"
#include "DroppedLink.h"
#include "LinkEditor.h"
#include "Links.h"

namespace {

// Where "Add link" puts a new link: the icon's top-left corner.
constexpr int NewLinkX = 25, NewLinkY = 53;

}  // namespace

bool AddLinkOfFile(const std::string& hostPath) {
  if (LinkTableFull()) {
    MessageBox("The desktop is full",
               "The desktop holds 32,767 links, the most\rit can hold. Remove a link "
               "before\radding another.",
               1);
    return false;
  }
  // DroppedLink takes the point the icon is centred on.
  LinkTable.push_back(DroppedLink(hostPath, NewLinkX + 16, NewLinkY + 16));
  int16_t result = 0;
  EditLink(LinkTable.size() - 1, result, -1);
  if (result == 0) {
    LinkTable.pop_back();
    return false;
  }
  LoadLinks();
  return true;
}
