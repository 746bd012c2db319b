// Runs the empty dialog (bare, and with text in the dialog's six fonts) and
// the library's host in turns, as whole processes, and prints the medians of
// their phases and each one's time against the empty dialog's.
//
//   window_bench [--runs N] EMPTY_DIALOG WINDOW_HOST LIBRARY [LIBRARY...]
//
// Further libraries (another build, to compare) get a row each.
//
// The host runs in a scratch folder whose three INI files its first
// (untimed) run creates, so the timed runs read the files and write none.
//
// On an X display the runner stays connected to the server while the
// programs run, as a desktop's window manager does: an X server that no client
// uses resets itself when its last client leaves, and the next program's
// connection would wait for that.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Split = std::map<std::string, double>;

const std::vector<std::string> kPhases = {"start", "qt", "widgets", "formshow", "paint", "close", "exit"};

// One run: the wall time from spawn to exit and the phases the program printed.
bool RunOnce(const std::vector<std::string>& argv, Split& split) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  const Clock::time_point spawned = Clock::now();
  const std::string stamp = std::to_string(
      std::chrono::duration_cast<std::chrono::nanoseconds>(spawned.time_since_epoch()).count());
  setenv("VELKO_BENCH_SPAWN_NS", stamp.c_str(), 1);
  pid_t pid = 0;
  const int spawnError = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  if (spawnError != 0 || waitpid(pid, &status, 0) != pid) return false;
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - spawned).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;

  const std::size_t at = text.find("split ");
  if (at == std::string::npos) return false;
  std::istringstream fields(text.substr(at + 6));
  split.clear();
  for (std::string field; fields >> field;) {
    const std::size_t eq = field.find('=');
    if (eq != std::string::npos) split[field.substr(0, eq)] = std::atof(field.c_str() + eq + 1);
  }
  split["total"] = total;
  split["exit"] = total - split["end"];
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Program {
  std::string label;
  std::vector<std::string> argv;
  std::map<std::string, std::vector<double>> runs;
};

void PrintRow(const Program& p) {
  std::printf("| %-22s | %7.1f |", p.label.c_str(), Median(p.runs.at("total")));
  for (const std::string& phase : kPhases) std::printf(" %8.1f |", Median(p.runs.at(phase)));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      paths.push_back(argv[i]);
    }
  }
  if (paths.size() < 3) {
    std::fprintf(stderr, "usage: window_bench [--runs N] EMPTY_DIALOG WINDOW_HOST LIBRARY [LIBRARY...]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  for (std::string& p : paths) p = fs::absolute(p).string();
  char scratch[] = "/tmp/velko_window_bench_XXXXXX";
  if (!mkdtemp(scratch)) return 1;
  fs::current_path(scratch);

  std::vector<Program> programs{{"empty QDialog", {paths[0]}, {}}, {"QDialog, six fonts", {paths[0], "--texts"}, {}}};
  for (std::size_t i = 2; i < paths.size(); ++i)
    programs.push_back({i == 2 ? "CustomizeVelkoDisp" : fs::path(paths[i]).filename().string(), {paths[1], paths[i]}, {}});
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const bool onX = (!platform || !*platform || std::strcmp(platform, "xcb") == 0) && display && *display;
  xcb_connection_t* server = onX ? xcb_connect(nullptr, nullptr) : nullptr;

  Split split;
  // Untimed: the host's first run creates the files, every run warms the caches.
  bool ok = true;
  for (const Program& p : programs) ok = ok && RunOnce(p.argv, split);
  for (const char* name : {"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"}) ok = ok && fs::exists(name);
  for (int i = 0; ok && i < runs; ++i) {
    // In turns, each run in another order, so that other load on the machine falls on all.
    for (std::size_t k = 0; ok && k < programs.size(); ++k) {
      Program& p = programs[(k + static_cast<std::size_t>(i)) % programs.size()];
      ok = RunOnce(p.argv, split);
      for (const auto& [name, ms] : split) p.runs[name].push_back(ms);
    }
  }
  fs::current_path("/");
  fs::remove_all(scratch);
  if (server) xcb_disconnect(server);
  if (!ok) {
    std::fprintf(stderr, "window_bench: a run failed\n");
    return 1;
  }

  const std::string where = platform && *platform ? platform
                            : display && *display ? std::string("xcb on X display ") + display
                                                  : "Qt's default";
  std::printf("platform %s, medians of %d runs in ms (whole processes in turns)\n\n", where.c_str(), runs);
  std::printf("| %-22s | %7s |", "program", "total");
  for (const std::string& phase : kPhases) std::printf(" %8s |", phase.c_str());
  std::printf("\n|%s|%s|", std::string(24, '-').c_str(), std::string(9, '-').c_str());
  for (std::size_t i = 0; i < kPhases.size(); ++i) std::printf("%s|", std::string(10, '-').c_str());
  std::printf("\n");
  for (const Program& p : programs) PrintRow(p);
  std::printf("\n");
  const double floor = Median(programs[0].runs.at("total"));
  for (std::size_t i = 1; i < programs.size(); ++i)
    std::printf("%-22s %.2fx the empty QDialog\n", programs[i].label.c_str(), Median(programs[i].runs.at("total")) / floor);
  return 0;
}
