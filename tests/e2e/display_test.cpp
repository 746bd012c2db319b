// A host on a display the dialog cannot use: the call returns with one line
// on standard error and the host goes on (it is not aborted by Qt). Each
// case runs in a child process that loads the library as a host does.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "velkocustm/velkocustm.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kRefusal = "VelkoCustmLib: the customisation dialog cannot be shown: ";

using Environment = std::vector<std::pair<std::string, std::string>>;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Outcome {
  int status = 0;  // as waitpid gives it
  std::string stderrText;
  bool shown = false;  // the dialog ran: it wrote the missing files
};

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/velko_display_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Calls CustomizeVelkoDisp in a child with only the given display variables
// (an empty value unsets one), then lets the child end as a host would.
Outcome RunHost(const Environment& environment) {
  TempFolder folder;
  const fs::path work = folder.path() / "work", runtime = folder.path() / "runtime";
  fs::create_directory(work);
  fs::create_directory(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const fs::path errors = folder.path() / "stderr.txt";

  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "XAUTHORITY", "QT_QPA_PLATFORM_PLUGIN_PATH"})
      unsetenv(name);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("VELKO_AUTOCLOSE", "300", 1);  // a dialog that does show closes by itself
    for (const auto& [name, value] : environment) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
    const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, STDERR_FILENO) < 0 || chdir(work.c_str()) != 0) _exit(90);
    alarm(60);  // a hang ends the child with a signal, which fails the test
    void* library = dlopen(VELKO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) _exit(91);
    auto customize = reinterpret_cast<VelkoCustomizeVelkoDispFn>(dlsym(library, "CustomizeVelkoDisp"));
    if (!customize) _exit(92);
    customize(0, "p.ini", "u.ini", "d.ini");
    std::exit(0);
  }
  Outcome out;
  if (child < 0 || waitpid(child, &out.status, 0) != child) {
    ADD_FAILURE() << "no child process";
    return out;
  }
  out.stderrText = Slurp(errors);
  out.shown = fs::exists(work / "p.ini");
  return out;
}

void ExpectRefusedAndAlive(const Outcome& out, const std::string& says) {
  ASSERT_FALSE(WIFSIGNALED(out.status)) << "the host was ended by signal " << WTERMSIG(out.status)
                                        << "; standard error:\n"
                                        << out.stderrText;
  ASSERT_TRUE(WIFEXITED(out.status));
  EXPECT_EQ(WEXITSTATUS(out.status), 0);
  EXPECT_FALSE(out.shown);
  EXPECT_EQ(CountOf(out.stderrText, kRefusal), 1) << out.stderrText;
  EXPECT_NE(out.stderrText.find(says), std::string::npos) << out.stderrText;
}

struct DisplayCase {
  const char* name;
  Environment environment;
  const char* says;  // part of the line on standard error
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class UnusableDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(UnusableDisplay, CallReturnsWithOneLineOnStandardError) {
  ExpectRefusedAndAlive(RunHost(GetParam().environment), GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, UnusableDisplay,
    ::testing::Values(
        DisplayCase{"NoDisplayAtAll", {}, "DISPLAY is not set"},
        // Display numbers far above any server of this machine.
        DisplayCase{"NoServerOnTheDisplay", {{"DISPLAY", ":5917"}}, "\":5917\""},
        DisplayCase{"UnreachableTcpDisplay", {{"DISPLAY", "127.0.0.1:5917"}}, "\"127.0.0.1:5917\""},
        DisplayCase{"GarbageDisplay", {{"DISPLAY", "no display here"}}, "is not a display name"},
        DisplayCase{"StaleWaylandDisplay", {{"WAYLAND_DISPLAY", "velko-stale-wayland"}}, "xcb: "},
        DisplayCase{"StaleWaylandDisplayInAWaylandSession",
                    {{"WAYLAND_DISPLAY", "velko-stale-wayland"}, {"XDG_SESSION_TYPE", "wayland"}},
                    "wayland: "},
        DisplayCase{"XcbWithoutDisplay", {{"QT_QPA_PLATFORM", "xcb"}}, "xcb: DISPLAY is not set"},
        DisplayCase{"UnknownPlatform", {{"QT_QPA_PLATFORM", "velko-no-such-platform"}}, "\"velko-no-such-platform\""},
        DisplayCase{"EveryListedPlatformUnusable",
                    {{"QT_QPA_PLATFORM", "velko-none;xcb"}},
                    "velko-none: no Qt platform plugin \"velko-none\" is installed; xcb: DISPLAY is not set"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's warnings stay out of the host's output: an offscreen call without a
// runtime folder, which Qt warns about, writes nothing to standard error.
TEST(UsableDisplay, OffscreenCallShowsTheDialogAndWritesNothingToStandardError) {
  const Outcome out = RunHost({{"QT_QPA_PLATFORM", "offscreen"}, {"XDG_RUNTIME_DIR", ""}});
  ASSERT_TRUE(WIFEXITED(out.status)) << out.stderrText;
  EXPECT_EQ(WEXITSTATUS(out.status), 0);
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(out.stderrText, "");
}

TEST(UsableDisplay, AListFallsBackToTheFirstPlatformThatStarts) {
  const Outcome out = RunHost({{"QT_QPA_PLATFORM", "velko-none;xcb;offscreen"}});
  ASSERT_TRUE(WIFEXITED(out.status)) << out.stderrText;
  EXPECT_EQ(WEXITSTATUS(out.status), 0);
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(CountOf(out.stderrText, kRefusal), 0) << out.stderrText;
}

// An X server of our own that admits only clients with its cookie, as a
// session's server does for a host started by another user (sudo).
class GuardedXServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    folder_ = new TempFolder;
    cookieFile_ = (folder_->path() / "cookies").string();
    // Test processes run side by side: each starts where its pid points and
    // keeps a display only when its own server is the one that came up.
    const int start = 5700 + static_cast<int>(getpid() % 1000);
    for (int n = start; n < start + 20 && server_ <= 0; ++n) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      display_ = ":" + std::to_string(n);
      StartServer();
    }
  }
  static void StartServer() {
    WriteCookie(cookieFile_, display_.substr(1));
    std::fflush(nullptr);
    server_ = fork();
    if (server_ == 0) {
      const int null = open("/dev/null", O_RDWR);
      const int log = open(Log().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(null, STDOUT_FILENO);
      dup2(log >= 0 ? log : null, STDERR_FILENO);
      // The audit lines note each client that connects and leaves.
      execl("/usr/bin/Xvfb", "Xvfb", display_.c_str(), "-auth", cookieFile_.c_str(), "-nolisten", "tcp", "-audit",
            "4", static_cast<char*>(nullptr));
      _exit(127);
    }
    const fs::path socket = "/tmp/.X11-unix/X" + display_.substr(1);
    bool alive = true;
    for (int i = 0; i < 200 && alive && !fs::exists(socket); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      alive = waitpid(server_, nullptr, WNOHANG) == 0;
    }
    // give the server a moment to fail on a display another one took
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    alive = alive && waitpid(server_, nullptr, WNOHANG) == 0;
    if (!alive) {
      server_ = 0;
    } else if (!fs::exists(socket)) {
      StopServer();
    }
  }
  static std::string Log() { return (folder_->path() / "server.log").string(); }

  static void TearDownTestSuite() {
    StopServer();
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (server_ <= 0) GTEST_SKIP() << "no Xvfb to start";
  }

  static void StopServer() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    server_ = 0;
  }

  // One MIT-MAGIC-COOKIE-1 entry for any address of the display, in the
  // Xauthority file format.
  static void WriteCookie(const std::string& path, const std::string& number) {
    std::mt19937 random(std::random_device{}());
    std::string cookie(16, '\0');
    for (char& c : cookie) c = static_cast<char>(random());
    std::string entry;
    auto field = [&](const std::string& bytes) {
      entry += static_cast<char>(bytes.size() >> 8);
      entry += static_cast<char>(bytes.size() & 0xFF);
      entry += bytes;
    };
    entry += "\xFF\xFF";  // FamilyWild
    field("");
    field(number);
    field("MIT-MAGIC-COOKIE-1");
    field(cookie);
    std::ofstream(path, std::ios::binary) << entry;
  }

  static inline TempFolder* folder_ = nullptr;
  static inline std::string display_, cookieFile_;
  static inline pid_t server_ = 0;
};

TEST_F(GuardedXServer, WithoutTheCookieTheCallReturnsWithOneLine) {
  ExpectRefusedAndAlive(RunHost({{"DISPLAY", display_}, {"XAUTHORITY", "/nonexistent/velko-xauthority"}}),
                        "\"" + display_ + "\"");
}

TEST_F(GuardedXServer, WithTheCookieTheDialogShows) {
  const Outcome out = RunHost({{"DISPLAY", display_}, {"XAUTHORITY", cookieFile_}});
  ASSERT_TRUE(WIFEXITED(out.status)) << out.stderrText;
  EXPECT_EQ(WEXITSTATUS(out.status), 0);
  EXPECT_TRUE(out.shown);
  EXPECT_EQ(CountOf(out.stderrText, kRefusal), 0) << out.stderrText;
}

// How many connections the first process to connect from `from` on holds
// after each of its connections and departures, from the server's audit
// lines: "client 1 connected from local host ( uid=0 gid=0 pid=42 )",
// "client 1 disconnected", and "last message repeated 2 times" for a line
// said again. Other processes (dbus-launch) may come and stay.
std::vector<int> ConnectionsOfTheFirstProcess(const std::string& log, std::size_t from) {
  std::vector<int> counts;
  std::map<int, long> pidOfClient;
  std::set<int> held;
  long process = -1;
  std::string previous;
  std::size_t at = from;
  auto apply = [&](const std::string& line) {
    const std::size_t c = line.find("client ");
    if (c == std::string::npos) return;
    const int client = std::atoi(line.c_str() + c + 7);
    const std::size_t p = line.find(" pid=");
    if (line.find(" connected from ") != std::string::npos && p != std::string::npos) {
      const long pid = std::atol(line.c_str() + p + 5);
      pidOfClient[client] = pid;
      if (process < 0) process = pid;
      if (pid != process) return;
      held.insert(client);
    } else if (line.find(" disconnected") != std::string::npos && held.count(client)) {
      held.erase(client);
    } else {
      return;
    }
    counts.push_back(static_cast<int>(held.size()));
  };
  while (at < log.size()) {
    std::size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(at, end - at);
    at = end + 1;
    if (const std::size_t r = line.find("last message repeated "); r != std::string::npos) {
      for (int i = std::atoi(line.c_str() + r + 22); i > 0; --i) apply(previous);
      continue;
    }
    if (line.rfind("AUDIT:", 0) != 0) continue;
    apply(line);
    previous = line;
  }
  return counts;
}

// An X server that no other client uses resets when its last client leaves,
// and a client that connects meanwhile waits until the reset is over (tens
// of milliseconds on Xvfb): the call keeps a connection of its own from its
// display check until Qt has made one.
TEST_F(GuardedXServer, TheServerIsNeverLeftWithoutAClientWhileTheCallStarts) {
  const std::size_t before = Slurp(Log()).size();
  const Outcome out = RunHost({{"DISPLAY", display_}, {"XAUTHORITY", cookieFile_}});
  ASSERT_TRUE(WIFEXITED(out.status)) << out.stderrText;
  ASSERT_TRUE(out.shown);
  const std::string log = Slurp(Log());
  const std::vector<int> held = ConnectionsOfTheFirstProcess(log, before);
  ASSERT_GE(held.size(), 4u) << "the check and Qt each connect and leave:\n" << log.substr(before);
  EXPECT_EQ(held.back(), 0);
  for (std::size_t i = 0; i + 1 < held.size(); ++i)
    EXPECT_GT(held[i], 0) << "the host held no connection after its event " << i + 1 << " of:\n"
                          << log.substr(before);
}

}  // namespace
