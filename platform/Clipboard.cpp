/*
 * Passes clipboard text in both directions to the current backend and keeps no copy of its own.
 */
#include "Clipboard.h"

#include "Backend.h"

std::string ClipboardText() {
  return CurrentBackend().ClipboardText();
}

void SetClipboardText(const std::string& text) {
  CurrentBackend().SetClipboardText(text);
}
