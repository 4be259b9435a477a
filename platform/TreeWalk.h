// Walking the files below a host folder, bounded whatever the tree holds:
// links are followed, but each folder is entered once (known by its device
// and inode), so that a link back up (x -> .) never makes the walk endless; a
// folder that cannot be read is skipped and the rest is walked; only regular
// files are handed on, never FIFOs, devices or sockets; nothing is opened in
// a way that can wait (see HostFile.h).
#pragma once

#include <functional>
#include <string>

// Calls visit with the host path of each regular file below root and its path
// relative to root ("kde/viewer.desktop"), folder by folder, each folder's
// entries in the order the file system gives them.
void WalkFiles(
    const std::string& root,
    const std::function<void(const std::string& host, const std::string& relative)>& visit);
