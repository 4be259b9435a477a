// The window backend, loaded when a window is first needed.
//
// The SDL window backend (SdlBackend.h) is built as a module of its own,
// tarvo-sdl.so, so that the shell program itself links neither SDL nor the
// libraries SDL brings (sound, codecs, window systems): a headless run or a
// start that fails early loads none of them. It is found as every module is
// (see Modules.h). It takes the platform's functions (canvas, mouse driver,
// key buffer, clock) from the program, which exports them.
#pragma once

#include <memory>
#include <string>

#include "Backend.h"

// The file name of the module.
extern const char* const WindowModuleName;

// The entry the module exports, in C linkage: creates the window backend, or
// returns null and describes why in *error.
using CreateWindowBackendEntry = Backend* (*)(std::string* error);
#define TARVO_WINDOW_ENTRY "TarvoCreateWindowBackend"

// Loads the module (once per process) and creates the window backend; on
// failure returns nothing and describes why (a missing module, a missing
// library of SDL's, no display).
std::unique_ptr<Backend> OpenWindowBackend(std::string& error);
