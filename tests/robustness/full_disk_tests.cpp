// Saves where no temporary file can be made: a folder the user may not write
// (whose files they may), a file system without a free inode or block. A
// file rewritten in place keeps its old bytes until the new ones are safe;
// a set of files is refused whole.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "report/error_report.h"
#include "store/file_io.h"
#include "store/file_system.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace velko;
using velko::testing::BecomeNobody;
using velko::testing::InChild;
using velko::testing::ReadBytes;
using velko::testing::TempFolder;
using velko::testing::WriteBytes;

namespace {

// A real property file's size; the new content is larger, so that it needs
// more blocks than the old one holds.
const std::string kOld = std::string(12304, 'o');
const std::string kNew = std::string(20000, 'n');

constexpr int kSkip = 77;

// A folder whose files nobody may write but not create files in: a save
// there has to rewrite in place (keeping its undo record in the state folder
// UseStateFolder names).
void MakeFolderOnlyItsFilesAreWritable(const TempFolder& folder) {
  std::filesystem::create_directory("state");
  chmod("state", 01777);
  std::filesystem::create_directory("ro");
  WriteBytes("ro/prop.ini", kOld);
  WriteBytes("ro/unused.ini", kOld);
  chmod("ro/prop.ini", 0666);
  chmod("ro/unused.ini", 0666);
  chmod("ro", 0555);
  chmod(folder.path().c_str(), 0755);
}

// In the child, before it becomes nobody (whose home is not its own here).
void UseStateFolder(const TempFolder& folder) { setenv("XDG_STATE_HOME", folder.Path("state").c_str(), 1); }

// Compares without printing kilobytes of content on a failure.
::testing::AssertionResult HoldsOldBytes(const char* path) {
  const std::string now = ReadBytes(path);
  if (now == kOld) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << " holds " << now.size() << " bytes, not its old " << kOld.size();
}

bool Saves(const std::function<void()>& save) {
  try {
    save();
    return true;
  } catch (const report::Failure&) {
    return false;
  }
}

// Creates empty files until the file system has no free inode.
void UseEveryInode() {
  for (int i = 0;; ++i) {
    std::ofstream f("inode" + std::to_string(i));
    if (!f) return;
  }
}

// Fills the remaining blocks into the file filler (made while inodes were free).
void UseEverySpace() {
  std::ofstream fill("filler", std::ios::binary | std::ios::app);
  const std::string block(4096, 'f');
  while (fill.write(block.data(), block.size())) {
  }
}

}  // namespace

// A write past the file-size limit fails part way, as a full disk does.
TEST(FullDisk, AFailedWriteInPlaceKeepsTheOldBytes) {
  TempFolder folder;
  MakeFolderOnlyItsFilesAreWritable(folder);
  const int rc = InChild([&folder] {
    UseStateFolder(folder);
    if (!BecomeNobody()) return kSkip;
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{16384, 16384};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kSkip;
    return Saves([] { store::SaveWholeFile("ro/prop.ini", kNew); }) ? 1 : 0;
  });
  chmod("ro", 0755);
  if (rc == kSkip) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(rc, 0) << "the save past the limit reported success";
  EXPECT_TRUE(HoldsOldBytes("ro/prop.ini"));
}

// A failure at any step of a rewrite in place leaves the old bytes or the new.
TEST(FullDisk, AFailureAtAnyStepOfARewriteInPlaceKeepsAWholeFile) {
  TempFolder folder;
  MakeFolderOnlyItsFilesAreWritable(folder);
  const int rc = InChild([&folder] {
    UseStateFolder(folder);
    if (!BecomeNobody()) return kSkip;
    store::fs::ResetSteps();
    store::SaveWholeFile("ro/prop.ini", kNew);
    const int steps = store::fs::StepsTaken();
    for (int err : {ENOSPC, EIO, EDQUOT}) {
      for (int n = 1; n <= steps; ++n) {
        WriteBytes("ro/prop.ini", kOld);
        store::fs::ResetSteps();
        store::fs::FailStep(n, err);
        const bool saved = Saves([] { store::SaveWholeFile("ro/prop.ini", kNew); });
        store::fs::ResetSteps();
        const std::string now = ReadBytes("ro/prop.ini");
        if (now != (saved ? kNew : kOld)) return 10 + n;
      }
    }
    return 0;
  });
  chmod("ro", 0755);
  if (rc == kSkip) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(rc, 0) << "a torn or emptied file after a failure at step " << rc - 10;
}

// Where neither the folder nor the user's state folder takes the undo record,
// the rewrite is refused before the file changes.
TEST(FullDisk, ARewriteWithNowhereForItsUndoRecordIsRefused) {
  TempFolder folder;
  MakeFolderOnlyItsFilesAreWritable(folder);
  std::filesystem::create_directory("closed");
  chmod("closed", 0555);
  const int rc = InChild([&folder] {
    setenv("XDG_STATE_HOME", folder.Path("closed").c_str(), 1);
    if (!BecomeNobody()) return kSkip;
    return Saves([] { store::SaveWholeFile("ro/prop.ini", kNew); }) ? 1 : 0;
  });
  chmod("ro", 0755);
  if (rc == kSkip) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(rc, 0) << "rewritten without an undo record";
  EXPECT_TRUE(HoldsOldBytes("ro/prop.ini"));
}

TEST(FullDisk, ASetInAFolderThatTakesNoNewFileIsRefusedWhole) {
  TempFolder folder;
  MakeFolderOnlyItsFilesAreWritable(folder);
  const int rc = InChild([&folder] {
    UseStateFolder(folder);
    if (!BecomeNobody()) return kSkip;
    try {
      store::SaveFilesTogether({{"ro/prop.ini", kNew}, {"ro/unused.ini", kNew}});
      return 1;
    } catch (const report::Failure& f) {
      return std::string(f.what()).find("nothing was saved") != std::string::npos ? 0 : 2;
    }
  });
  chmod("ro", 0755);
  if (rc == kSkip) GTEST_SKIP() << "cannot become an ordinary user";
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(HoldsOldBytes("ro/prop.ini"));
  EXPECT_TRUE(HoldsOldBytes("ro/unused.ini"));
}

// A small tmpfs of its own, in a private mount namespace: first without a
// free inode (the file is rewritten in place), then also without a free block.
TEST(FullDisk, NoFreeInodeThenNoFreeBlockOnARealFileSystem) {
  TempFolder folder;
  std::filesystem::create_directory("mnt");
  const std::string mnt = folder.path() + "/mnt";
  const int rc = InChild([&mnt] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k,nr_inodes=64") != 0 || chdir(mnt.c_str()) != 0)
      return kSkip;
    WriteBytes("prop.ini", kOld);
    WriteBytes("unused.ini", kOld);
    WriteBytes("filler", "");
    UseEveryInode();
    // No inode: the single file is rewritten in place, the set refused whole.
    if (!Saves([] { store::SaveWholeFile("prop.ini", kNew); })) return 1;
    if (ReadBytes("prop.ini") != kNew) return 2;
    WriteBytes("prop.ini", kOld);
    if (Saves([] { store::SaveFilesTogether({{"prop.ini", kNew}, {"unused.ini", kNew}}); })) return 3;
    if (ReadBytes("prop.ini") != kOld || ReadBytes("unused.ini") != kOld) return 4;
    // No block either: the larger content does not fit; the old bytes stay.
    UseEverySpace();
    if (Saves([] { store::SaveWholeFile("prop.ini", kNew); })) return 5;
    if (ReadBytes("prop.ini") != kOld) return 6;
    return 0;
  });
  if (rc == kSkip) GTEST_SKIP() << "no private tmpfs here; the injected ENOSPC of the other cases stands in";
  EXPECT_EQ(rc, 0) << "1-2: the in-place save, 3-4: the set, 5-6: the full disk";
}
