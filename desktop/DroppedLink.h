// The link a file dropped on the desktop suggests, for the "Add desktop link"
// editor to show.
#pragma once

#include <optional>
#include <string>

#include "FileLink.h"
#include "Links.h"

// The link for the file or folder at hostPath dropped at (x, y): its icon
// centred on that point as far as the desktop below the menu bar allows; the
// program, path and caption of LinkFieldsForFile (the caption cut to its
// field); the icon chosen by the file's kind and MIME type (IconForType). No
// pause.
// Nothing, with the reason in error, when no link can hold the file.
std::optional<LinkRecord> DroppedLink(const std::string& hostPath, int x, int y,
                                      std::string& error);
// The same link made from fields that LinkFieldsForFile (or
// LinkFieldsOffering) gave for the file at hostPath.
LinkRecord LinkForFields(const FileLinkFields& fields, const std::string& hostPath, int x, int y);
