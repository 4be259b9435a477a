// One shell per data tree. A tree is held through an advisory lock (flock) on
// its install directory itself: no file is made for it, and the kernel lets go
// of it when the holder ends, however it ends, so that a killed shell never
// blocks the next start. The outer loop takes the lock for a whole shell run
// and hands it to each shell it starts (the descriptor, named by
// TreeLockVariable); a shell started on its own takes the lock itself.
#pragma once

#include <string>

// The environment variable that names the descriptor of a lock handed down
// to a child.
inline constexpr const char* TreeLockVariable = "TARVO_TREE_LOCK";

// Takes, without waiting, the lock of the host directory dir and keeps it
// until this process ends (a process holds one tree: a lock of another
// directory is let go). True when this process holds it now, also when its
// parent handed it down; false when another process holds it, and holder then
// says which ("process 1234 (tarvo)"). A directory that cannot be opened is
// not locked and counts as held: the start's own checks report it.
bool LockTree(const std::string& dir, std::string& holder);

// The descriptor of the lock this process holds, for a child that is to share
// it (ProcessOptions::inheritFd); -1 when it holds none.
int TreeLockDescriptor();
