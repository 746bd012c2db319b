// The atomic save and the file helpers.
#include "store/file_io.h"
#include "store/file_system.h"

#ifndef _WIN32
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "test_support.h"

namespace velko::store::testing {
namespace {

class FileIoTest : public StoreTest {};

// Used only in a check that Windows builds leave out, hence maybe_unused. The mask drops the file
// type and keeps the permission, setuid, setgid and sticky bits.
[[maybe_unused]] int Mode(const std::string& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

TEST_F(FileIoTest, SaveReplacesAndKeepsMode) {
  WriteBytes(Path("f.ini"), "old");
  chmod(Path("f.ini").c_str(), 0640);
  SaveWholeFile(Path("f.ini"), "new");
  EXPECT_EQ(ReadBytes(Path("f.ini")), "new");
#ifndef _WIN32  // Windows files have attributes, not modes: file_io_win32_tests.cpp
  EXPECT_EQ(Mode(Path("f.ini")), 0640);
#endif
  SaveWholeFile(Path("g.ini"), "created");
  EXPECT_EQ(ReadBytes(Path("g.ini")), "created");
  // no temporary file left behind (the folder's lock file, on Windows, stays)
  int count = 0;
  for (auto& e : std::filesystem::directory_iterator(dir_))
    count += e.is_regular_file() && e.path().filename() != store::fs::kLockFileName;
  EXPECT_EQ(count, 2);
}

TEST_F(FileIoTest, SymlinkStaysSymlink) {
#ifdef _WIN32
  GTEST_SKIP() << "MinGW's std::filesystem makes no symbolic links: file_io_win32_tests.cpp";
#endif
  std::filesystem::create_directory(Path("real"));
  WriteBytes(Path("real/t.ini"), "old");
  // The relative target is resolved from the folder that holds the link, not from the current
  // directory.
  std::filesystem::create_symlink("real/t.ini", Path("link.ini"));
  SaveWholeFile(Path("link.ini"), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.ini")));
  EXPECT_EQ(ReadBytes(Path("real/t.ini")), "new");
}

// On POSIX, renaming over a file needs write permission on its folder, not on the file, so a save
// by rename has to honour the read-only mode itself.
TEST_F(FileIoTest, ReadOnlyFileIsNotReplaced) {
  WriteBytes(Path("ro.ini"), "old");
  chmod(Path("ro.ini").c_str(), 0444);
  EXPECT_THROW(SaveWholeFile(Path("ro.ini"), "new"), report::Failure);
  EXPECT_EQ(ReadBytes(Path("ro.ini")), "old");
}

TEST_F(FileIoTest, PathUnderRegularFileFails) {
  WriteBytes(Path("file"), "x");
  EXPECT_THROW(SaveWholeFile(Path("file/x.ini"), "new"), report::Failure);
  EXPECT_FALSE(CreateEmptyFile(Path("file/x.ini")));
  EXPECT_FALSE(ReadWholeFile(Path("file/x.ini")).has_value());  // loads as missing
  EXPECT_FALSE(IsExistingFile(Path("file/x.ini")));
}

#ifdef _WIN32
TEST_F(FileIoTest, FailedWriteLeavesOldFileWhole) {
  GTEST_SKIP() << "needs fork and setrlimit: file_io_win32_tests.cpp limits the wine process instead";
}
TEST_F(FileIoTest, WritableFileInReadOnlyFolderIsWrittenInPlace) {
  GTEST_SKIP() << "wine keeps no access lists, so no folder refuses new files to this user";
}
#else
// Runs f in a child process; returns its exit status (77 = skipped).
template <typename F>
int InChild(F f) {
  pid_t pid = fork();
  // _exit ends the child without running exit handlers or flushing copied stdio buffers. An EXPECT
  // failing in the child would not reach the parent, so f reports through its return value.
  if (pid == 0) _exit(f());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives 100, which none of the callbacks return.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST_F(FileIoTest, FailedWriteLeavesOldFileWhole) {
  const std::string old(1000, 'o');
  WriteBytes(Path("big.ini"), old);
  int rc = InChild([&] {
    // By default SIGXFSZ would kill the child at the size limit; ignored, it lets the write fail
    // with an error that the save can report.
    signal(SIGXFSZ, SIG_IGN);
    // The 100000 new bytes exceed 4096, so the write cannot complete. The limit is set in the
    // child to leave the test process unrestricted.
    struct rlimit lim {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    try {
      SaveWholeFile(Path("big.ini"), std::string(100000, 'n'));
    } catch (const report::Failure&) {
      return 0;
    }
    return 1;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadBytes(Path("big.ini")), old);
}

TEST_F(FileIoTest, WritableFileInReadOnlyFolderIsWrittenInPlace) {
  // As an unprivileged user (root: drop to nobody in a child, else run directly).
  std::filesystem::create_directory(Path("ro"));
  WriteBytes(Path("ro/f.ini"), "old");
  WriteBytes(Path("ro/locked.ini"), "old");
  chmod(Path("ro/f.ini").c_str(), 0666);
  chmod(Path("ro/locked.ini").c_str(), 0644);
  chmod(Path("ro").c_str(), 0555);
  chmod(dir_.c_str(), 0755);
  // Where the undo record of the rewrite goes: the folder takes none.
  std::filesystem::create_directory(Path("state"));
  chmod(Path("state").c_str(), 01777);
  int rc = InChild([&] {
    setenv("XDG_STATE_HOME", Path("state").c_str(), 1);
    if (geteuid() == 0) {
      struct passwd* nobody = getpwnam("nobody");
      if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) return 77;
    }
    try {
      SaveWholeFile(Path("ro/f.ini"), "new");
    } catch (...) {
      return 2;
    }
    try {
      SaveWholeFile(Path("ro/locked.ini"), "new");  // not the user's to write
      return 3;
    } catch (const report::Failure&) {
    }
    try {
      SaveWholeFile(Path("ro/new.ini"), "new");
      return 4;
    } catch (const report::Failure&) {
    }
    return 0;
  });
  chmod(Path("ro").c_str(), 0755);
  if (rc == 77) GTEST_SKIP() << "cannot drop to nobody";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadBytes(Path("ro/f.ini")), "new");
  EXPECT_EQ(ReadBytes(Path("ro/locked.ini")), "old");
}
#endif

// A set in two folders is held in both: a holder of the second folder keeps
// the set's lock out, and the first folder is given back when it gives up.
TEST_F(FileIoTest, TheLockOfASetInTwoFoldersWaitsForEachFolder) {
  std::filesystem::create_directories(Path("a"));
  std::filesystem::create_directories(Path("b"));
  fs::SetLockWait(200);
  fs::FolderLock other = fs::LockFolder(Path("b"));
  ASSERT_NE(other.handle, 0);
  EXPECT_THROW(ScopedSettingsLock(Path("a/prop.ini"), {Path("b/unused.ini")}), FolderInUse);
  const auto start = std::chrono::steady_clock::now();
  fs::FolderLock first = fs::LockFolder(Path("a"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  fs::UnlockFolder(first);
  fs::UnlockFolder(other);
  fs::ResetSteps();
}

// Two spellings of one folder are one lock, not a wait for itself.
TEST_F(FileIoTest, TheLockOfASetTakesOneFolderOnceHoweverItIsSpelt) {
  std::filesystem::create_directories(Path("a/x"));
  fs::SetLockWait(200);
  EXPECT_NO_THROW(ScopedSettingsLock(Path("a/x/../prop.ini"), {Path("a/unused.ini"), Path("a/./dir.ini")}));
  fs::ResetSteps();
}

TEST_F(FileIoTest, IniRoundTripHasNoBom) {
  IniDocument doc;
  doc.Write("A", "k", "v");
  SaveIniFile(doc, Path("a.ini"));
  // Comparing all the bytes rules out a byte order mark and fixes the CRLF ends and the blank line
  // after the section.
  EXPECT_EQ(ReadBytes(Path("a.ini")), "[A]\r\nk=v\r\n\r\n");
  EXPECT_EQ(LoadIniFile(Path("missing.ini")).Text(), "");
  EXPECT_EQ(FilePath("x.ini"), dir_ + kPathSeparator + "x.ini");
}

}  // namespace
}  // namespace velko::store::testing
