/*
 * Copies a link's fields into a request, then hands control to the built-in accessory its path
 * names or else to the launcher, with the page as backdrop either way.
 */
#include "LinkStart.h"

#include <string>

#include "Launch.h"
#include "LinkFields.h"
#include "LinkOfFile.h"
#include "Screens.h"
#include "WindowMarks.h"

void PageBackdrop::DrawLinks() {
  page_.Draw();
}

bool PageBackdrop::MakeLink(const std::string& hostPath) {
  return AddLinkOfFile(page_, hostPath);
}

bool& PageBackdrop::LookChanged() {
  return page_.lookChanged;
}

void StartLink(LinkPage& page, const LinkRecord& link) {
  // Copies: an accessory may change the page's links.
  LaunchRequest request;
  request.program = FieldText(link.Program);
  request.parameters = FieldText(link.Parameters);
  request.path = FieldText(link.Path);
  request.pause = link.PauseAfter == -1;
  request.ownWindow = RunsInOwnWindow(link);
  SaveScreen("DESKTOP");
  PageBackdrop backdrop(page);
  // The path alone decides, not the program; an accessory gets none of the link's program,
  // parameters or pause flag.
  if (const AccessoryEntry* accessory = NamedAccessory(request.path)) {
    RunAccessory(accessory->id, "", &backdrop);
    return;
  }
  request.backdrop = &backdrop;
  LaunchProgram(request);
}
