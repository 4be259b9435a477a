/*
 * Routes link requests through one process-wide function pointer; installing again replaces it,
 * and a state reset clears it.
 */
#include "LinkMaker.h"

#include "ProcessState.h"

namespace {

LinkMaker installedMaker = nullptr;
const StateReset makerReset([] { installedMaker = nullptr; });

}  // namespace

void InstallLinkMaker(LinkMaker maker) {
  installedMaker = maker;
}

bool MakeDesktopLink(const std::string& hostPath) {
  return installedMaker != nullptr && installedMaker(hostPath);
}
