// The two standard modal dialogs.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// A message box of kind 1 Information, 2 Warning, 3 Question (Yes/No), 4 Error.
// Lines of message are separated by carriage returns. Returns -1 for Yes (and
// for every dismissal of the other kinds), 0 for No.
int16_t MessageBox(const std::string& heading, const std::string& message, int16_t kind);
// Asks for one line of text pre-filled with defaultText; returns the confirmed
// text, or "" when cancelled. icon "" shows none.
// With browse, a "Browse" button (hot key "b") left of OK runs it on the text
// shown; the text it gives replaces the text, nothing leaves it.
using BrowseForText = std::function<std::optional<std::string>(const std::string& text)>;
std::string InputBox(const std::string& heading, const std::string& message,
                     const std::string& icon, const std::string& defaultText,
                     const BrowseForText& browse = nullptr);
