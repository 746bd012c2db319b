// The property and unused-items files saved as one set: kills at random
// moments, a failure at every step, two processes at once. After each, once
// the files are read again, every file holds its old or its new bytes and
// every item stands in exactly one of the two lists. Also the journal and
// the temporary files a save leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "child_process.h"
#include "report/error_report.h"
#include "store/file_io.h"
#include "store/file_system.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace velko;
#ifndef _WIN32
using velko::testing::InChild;
#endif
using velko::testing::ReadBytes;
using velko::testing::TempFolder;
using velko::testing::WriteBytes;

namespace {

constexpr int kItems = 10;

// The two files of one state: the items whose bit is set stand on a page,
// the others in the unused list; tag tells two saves of the same state apart.
struct PairState {
  std::string prop;
  std::string unused;
};

PairState Pair(unsigned onPage, int tag) {
  PairState s{"[Property_Version]\r\nIniVersion=V1.61\r\n\r\n[PatInfo]\r\n", "[Unused_List]\r\n"};
  for (int i = 0; i < kItems; ++i) {
    std::string line = "I" + std::to_string(i) + "=0,1,2,3,1\r\n";
    ((onPage >> i) & 1 ? s.prop : s.unused) += line;
  }
  // Filler the size of a real file, so that the writes take their time.
  const std::string filler = "; " + std::string(70, static_cast<char>('a' + tag % 26)) + "\r\n";
  for (int i = 0; i < 150; ++i) s.prop += filler;
  s.prop += "\r\n";
  s.unused += "\r\n";
  return s;
}

std::vector<store::FileToSave> Files(const PairState& s) { return {{"prop.ini", s.prop}, {"unused.ini", s.unused}}; }

void Put(const PairState& s) {
  WriteBytes("prop.ini", s.prop);
  WriteBytes("unused.ini", s.unused);
}

// The two files as a load sees them (which completes an interrupted set).
PairState Load() {
  store::ScopedSettingsFiles set({"prop.ini", "unused.ini"});
  store::ScopedSettingsLock lock("prop.ini");
  return {store::ReadWholeFile("prop.ini").value_or(""), store::ReadWholeFile("unused.ini").value_or("")};
}

bool Is(const PairState& seen, const PairState& s) { return seen.prop == s.prop && seen.unused == s.unused; }

// The number of steps of the save of b over a (a is in place afterwards).
int StepsOfASave(const PairState& a, const PairState& b) {
  Put(a);
  store::fs::ResetSteps();
  store::SaveFilesTogether(Files(b));
  const int steps = store::fs::StepsTaken();
  Put(a);
  return steps;
}

bool Holds(const std::string& file, int item) {
  return file.find("\r\nI" + std::to_string(item) + "=") != std::string::npos;
}

// Items in neither list, and items in both.
struct ItemCount {
  int lost = 0;
  int doubled = 0;
};
ItemCount CountItems(const PairState& s) {
  ItemCount c;
  for (int i = 0; i < kItems; ++i) {
    const int times = Holds(s.prop, i) + Holds(s.unused, i);
    c.lost += times == 0;
    c.doubled += times == 2;
  }
  return c;
}

// The library's files in the folder. The lock file stays where it is made:
// on Windows always, on POSIX only where the folder takes no lock of its own.
int OwnFilesLeft() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
#ifdef _WIN32
    if (name == store::fs::kLockFileName) continue;
#endif
    n += name.rfind(".velko", 0) == 0;
  }
  return n;
}

}  // namespace

#ifdef _WIN32
TEST(SaveSetKills, EveryFileOldOrNewAndEveryItemInExactlyOneList) {
  GTEST_SKIP() << "needs fork and SIGKILL; EndingAtEachStep ends a saving process at every step instead";
}
#else
TEST(SaveSetKills, EveryFileOldOrNewAndEveryItemInExactlyOneList) {
  TempFolder folder;
  const PairState a = Pair(0b1111100000, 0);
  const PairState b = Pair(0b1111100001, 1);  // item 0 moved from the unused list to a page
  Put(a);
  const int kills = 300;
  std::mt19937 rng(20261223);
  int torn = 0, lost = 0, doubled = 0;
  for (int k = 0; k < kills; ++k) {
    pid_t pid = fork();
    if (pid == 0) {
      try {
        for (;;) {
          store::SaveFilesTogether(Files(b));
          store::SaveFilesTogether(Files(a));
        }
      } catch (...) {
        _exit(1);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 12000)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself at kill " << k;
    const PairState seen = Load();
    torn += (seen.prop != a.prop && seen.prop != b.prop) + (seen.unused != a.unused && seen.unused != b.unused);
    const ItemCount c = CountItems(seen);
    lost += c.lost;
    doubled += c.doubled;
  }
  // The temporaries the kills left are of the library's own shape; once they
  // are older than the cleanup's margin, the next save and load leave none of
  // the library's files behind.
  int foreign = 0;
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".velko", 0) != 0) continue;
    foreign += !store::fs::IsTemporaryName(name);
    std::filesystem::last_write_time(entry.path(), longAgo);
  }
  EXPECT_EQ(foreign, 0);
  store::SaveFilesTogether(Files(a));
  (void)Load();
  const int left = OwnFilesLeft();
  std::cout << "kills run: " << kills << ", items lost: " << lost << ", items in both lists: " << doubled
            << ", torn files: " << torn << ", own files left after the next save: " << left << "\n";
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(doubled, 0);
  EXPECT_EQ(left, 0);
}
#endif

TEST(SaveSetFaults, AFailureAtAnyStepLeavesTheOldSetOrTheNewOne) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 2);
  const PairState b = Pair(0b0000011110, 3);
  const int steps = StepsOfASave(a, b);
  ASSERT_GT(steps, 10);
  for (int err : {EIO, ENOSPC}) {
    for (int n = 1; n <= steps; ++n) {
      Put(a);
      store::fs::ResetSteps();
      store::fs::FailStep(n, err);
      std::string failure;
      try {
        store::SaveFilesTogether(Files(b));
      } catch (const report::Failure& f) {
        failure = f.what();
      }
      store::fs::ResetSteps();
      const PairState seen = Load();
      const bool old = Is(seen, a);
      const bool now = Is(seen, b);
      const std::string where = "step " + std::to_string(n) + " of " + std::to_string(steps) + ", " + failure;
      EXPECT_TRUE(old || now) << where;
      if (failure.find("nothing was saved") != std::string::npos) {
        EXPECT_TRUE(old) << where;
      }
      if (failure.empty()) {
        EXPECT_TRUE(now) << where;
      }
      EXPECT_EQ(CountItems(seen).lost + CountItems(seen).doubled, 0) << where;
      EXPECT_FALSE(std::filesystem::exists(store::fs::kJournalName)) << where;
    }
  }
}

TEST(SaveSetFaults, ASecondFileThatCannotBeWrittenReplacesNeither) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 4);
  const PairState b = Pair(0b0000011110, 5);
  Put(a);
  chmod("unused.ini", 0444);
  try {
    store::SaveFilesTogether(Files(b));
    ADD_FAILURE() << "a read-only unused-items file was accepted";
  } catch (const report::Failure& f) {
    EXPECT_NE(std::string(f.what()).find("nothing was saved"), std::string::npos) << f.what();
  }
  EXPECT_EQ(ReadBytes("prop.ini"), a.prop);
  EXPECT_EQ(ReadBytes("unused.ini"), a.unused);
  EXPECT_EQ(OwnFilesLeft(), 0);
}

#ifdef _WIN32
namespace {

// The views of the processes that save at once: view 2 saves both in turn.
PairState View(int v) { return Pair(v ? 0b1111100000 : 0b0000011111, 6 + v); }

// One saving process of the tests below, started as this program again with
// the argument view * 1000 + the number of saves.
TEST(SaveSetConcurrency, DISABLED_SaveViews) {
  const char* argument = std::getenv(velko::testing::kChildArgument);
  if (!argument) GTEST_SKIP() << "run by the tests of two processes";
  const int view = std::atoi(argument) / 1000, saves = std::atoi(argument) % 1000;
  try {
    for (int i = 0; i < saves; ++i) store::SaveFilesTogether(Files(View(view == 2 ? i % 2 : view)));
  } catch (...) {
    std::exit(1);
  }
  std::exit(0);
}

// Runs the saving processes of views, each saving the given number of times,
// at once; true when each ended well. While they run, during() is called.
bool SaveAtOnce(const std::vector<int>& views, int saves, const std::function<void()>& during = [] {}) {
  std::atomic<int> running{static_cast<int>(views.size())}, failed{0};
  std::vector<std::thread> processes;
  for (int v : views)
    processes.emplace_back([&, v] {
      failed += velko::testing::RunThisProgram("SaveSetConcurrency.DISABLED_SaveViews", v * 1000 + saves) != 0;
      --running;
    });
  std::exception_ptr thrown;
  while (running > 0 && !thrown) {
    try {
      during();
    } catch (...) {
      thrown = std::current_exception();  // rethrown once the processes ended
    }
  }
  for (std::thread& p : processes) p.join();
  if (thrown) std::rethrow_exception(thrown);
  return failed == 0;
}

}  // namespace

TEST(SaveSetConcurrency, TwoProcessesSavingAtOnceLeaveOneWholeSet) {
  TempFolder folder;
  const int rounds = 8;
  int mixed = 0, lost = 0;
  for (int round = 0; round < rounds; ++round) {
    Put(Pair(0b0101010101, 8));
    EXPECT_TRUE(SaveAtOnce({0, 1}, 20)) << "round " << round;
    const PairState seen = Load();
    mixed += !(Is(seen, View(0)) || Is(seen, View(1)));
    lost += CountItems(seen).lost + CountItems(seen).doubled;
  }
  std::cout << "rounds of two concurrent saves: " << rounds << ", mixed sets: " << mixed
            << ", items lost or doubled: " << lost << "\n";
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(lost, 0);
}

TEST(SaveSetConcurrency, ALoadUnderTheLockSeesWholeSets) {
  TempFolder folder;
  Put(View(0));
  int loads = 0, mixed = 0;
  EXPECT_TRUE(SaveAtOnce({2}, 150, [&] {
    const PairState seen = Load();
    mixed += !(Is(seen, View(0)) || Is(seen, View(1)));
    ++loads;
  }));
  std::cout << "loads during saves: " << loads << ", mixed: " << mixed << "\n";
  EXPECT_GT(loads, 0);
  EXPECT_EQ(mixed, 0);
}
#else
// Two processes each save their own view of the settings several times at
// the same moment; afterwards the pair is one of the two views, whole.
TEST(SaveSetConcurrency, TwoProcessesSavingAtOnceLeaveOneWholeSet) {
  TempFolder folder;
  const PairState views[2] = {Pair(0b0000011111, 6), Pair(0b1111100000, 7)};
  const int rounds = 120;
  int mixed = 0, lost = 0;
  for (int round = 0; round < rounds; ++round) {
    Put(Pair(0b0101010101, 8));
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t pids[2];
    for (int c = 0; c < 2; ++c) {
      pids[c] = fork();
      if (pids[c] == 0) {
        close(start[1]);
        char go;
        if (read(start[0], &go, 1) != 0) _exit(2);  // released when the parent closes its end
        try {
          for (int i = 0; i < 4; ++i) store::SaveFilesTogether(Files(views[c]));
        } catch (...) {
          _exit(1);
        }
        _exit(0);
      }
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : pids) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    const PairState seen = Load();
    mixed += !(Is(seen, views[0]) || Is(seen, views[1]));
    lost += CountItems(seen).lost + CountItems(seen).doubled;
  }
  std::cout << "rounds of two concurrent saves: " << rounds << ", mixed sets: " << mixed
            << ", items lost or doubled: " << lost << "\n";
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(lost, 0);
}

// A load under the lock never sees a set half saved by another process.
TEST(SaveSetConcurrency, ALoadUnderTheLockSeesWholeSets) {
  TempFolder folder;
  const PairState views[2] = {Pair(0b0000011111, 9), Pair(0b1111100000, 10)};
  Put(views[0]);
  pid_t writer = fork();
  if (writer == 0) {
    try {
      for (int i = 0; i < 150; ++i) store::SaveFilesTogether(Files(views[i % 2]));
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int loads = 0, mixed = 0;
  for (int status = 0; waitpid(writer, &status, WNOHANG) == 0; ++loads) {
    const PairState seen = Load();
    mixed += !(Is(seen, views[0]) || Is(seen, views[1]));
  }
  std::cout << "loads during saves: " << loads << ", mixed: " << mixed << "\n";
  EXPECT_GT(loads, 0);
  EXPECT_EQ(mixed, 0);
}
#endif

// Saves the set b of EndingAtEachStep over the files and ends the process at
// step n of the save (exit code 86), as a kill there would end it.
namespace {
int SaveEndingAtStep(int n) {
  store::fs::ResetSteps();
  store::fs::EndProcessAtStep(n);
  store::SaveFilesTogether(Files(Pair(0b0000011110, 12)));
  return 0;
}
}  // namespace

#ifdef _WIN32
// The saving process of EndingAtEachStep, started by the test.
TEST(SaveSetKills, DISABLED_SaveEndingAtStep) {
  const char* step = std::getenv(velko::testing::kChildArgument);
  if (!step) GTEST_SKIP() << "run by EndingAtEachStepLeavesTheOldSetOrTheNewOne";
  std::exit(SaveEndingAtStep(std::atoi(step)));
}
#endif

// A process that ends at any step of the save (as a kill there would end
// it) leaves the old set or, once read again, the new one; a journal it left
// is completed by the next read of either file and removed.
TEST(SaveSetKills, EndingAtEachStepLeavesTheOldSetOrTheNewOne) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 11);
  const PairState b = Pair(0b0000011110, 12);
  const int steps = StepsOfASave(a, b);
  int journalsLeft = 0;
  for (int n = 1; n <= steps; ++n) {
    Put(a);
#ifdef _WIN32
    const int rc = velko::testing::RunThisProgram("SaveSetKills.DISABLED_SaveEndingAtStep", n);
#else
    const int rc = InChild([n] { return SaveEndingAtStep(n); });
#endif
    ASSERT_EQ(rc, 86) << "step " << n;
    journalsLeft += std::filesystem::exists(store::fs::kJournalName);
    const PairState seen = Load();
    EXPECT_TRUE(Is(seen, a) || Is(seen, b)) << "ended at step " << n << " of " << steps;
    EXPECT_FALSE(std::filesystem::exists(store::fs::kJournalName)) << "step " << n;
  }
  EXPECT_GT(journalsLeft, 0);  // some ends fall between the journal and the last rename
}

// A journal that is not the library's, or names files that are not its own
// temporary files, renames nothing and is dropped.
TEST(SaveSetRecovery, AForeignJournalMovesNothing) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 13);
  const std::string here = std::filesystem::current_path().string();
  const std::string notes = here + "/notes.txt";
  const std::string prop = here + "/prop.ini";
  const std::string foreign[] = {
      "not a journal at all",
      "velko save journal 1\n" + std::to_string(notes.size()) + " " + notes + "\n" + std::to_string(prop.size()) +
          " " + prop + "\nend\n",
      "velko save journal 1\n999 " + notes + "\n",
  };
  for (const std::string& journal : foreign) {
    Put(a);
    WriteBytes("notes.txt", "the user's notes");
    WriteBytes(store::fs::kJournalName, journal);
    EXPECT_TRUE(Is(Load(), a)) << journal;
    EXPECT_EQ(ReadBytes("notes.txt"), "the user's notes") << journal;
    EXPECT_FALSE(std::filesystem::exists(store::fs::kJournalName)) << journal;
  }
}

// The journal a save ended after its first rename, or before it, leaves
// behind: the next load finishes the renames it names and removes it.
TEST(SaveSetRecovery, AJournalLeftBehindIsCompletedByTheNextLoad) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 16);
  const PairState b = Pair(0b0000011110, 17);
  auto entry = [](const std::string& name) {
    const std::string path = store::fs::Absolute(name);
    return std::to_string(path.size()) + " " + path + "\n";
  };
  const std::string journal = "velko save journal 1\n" + entry(".velko_save_p1p1p1") + entry("prop.ini") +
                              entry(".velko_save_u1u1u1") + entry("unused.ini") + "end\n";
  for (const bool firstDone : {false, true}) {
    Put(a);
    WriteBytes(firstDone ? "prop.ini" : ".velko_save_p1p1p1", b.prop);
    WriteBytes(".velko_save_u1u1u1", b.unused);
    WriteBytes(store::fs::kJournalName, journal);
    EXPECT_TRUE(Is(Load(), b)) << "first rename done: " << firstDone;
    EXPECT_EQ(OwnFilesLeft(), 0) << "first rename done: " << firstDone;
  }
}

// The library's temporary files left by a kill go at the next load once a
// later save completed; a newer one, a folder and other files stay.
TEST(SaveSetRecovery, OwnTemporariesOlderThanTheLastSaveGoAtTheNextLoad) {
  TempFolder folder;
  WriteBytes(".velko_save_old111", "a copy left by a kill");
  WriteBytes(".velko_save_new222", "of a save still to come");
  WriteBytes(".velko_saved_notes", "not the library's");
  WriteBytes("notes.txt", "the user's");
  std::filesystem::create_directory(".velko_save_dir333");
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const char* old : {".velko_save_old111", ".velko_saved_notes", "notes.txt"})
    std::filesystem::last_write_time(old, now - std::chrono::hours(1));
  std::filesystem::last_write_time(".velko_save_new222", now + std::chrono::hours(1));
  store::SaveWholeFile("prop.ini", "[S]\r\nk=v\r\n");  // the last completed save
  EXPECT_TRUE(store::ReadWholeFile("prop.ini").has_value());
  EXPECT_FALSE(std::filesystem::exists(".velko_save_old111"));
  EXPECT_TRUE(std::filesystem::exists(".velko_save_new222"));
  EXPECT_TRUE(std::filesystem::exists(".velko_saved_notes"));
  EXPECT_TRUE(std::filesystem::exists("notes.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(".velko_save_dir333"));
}

// A save inside a load's lock, named with another spelling of the same
// folder, goes on at once instead of waiting for its own process.
TEST(SaveSetLock, NestsWithinTheProcess) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 14);
  Put(a);
  store::ScopedSettingsLock load(folder.path() + "/prop.ini");
  const auto start = std::chrono::steady_clock::now();
  store::SaveFilesTogether(Files(Pair(0b0000011110, 15)));
  store::SaveWholeFile("./unused.ini", a.unused);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The cleanup of leftover temporaries removes only what the library made
// and left long ago, judged by this machine's clock.
namespace {

struct LeftoverCase {
  const char* name;
  const char* file;
  std::chrono::hours age;  // negative: dated in the future
  bool secondLink = false;
  bool propertyFileInTheFuture = false;
  bool goes = false;
};

class LeftoverCleanup : public ::testing::TestWithParam<LeftoverCase> {};

}  // namespace

TEST_P(LeftoverCleanup, RemovesOnlyTheLibrarysOwnOldTemporaries) {
  const LeftoverCase& c = GetParam();
  TempFolder folder;
  WriteBytes("prop.ini", "[S]\r\nk=v\r\n");
  WriteBytes(c.file, "left here");
  const auto now = std::filesystem::file_time_type::clock::now();
  std::filesystem::last_write_time(c.file, now - c.age);
  if (c.secondLink) std::filesystem::create_hard_link(c.file, "kept.txt");
  if (c.propertyFileInTheFuture) std::filesystem::last_write_time("prop.ini", now + std::chrono::hours(24 * 365));
  EXPECT_TRUE(store::ReadWholeFile("prop.ini").has_value());
  EXPECT_EQ(std::filesystem::exists(c.file), !c.goes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftoverCleanup,
    ::testing::Values(
        LeftoverCase{"AnOldTemporaryGoes", ".velko_save_Old123", std::chrono::hours(48), false, false, true},
        LeftoverCase{"TheUsersFileOfAShorterNameStays", ".velko_save_notes", std::chrono::hours(48)},
        LeftoverCase{"ALongerNameStays", ".velko_save_Old1234", std::chrono::hours(48)},
        LeftoverCase{"ANameOfOtherCharactersStays", ".velko_save_Old.23", std::chrono::hours(48)},
        LeftoverCase{"AnOldTemporaryWithASecondLinkStays", ".velko_save_Link12", std::chrono::hours(48), true},
        LeftoverCase{"AFreshTemporaryBesideAFutureDatedFileStays", ".velko_save_Fresh1", std::chrono::hours(0),
                     false, true}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Where the folder itself takes no lock (NFS: flock fails other than by being
// busy), a lock on the file .velko_lock in it keeps the saves of two
// processes apart, each paused at every step so that they would interleave.
namespace {

struct FlockFailure {
  const char* name;
  int err;
};

class FolderWithoutFlock : public ::testing::TestWithParam<FlockFailure> {};

}  // namespace

TEST_P(FolderWithoutFlock, ALockFileKeepsTwoPausedSavesApart) {
  TempFolder folder;
  const PairState views[2] = {Pair(0b0000011111, 18), Pair(0b1111100000, 19)};
  store::fs::FailLocks(GetParam().err, 0);  // here and in the saving processes
  const int rounds = 10;
  int mixed = 0, loads = 0, mixedLoads = 0, failed = 0;
  for (int round = 0; round < rounds; ++round) {
    Put(Pair(0b0101010101, 20));
    pid_t pids[2];
    for (int c = 0; c < 2; ++c) {
      pids[c] = fork();
      if (pids[c] == 0) {
        store::fs::PauseAtEachStep(1000);
        try {
          for (int i = 0; i < 3; ++i) store::SaveFilesTogether(Files(views[c]));
        } catch (...) {
          _exit(1);
        }
        _exit(0);
      }
    }
    // Loads meanwhile, as a host's would.
    for (int running = 2; running > 0;) {
      const PairState seen = Load();
      mixedLoads += !(Is(seen, views[0]) || Is(seen, views[1]) || Is(seen, Pair(0b0101010101, 20)));
      ++loads;
      for (pid_t& pid : pids) {
        int status = 0;
        if (pid == 0 || waitpid(pid, &status, WNOHANG) == 0) continue;
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        pid = 0;
        --running;
      }
    }
    const PairState seen = Load();
    mixed += !(Is(seen, views[0]) || Is(seen, views[1]));
  }
  store::fs::ResetSteps();
  std::cout << "rounds of two paused saves: " << rounds << ", mixed sets: " << mixed << ", loads meanwhile: " << loads
            << ", mixed: " << mixedLoads << "\n";
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(mixed, 0);
  EXPECT_EQ(mixedLoads, 0);
  struct stat st {};
  ASSERT_EQ(lstat(store::fs::kLockFileName, &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Errors, FolderWithoutFlock,
                         ::testing::Values(FlockFailure{"NoLocksAvailable", ENOLCK},
                                           FlockFailure{"NotSupported", EOPNOTSUPP},
                                           FlockFailure{"InvalidArgument", EINVAL}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock file that is not a plain file is never followed or used: the save
// is refused, the set stays old and what the link names is not touched.
namespace {

struct OddLockFile {
  const char* name;
  std::function<void()> make;
};

class LockFileThatIsNoPlainFile : public ::testing::TestWithParam<OddLockFile> {};

}  // namespace

TEST_P(LockFileThatIsNoPlainFile, RefusesTheSave) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 21);
  Put(a);
  WriteBytes("notes.txt", "the user's notes");
  GetParam().make();
  store::fs::FailLocks(ENOLCK, 0);
  std::string failure;
  try {
    store::SaveFilesTogether(Files(Pair(0b0000011110, 22)));
  } catch (const report::Failure& f) {
    failure = f.what();
  }
  store::fs::ResetSteps();
  EXPECT_NE(failure.find(store::fs::kLockFileName), std::string::npos) << failure;
  EXPECT_EQ(ReadBytes("prop.ini"), a.prop);
  EXPECT_EQ(ReadBytes("unused.ini"), a.unused);
  EXPECT_EQ(ReadBytes("notes.txt"), "the user's notes");
  EXPECT_FALSE(std::filesystem::exists("missing.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LockFileThatIsNoPlainFile,
    ::testing::Values(OddLockFile{"ALinkToAFile", [] { std::filesystem::create_symlink("notes.txt", ".velko_lock"); }},
                      OddLockFile{"ADanglingLink",
                                  [] { std::filesystem::create_symlink("missing.txt", ".velko_lock"); }},
                      OddLockFile{"AHardLink", [] { std::filesystem::create_hard_link("notes.txt", ".velko_lock"); }},
                      OddLockFile{"AFolder", [] { std::filesystem::create_directory(".velko_lock"); }},
                      OddLockFile{"AFifo", [] { mkfifo(".velko_lock", 0644); }}),
    [](const auto& info) { return std::string(info.param.name); });

// With no lock to be had at all (the lock file takes none either), a save is
// refused rather than made unlocked.
TEST(SaveSetLock, NoLockAtAllRefusesTheSave) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 23);
  Put(a);
  store::fs::FailLocks(ENOLCK, ENOLCK);
  EXPECT_THROW(store::SaveFilesTogether(Files(Pair(0b0000011110, 24))), report::Failure);
  EXPECT_THROW(store::SaveWholeFile("prop.ini", "[S]\r\n"), report::Failure);
  store::fs::ResetSteps();
  EXPECT_TRUE(Is(Load(), a));
}

// A user who may not write the folder cannot make its lock file, nor write
// one another user made: they may read the files (under a shared lock where
// they may read the lock file), but not save (here in place) unlocked.
namespace {

struct ReadersLockFile {
  const char* name;
  int mode;  // of the lock file another user made; 0: none there
};

class ReaderWhoCannotLock : public ::testing::TestWithParam<ReadersLockFile> {};

}  // namespace

TEST_P(ReaderWhoCannotLock, ReadsButDoesNotSave) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 25);
  std::filesystem::create_directory("ro");
  WriteBytes("ro/prop.ini", a.prop);
  chmod("ro/prop.ini", 0666);
  if (GetParam().mode != 0) {
    WriteBytes("ro/.velko_lock", "");
    chmod("ro/.velko_lock", static_cast<mode_t>(GetParam().mode));
  }
  chmod("ro", 0555);
  chmod(folder.path().c_str(), 0755);
  const int rc = InChild([&a] {
    if (geteuid() == 0 && !velko::testing::BecomeNobody()) return 77;
    if (geteuid() != 0 && access("ro/.velko_lock", F_OK) == 0 && access("ro/.velko_lock", W_OK) == 0) return 77;
    store::fs::FailLocks(ENOLCK, 0);
    if (store::ReadWholeFile("ro/prop.ini").value_or("") != a.prop) return 2;
    try {
      store::SaveWholeFile("ro/prop.ini", "[S]\r\n");
      return 3;
    } catch (const store::SaveFailure& f) {
      return std::string(f.what()).find(store::fs::kLockFileName) != std::string::npos ? 0 : 4;
    }
  });
  chmod("ro", 0755);
  if (rc == 77) GTEST_SKIP() << "cannot become a user other than the lock file's";
  EXPECT_EQ(rc, 0) << "2: not read, 3: saved unlocked, 4: another failure";
  EXPECT_EQ(ReadBytes("ro/prop.ini"), a.prop);
  EXPECT_EQ(std::filesystem::exists("ro/.velko_lock"), GetParam().mode != 0);
}

INSTANTIATE_TEST_SUITE_P(LockFiles, ReaderWhoCannotLock,
                         ::testing::Values(ReadersLockFile{"NoneThere", 0},
                                           ReadersLockFile{"OneItMayOnlyRead", 0644},
                                           ReadersLockFile{"OneItMayNotOpen", 0600}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// Another process holding the lock file past the wait (on Windows: another
// machine or session on the share, as well as another process) stops the
// save with FolderInUse, which the dialog can offer to try again; nothing is
// saved.
namespace {

#ifdef _WIN32
HANDLE OpenLockFile() {
  return CreateFileA(store::fs::kLockFileName, GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, 0, nullptr);
}

bool LockFileIsHeld() {
  HANDLE h = OpenLockFile();
  OVERLAPPED at{};
  const bool free = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
  if (free) UnlockFileEx(h, 0, 1, 0, &at);
  CloseHandle(h);
  return !free;
}
#endif

}  // namespace

#ifdef _WIN32
// The other process of the test below: holds the lock file for two seconds.
TEST(SaveSetLock, DISABLED_HoldLockFile) {
  if (!std::getenv(velko::testing::kChildArgument)) GTEST_SKIP() << "run by HeldPastTheWaitIsFolderInUse";
  HANDLE h = OpenLockFile();
  OVERLAPPED at{};
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) std::exit(1);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  std::exit(0);
}
#endif

TEST(SaveSetLock, HeldPastTheWaitIsFolderInUse) {
  TempFolder folder;
  const PairState a = Pair(0b0000011111, 26);
  Put(a);
#ifdef _WIN32
  std::thread other([] { velko::testing::RunThisProgram("SaveSetLock.DISABLED_HoldLockFile", 1); });
  const auto start = std::chrono::steady_clock::now();
  while (!LockFileIsHeld() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
#else
  // The folder takes no flock here, as on NFS; the other process holds the
  // lock file with the lock a process of the library takes.
  store::fs::FailLocks(ENOLCK, 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = fork();
  if (other == 0) {
    const store::fs::FolderLock held = store::fs::LockFolder(".");
    if (!held.exclusive || write(ready[1], "x", 1) != 1) _exit(1);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    _exit(0);
  }
  char go = 0;
  ASSERT_EQ(read(ready[0], &go, 1), 1);
#endif
  store::fs::SetLockWait(300);
  bool inUse = false;
  try {
    store::SaveFilesTogether(Files(Pair(0b0000011110, 27)));
  } catch (const store::FolderInUse&) {
    inUse = true;
  } catch (const report::Failure& f) {
    ADD_FAILURE() << "not FolderInUse: " << f.what();
  }
  store::fs::ResetSteps();
#ifdef _WIN32
  other.join();
#else
  waitpid(other, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
#endif
  EXPECT_TRUE(inUse);
  EXPECT_TRUE(Is(Load(), a));
}

#ifndef _WIN32
// With backups kept, a process that ends at any step of the save leaves,
// once the files are read again by a reader that knows no backups (the
// dialog), the old files or the new files with the backups of the old.
TEST(SaveSetKills, NewFilesAlwaysHaveTheirBackups) {
  TempFolder folder;
  const std::vector<std::string> names{"a.ini", "b.ini", "a.ini.bak", "b.ini.bak"};
  auto save = [&](int endAt) {
    store::fs::ResetSteps();
    if (endAt > 0) store::fs::EndProcessAtStep(endAt);
    store::ScopedSettingsFiles files(names);
    store::ScopedBackups backups(".bak");
    store::SaveFilesTogether({{"a.ini", "new a"}, {"b.ini", "new b"}});
    store::fs::ResetSteps();
    return 0;
  };
  int ended = 0;
  for (int n = 1;; ++n) {
    for (const std::string& name : names) std::filesystem::remove(name);
    WriteBytes("a.ini", "old a");
    WriteBytes("b.ini", "old b");
    const int rc = InChild([&] { return save(n); });
    if (rc == 0) break;  // the save took fewer steps than n
    ASSERT_EQ(rc, 86) << "step " << n;
    ++ended;
    {
      store::ScopedSettingsFiles files({"a.ini", "b.ini"});
      (void)store::ReadWholeFile("a.ini");  // completes a set the end interrupted
    }
    const bool old = ReadBytes("a.ini") == "old a" && ReadBytes("b.ini") == "old b";
    const bool saved = ReadBytes("a.ini") == "new a" && ReadBytes("b.ini") == "new b" &&
                       ReadBytes("a.ini.bak") == "old a" && ReadBytes("b.ini.bak") == "old b";
    EXPECT_TRUE(old || saved) << "ended at step " << n;
  }
  EXPECT_GT(ended, 4);
  EXPECT_EQ(ReadBytes("a.ini.bak"), "old a");
  EXPECT_EQ(ReadBytes("b.ini"), "new b");
}
#endif
