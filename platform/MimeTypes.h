// MIME types of host files through the shared MIME database of the Linux
// desktop (the freedesktop.org shared-mime-info files in mime/ below each XDG
// data directory: globs2, magic, subclasses, aliases), read directly, so that
// the shell needs no library at run time for it and works the same headless.
//
// A file's type comes from its name (the glob of the highest weight, the
// longest of those, case-insensitive unless the glob says otherwise), else
// from its first bytes (the magic rule of the highest priority that matches),
// else "text/plain" for bytes that read as text (no NUL, well-formed UTF-8)
// and "application/octet-stream" for the rest. Without a database only that
// last test is made.
#pragma once

#include <string>

// The MIME type for a file's name and its first bytes.
std::string MimeTypeFrom(const std::string& name, const std::string& head);
// The MIME type of the regular host file at hostPath (its first bytes read
// with a non-blocking open, so a FIFO or a device is never waited on);
// "inode/directory" for a folder, "" for anything else or nothing.
std::string MimeTypeOf(const std::string& hostPath);
// Whether type is base or, through the database's subclasses (text/* of
// text/plain, everything of application/octet-stream), a kind of it. Aliases
// count as the type they stand for.
bool MimeIsA(const std::string& type, const std::string& base);
