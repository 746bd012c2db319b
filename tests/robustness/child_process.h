#pragma once
// Runs a piece of a test in a child process, so that a kill, an rlimit, a
// mount namespace or a dropped user stays there. Windows has no fork: there a
// test runs one case of its own program again instead.
#ifdef _WIN32
#include <windows.h>

#include <string>
#else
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

#ifdef _WIN32
namespace velko::testing {

// The environment variable that hands RunThisProgram's argument to the case.
constexpr const char* kChildArgument = "VELKO_CHILD_ARGUMENT";

// The exit code of this test program run again, in the current folder, for
// the one case test (usually a DISABLED_ one) with kChildArgument set to
// argument; its output goes nowhere. -1 when it cannot be started.
inline int RunThisProgram(const std::string& test, int argument) {
  wchar_t exe[MAX_PATH];
  if (GetModuleFileNameW(nullptr, exe, MAX_PATH) == 0) return -1;
  std::wstring line = L"\"" + std::wstring(exe) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                      std::wstring(test.begin(), test.end());
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                           OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
  PROCESS_INFORMATION child{};
  SetEnvironmentVariableA(kChildArgument, std::to_string(argument).c_str());
  const bool started = CreateProcessW(exe, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child);
  SetEnvironmentVariableA(kChildArgument, nullptr);
  CloseHandle(nul);
  if (!started) return -1;
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return static_cast<int>(code);
}

}  // namespace velko::testing
#endif
