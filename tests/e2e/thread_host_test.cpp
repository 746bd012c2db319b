// A plain C host (tools/velko_thread_host.c) that calls the library from a
// second thread, joins it, does the same from another thread, then calls
// from main and returns: the host exits 0, the files are those of a normal
// call, and under valgrind nothing is read or written after it was freed,
// between the calls or at exit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

using velko::testing::ReadBytes;
using velko::testing::TempFolder;

namespace {

bool HasValgrind() { return std::system("valgrind --version >/dev/null 2>&1") == 0; }

// An Xvfb of the test's own on a display number the server picks itself.
class XServer {
 public:
  XServer() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int number[2];
    if (pipe(number) != 0) return;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      close(number[0]);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(number[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(number[1]);
    std::string text;
    pollfd ready{number[0], POLLIN, 0};
    char c = 0;
    while (pid_ > 0 && poll(&ready, 1, 10000) > 0 && read(number[0], &c, 1) == 1 && c != '\n') text += c;
    close(number[0]);
    if (c == '\n' && !text.empty()) display_ = ":" + text;
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& display() const { return display_; }  // empty: no server

 private:
  pid_t pid_ = 0;
  std::string display_;
};

struct Outcome {
  int status = 0;  // as waitpid gives it
  std::string stderrText;
  std::string valgrindLog;
};

// Runs the host in a fresh folder with only the given display variables.
Outcome RunHost(const fs::path& work, const std::vector<std::pair<std::string, std::string>>& environment,
                bool underValgrind) {
  const fs::path runtime = work.parent_path() / "runtime", errors = work.parent_path() / "stderr.txt",
                 valgrindLog = work.parent_path() / "valgrind.txt";
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "XAUTHORITY", "QT_QPA_PLATFORM_PLUGIN_PATH"})
      unsetenv(name);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("VELKO_AUTOCLOSE", "300", 1);  // each dialog closes itself with Esc
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0 || chdir(work.c_str()) != 0) _exit(90);
    alarm(240);  // a hang ends the host with a signal, which fails the test
    const std::string log = "--log-file=" + valgrindLog.string();
    std::vector<const char*> args;
    if (underValgrind) args = {"valgrind", "-q", "--num-callers=30", log.c_str()};
    args.push_back(VELKO_THREAD_HOST);
    for (const char* arg : {VELKO_LIBRARY, "p.ini", "u.ini", "d.ini"}) args.push_back(arg);
    args.push_back(nullptr);
    execvp(args[0], const_cast<char* const*>(args.data()));
    _exit(127);
  }
  Outcome out;
  if (child < 0 || waitpid(child, &out.status, 0) != child) {
    ADD_FAILURE() << "no child process";
    return out;
  }
  out.stderrText = ReadBytes(errors);
  out.valgrindLog = ReadBytes(valgrindLog);
  return out;
}

struct HostCase {
  const char* name;
  bool onX;  // else offscreen
  bool underValgrind;
};

void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class ThreadedHost : public ::testing::TestWithParam<HostCase> {
 protected:
  static void SetUpTestSuite() { server_ = new XServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static inline XServer* server_ = nullptr;
};

TEST_P(ThreadedHost, ExitsZeroWithTheFilesOfANormalCall) {
  const HostCase& c = GetParam();
  if (c.underValgrind) {
#ifdef VELKO_SANITIZED
    GTEST_SKIP() << "valgrind does not run sanitized programs";
#endif
    if (!HasValgrind()) GTEST_SKIP() << "no valgrind";
  }
  if (c.onX && server_->display().empty()) GTEST_SKIP() << "no Xvfb to start";
  const std::vector<std::pair<std::string, std::string>> environment =
      c.onX ? std::vector<std::pair<std::string, std::string>>{{"DISPLAY", server_->display()}}
            : std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", "offscreen"}};
  TempFolder folder;
  const fs::path work = fs::path(folder.path()) / "work";
  fs::create_directory(work);
  const Outcome out = RunHost(work, environment, c.underValgrind);

  ASSERT_FALSE(WIFSIGNALED(out.status)) << "the host was ended by signal " << WTERMSIG(out.status)
                                        << "; standard error:\n"
                                        << out.stderrText;
  ASSERT_TRUE(WIFEXITED(out.status));
  EXPECT_EQ(WEXITSTATUS(out.status), 0) << out.stderrText;
  EXPECT_EQ(out.stderrText, "");
  for (const char* error : {"Invalid read", "Invalid write", "Invalid free", "Mismatched free"})
    EXPECT_EQ(out.valgrindLog.find(error), std::string::npos) << out.valgrindLog;
  // The first call, closed with Esc with no file present, wrote the
  // defaults; the other two left them as they were.
  const std::pair<const char*, const char*> files[] = {{"p.ini", "prop.ini"}, {"u.ini", "unused.ini"},
                                                       {"d.ini", "dir.ini"}};
  for (const auto& [written, fixture] : files)
    EXPECT_EQ(ReadBytes(work / written), ReadBytes(fs::path(VELKO_FIXTURES) / "defaults" / fixture)) << written;
}

INSTANTIATE_TEST_SUITE_P(Hosts, ThreadedHost,
                         ::testing::Values(HostCase{"Offscreen", false, false}, HostCase{"Xcb", true, false},
                                           HostCase{"OffscreenUnderValgrind", false, true},
                                           HostCase{"XcbUnderValgrind", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
