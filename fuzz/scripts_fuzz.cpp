// Input scripts: parsed, and when well-formed played through the headless
// devices for a few hundred queries (shots and drops left out, since they name
// host files). A script ends only with exit code 3.
#include <algorithm>
#include <memory>

#include "Backend.h"
#include "Exit.h"
#include "FuzzTree.h"
#include "Headless.h"
#include "Input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MakeFuzzTree();
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ParseScript(InputText(data, size), events, error)) {
    Require(!error.empty(), "a malformed script is described");
    return 0;
  }
  events.erase(std::remove_if(events.begin(), events.end(),
                              [](const ScriptEvent& e) {
                                return e.kind == ScriptEvent::Kind::Shot ||
                                       e.kind == ScriptEvent::Kind::Drop;
                              }),
               events.end());
  auto backend = std::make_unique<HeadlessBackend>();
  backend->SetEvents(events);
  InstallBackend(std::move(backend));
  try {
    for (int i = 0; i < 300; ++i) {
      PollKey();
      ReadMouse();
    }
  } catch (const ProcessExit& exit) {
    Require(exit.code == 3, "a script ends with exit code 3");
  }
  return 0;
}
