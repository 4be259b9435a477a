// The host's clipboard for text: the desktop's clipboard in a window, a text
// held in the process in headless runs.
#pragma once

#include <string>

// The clipboard's text as UTF-8; "" when it holds no text.
std::string ClipboardText();
// Puts text on the clipboard, replacing what it held.
void SetClipboardText(const std::string& text);
