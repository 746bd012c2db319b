// The reads of file_io.h on top of the file-system steps, and the steps'
// test seam.
#include "store/file_io.h"

#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "store/file_system.h"

namespace velko::store {

namespace fs {
namespace {

// Step numbers here are absolute: failAt and endAt are compared with taken, the running count, and
// not counted down.
struct ArmedFailure {
  int taken = 0;
  int failAt = 0;  // 0: inert
  int err = 0;
  int endAt = 0;  // 0: inert
  int folderLockErr = 0;
  int lockFileErr = 0;
  int pauseMicroseconds = 0;
  int lockWaitMilliseconds = 0;
  bool countingOpens = false;
  std::map<std::string, int> opens;
  int currentFolderQueries = 0;
};
// One record for the whole process, built on first use; access to its fields is not synchronized.
ArmedFailure& Armed() {
  static ArmedFailure armed;
  return armed;
}

}  // namespace

// With 5 steps taken, FailStep(2, err) sets failAt to 7. Step counts before it compares, so the
// second call from now fails and nth 1 means the very next one.
void FailStep(int nth, int err) {
  Armed().failAt = Armed().taken + nth;
  Armed().err = err;
}
void EndProcessAtStep(int nth) { Armed().endAt = Armed().taken + nth; }
int StepsTaken() { return Armed().taken; }
void ResetSteps() { Armed() = ArmedFailure{}; }

void FailLocks(int folderErr, int lockFileErr) {
  Armed().folderLockErr = folderErr;
  Armed().lockFileErr = lockFileErr;
}
int FolderLockFailure() { return Armed().folderLockErr; }
int LockFileFailure() { return Armed().lockFileErr; }
void PauseAtEachStep(int microseconds) { Armed().pauseMicroseconds = microseconds; }
void SetLockWait(int milliseconds) { Armed().lockWaitMilliseconds = milliseconds; }
std::chrono::milliseconds LockWait() {
  return std::chrono::milliseconds(Armed().lockWaitMilliseconds > 0 ? Armed().lockWaitMilliseconds : 10000);
}

void CountOpens() { Armed().countingOpens = true; }
// Looks up with find, so that asking about a path never opened adds no entry.
int OpensOf(const std::string& path) {
  auto it = Armed().opens.find(path);
  return it == Armed().opens.end() ? 0 : it->second;
}
int CurrentFolderQueries() { return Armed().currentFolderQueries; }
void CountOpen(const std::string& path) {
  if (Armed().countingOpens) ++Armed().opens[path];
}
void CountCurrentFolderQuery() {
  if (Armed().countingOpens) ++Armed().currentFolderQueries;
}

int Step() {
  ArmedFailure& armed = Armed();
  if (armed.pauseMicroseconds > 0) {
    // Seeded once per process from the system's random source, so that two processes draw
    // different pauses.
    static std::mt19937 rng{std::random_device{}()};
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, armed.pauseMicroseconds)(rng)));
  }
  // _Exit runs no destructors or exit handlers, so temporary files and journals stay behind as
  // after a kill. When both are armed for one step, ending wins over failing.
  if (++armed.taken == armed.endAt) std::_Exit(86);
  if (armed.taken != armed.failAt) return 0;
  // Disarmed after one hit.
  armed.failAt = 0;
  return armed.err;
}

}  // namespace fs

std::optional<std::string> ReadWholeFile(const std::string& path) {
  // Held until the return. Its constructor deals with an interrupted set first, and PathToRead
  // then depends on that outcome.
  ScopedSettingsLock lock(path);
  fs::RestoreInterruptedRewrite(path);
  return fs::ReadRegularFile(lock.PathToRead(path));
}

IniDocument LoadIniFile(const std::string& path) {
  std::optional<std::string> content = ReadWholeFile(path);
  return content ? IniDocument(std::move(*content)) : IniDocument();
}

void SaveIniFile(const IniDocument& doc, const std::string& path) { SaveWholeFile(path, doc.Text()); }

}  // namespace velko::store
