#pragma once
// Runs a piece of a test in a child process, so that a kill, an rlimit, a
// mount namespace or a dropped user stays there. POSIX only: Windows has no
// fork.
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace velko::testing {

// The exit code of body run in a child; 100 + the signal when it was killed,
// 99 when it threw.
inline int InChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    try {
      _exit(body());
    } catch (...) {
      _exit(99);
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Becomes the user nobody when running as root; false when that fails.
inline bool BecomeNobody() {
  if (geteuid() != 0) return true;
  return setgid(65534) == 0 && setuid(65534) == 0;
}

}  // namespace velko::testing
#endif
