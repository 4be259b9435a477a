/* Runs a program and reports what it used itself: "peak_of REPORT PROGRAM
   ARGS...". A child forked straight from a benchmark starts as a copy of the
   benchmark, and the kernel counts that copy's resident size in the child's
   peak, so a small program would seem as large as the benchmark. This wrapper
   is small: the program runs as its child, and the peak and processor time
   that waiting for it gives are the program's own (and its children's). They
   are written into REPORT as "peak_kb user_seconds system_seconds". SIGTERM
   and SIGINT are passed on to the program; the wrapper ends with the
   program's exit code, or 128 + the signal that ended it. */
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

static volatile pid_t child = -1;

static void PassOn(int signal) {
  if (child > 0) kill(child, signal);
}

int main(int argc, char** argv) {
  if (argc < 3) return 127;
  struct sigaction passOn = {0};
  passOn.sa_handler = PassOn;
  sigaction(SIGTERM, &passOn, NULL);
  sigaction(SIGINT, &passOn, NULL);
  child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage = {0};
  while (wait4(child, &status, 0, &usage) < 0) {
  }
  FILE* report = fopen(argv[1], "w");
  if (report) {
    fprintf(report, "%ld %.6f %.6f\n", usage.ru_maxrss,
            (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6,
            (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6);
    fclose(report);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
