#include "Processes.h"

#include <signal.h>
#include <unistd.h>

#include "Process.h"

pid_t SpawnQuietly(const std::vector<std::string>& argv, const Environment& env) {
  ProcessOptions options;
  options.env = env;
  options.input = options.output = options.errors = "/dev/null";
  options.searchPath = true;
  return StartProcess(argv, options);
}

XServer::XServer(const std::string& screen) {
  // Xvfb writes the number of the display it took into the pipe once it
  // accepts clients. Where it is not installed the child ends at once, its end
  // of the pipe closes and no number arrives. With -noreset the server stays
  // as it is when its last client leaves, instead of resetting and refusing
  // the clients that come meanwhile (a shell restarted after a hand-off).
  int fds[2];
  if (pipe(fds) != 0) return;
  ProcessOptions options;
  options.output = options.errors = "/dev/null";
  options.searchPath = true;
  pid = StartProcess({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                      "-nolisten", "tcp", "-noreset"},
                     options);
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) display = ":" + number;
}

XServer::~XServer() {
  if (pid > 0) {
    SignalProcess(pid, SIGTERM);
    WaitProcess(pid);
  }
}
