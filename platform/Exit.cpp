/*
 * Takes any requested screenshot, tells the backend, then leaves by exception.
 */
#include "Exit.h"

#include "Backend.h"
#include "Screen.h"

void ExitProcess(int code) {
  WriteRequestedShot();
  if (HasBackend()) CurrentBackend().Ending(code);
  throw ProcessExit{code};
}
