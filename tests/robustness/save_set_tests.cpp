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
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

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

int OwnFilesLeft() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    n += entry.path().filename().string().rfind(".velko", 0) == 0;
  return n;
}

}  // namespace

#ifdef _WIN32
TEST(SaveSetKills, EveryFileOldOrNewAndEveryItemInExactlyOneList) {
  GTEST_SKIP() << "needs fork and SIGKILL; JournalLeftBehind and the failing steps stand in";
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
  // The next completed save and load leave none of the library's files behind.
  // (Later by more than the file system's clock step, so that the leftovers are older.)
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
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
TEST(SaveSetConcurrency, TwoProcessesSavingAtOnceLeaveOneWholeSet) {
  GTEST_SKIP() << "needs fork: the lock's processes are tested on POSIX";
}
TEST(SaveSetConcurrency, ALoadUnderTheLockSeesWholeSets) {
  GTEST_SKIP() << "needs fork: the lock's processes are tested on POSIX";
}
TEST(SaveSetKills, EndingAtEachStepLeavesTheOldSetOrTheNewOne) {
  GTEST_SKIP() << "needs fork; SaveSetRecovery.AJournalLeftBehindIsCompletedByTheNextLoad stands in";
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
    const int rc = InChild([&] {
      store::fs::ResetSteps();
      store::fs::EndProcessAtStep(n);
      store::SaveFilesTogether(Files(b));
      return 0;
    });
    ASSERT_EQ(rc, 86) << "step " << n;
    journalsLeft += std::filesystem::exists(store::fs::kJournalName);
    const PairState seen = Load();
    EXPECT_TRUE(Is(seen, a) || Is(seen, b)) << "ended at step " << n << " of " << steps;
    EXPECT_FALSE(std::filesystem::exists(store::fs::kJournalName)) << "step " << n;
  }
  EXPECT_GT(journalsLeft, 0);  // some ends fall between the journal and the last rename
}
#endif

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
  const std::string journal = "velko save journal 1\n" + entry(".velko_save_p1") + entry("prop.ini") +
                              entry(".velko_save_u1") + entry("unused.ini") + "end\n";
  for (const bool firstDone : {false, true}) {
    Put(a);
    WriteBytes(firstDone ? "prop.ini" : ".velko_save_p1", b.prop);
    WriteBytes(".velko_save_u1", b.unused);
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
