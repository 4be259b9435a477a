// The two standard modal dialogs.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The kinds of message box, numbered as the shell has always numbered them.
enum class MessageKind { Information = 1, Warning, Question, Error };
// A message box of a kind; a question has Yes and No. Lines of message are
// separated by carriage returns. True for Yes (and for every dismissal of the
// other kinds), false for No.
bool MessageBox(const std::string& heading, const std::string& message, MessageKind kind);
// Asks for one line of text pre-filled with defaultText; returns the confirmed
// text (which may be empty), or nothing when cancelled. icon "" shows none.
// With browse, a "Browse" button (hot key "b") left of OK runs it on the text
// shown; the text it gives replaces the text, nothing leaves it.
using BrowseForText = std::function<std::optional<std::string>(const std::string& text)>;
std::optional<std::string> InputBox(const std::string& heading, const std::string& message,
                                    const std::string& icon, const std::string& defaultText,
                                    const BrowseForText& browse = nullptr);
