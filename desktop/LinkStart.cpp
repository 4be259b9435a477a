#include "LinkStart.h"

#include <string>

#include "Launch.h"
#include "LinkFields.h"
#include "LinkOfFile.h"
#include "Screens.h"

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
  std::string program = FieldText(link.Program);
  std::string parameters = FieldText(link.Parameters);
  std::string path = FieldText(link.Path);
  int16_t pause = link.PauseAfter;
  SaveScreen("DESKTOP");
  if (const AccessoryEntry* accessory = NamedAccessory(path)) {
    PageBackdrop backdrop(page);
    RunAccessory(accessory->id, "", &backdrop);
    return;
  }
  LaunchProgram(program, parameters, path, pause);
}
