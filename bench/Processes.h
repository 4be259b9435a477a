// Programs the benchmarks start from outside: quietly, with extra environment
// variables, and under an X server of the benchmark's own.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

using Environment = std::map<std::string, std::string>;

// Starts a program (argv[0] a path, or a name looked up on the PATH) with its
// standard streams on /dev/null and extra environment variables.
pid_t SpawnQuietly(const std::vector<std::string>& argv, const Environment& env);

// An Xvfb of this process's own on a display it picks itself, with one screen
// of the given size ("800x600x24"); display stays empty when Xvfb is not
// installed or did not start. Ended with the object.
struct XServer {
  explicit XServer(const std::string& screen);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  pid_t pid = -1;
  std::string display;
};
