// A save that cannot be completed reports its box, returns false and leaves
// the old file byte for byte; links survive a save.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "report/message_box.h"
#include "store/file_io.h"
#include "store/settings_store.h"
#include "child_process.h"
#include "support/file_bytes.h"
#include "support/recording_port.h"
#include "support/temp_folder.h"

using namespace velko;
#ifndef _WIN32
using velko::testing::InChild;
#endif
using velko::testing::ReadBytes;
using velko::testing::RecordingPort;
using velko::testing::TempFolder;
using velko::testing::WriteBytes;

namespace {

// The names are relative, so they lead into whichever TempFolder the running test has made its
// current folder.
const store::FileNames kFiles{"prop.ini", "unused.ini", "dir.ini"};
const std::string kOldProp = "[Property_Version]\r\nIniVersion=V1.61\r\n\r\n[Def_Pages]\r\nA=0,2,0,170,170,PatInfo,1\r\n\r\n";
const std::string kOldDir = "[Pages]\r\nP=PatientDir\r\n\r\n";

// Tables filled from the defaults, so the writers have something to write.
store::Tables DefaultTables() {
  store::Tables t;
  store::FillPropDefaultTables(t);
  store::FillDirDefaultTables(t);
  store::RestorePropTables(t);
  store::RestoreDirTables(t);
  return t;
}

// The default-section writers and both user writers, each of which must fail cleanly.
struct Writer {
  const char* name;
  // Returns what the writer returned, so false stands for a refused save. The tables go in by
  // non-const reference, which is why the tests build new ones for each run.
  std::function<bool(store::Tables&)> run;
};
const std::vector<Writer> kWriters = {
    {"SetPropDef", [](store::Tables& t) { return store::SetPropDef(kFiles, t); }},
    {"SetDirDef", [](store::Tables& t) { return store::SetDirDef(kFiles, t); }},
    {"SetPropIni", [](store::Tables& t) { return store::SetPropIni(kFiles, t, store::PropSnapshot{}); }},
    {"SetDirIni", [](store::Tables& t) { return store::SetDirIni(kFiles, t, store::DirSnapshot{}); }},
};

class ReadOnlyFiles : public ::testing::TestWithParam<Writer> {};

}  // namespace

TEST_P(ReadOnlyFiles, AreNeverReplaced) {
  TempFolder folder;
  WriteBytes("prop.ini", kOldProp);
  WriteBytes("unused.ini", "");
  WriteBytes("dir.ini", kOldDir);
  // On POSIX, renaming over a file needs write permission on its folder, not on the file. Mode
  // 0444 alone would therefore not stop a replacement; the writer has to refuse by itself.
  for (const char* f : {"prop.ini", "unused.ini", "dir.ini"}) chmod(f, 0444);
  RecordingPort port;
  // Declared after the port it points to, so it is destroyed first.
  report::ScopedMessageBoxPort scope(&port);
  store::Tables tables = DefaultTables();
  EXPECT_FALSE(GetParam().run(tables));
  EXPECT_FALSE(port.shown.empty());
  EXPECT_EQ(ReadBytes("prop.ini"), kOldProp);
  EXPECT_EQ(ReadBytes("unused.ini"), "");
  EXPECT_EQ(ReadBytes("dir.ini"), kOldDir);
}

// The writer's name becomes the end of the test name, as in AreNeverReplaced/SetPropDef, so names
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Writers, ReadOnlyFiles, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
TEST(SaveFaults, FolderAnOrdinaryUserMayNotWrite) {
  GTEST_SKIP() << "wine keeps no access lists, so no folder refuses new files to this user";
}
#else
TEST(SaveFaults, FolderAnOrdinaryUserMayNotWrite) {
  TempFolder folder;
  WriteBytes("prop.ini", kOldProp);
  WriteBytes("unused.ini", "");
  WriteBytes("dir.ini", kOldDir);
  chmod(folder.path().c_str(), 0755);
  // With folder 0755 and files 0644, another user can neither create a file here nor rewrite an
  // old one in place, so both ways to save are closed.
  for (const char* f : {"prop.ini", "unused.ini", "dir.ini"}) chmod(f, 0644);
  // The change of user ends with the child. It reports by exit code: 2 no change of user, 3 a
  // writer succeeded, 4 fewer boxes than writers.
  const int rc = InChild([] {
    if (!velko::testing::BecomeNobody()) return 2;
    RecordingPort port;
    report::ScopedMessageBoxPort scope(&port);
    for (const auto& writer : kWriters) {
      store::Tables tables = DefaultTables();
      if (writer.run(tables)) return 3;
    }
    return port.shown.size() >= kWriters.size() ? 0 : 4;
  });
  // Without root, code 3 is put down to the user owning the folder and skipped; under root it
  // stays a failure.
  if (geteuid() != 0 && rc == 3) GTEST_SKIP() << "the folder belongs to this user";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadBytes("prop.ini"), kOldProp);
  EXPECT_EQ(ReadBytes("dir.ini"), kOldDir);
}
#endif

TEST(SaveFaults, ParentIsARegularFile) {
  TempFolder folder;
  WriteBytes("file", "not a folder");
  // A path through a regular file cannot be opened by any user, so this case needs no change of
  // user or mode.
  const store::FileNames files{"file/prop.ini", "file/unused.ini", "file/dir.ini"};
  RecordingPort port;
  report::ScopedMessageBoxPort scope(&port);
  store::Tables tables = DefaultTables();
  EXPECT_FALSE(store::SetPropDef(files, tables));
  EXPECT_FALSE(store::SetDirDef(files, tables));
  EXPECT_EQ(port.shown.size(), 2u);
  EXPECT_EQ(ReadBytes("file"), "not a folder");
}

#ifdef _WIN32
TEST(SaveFaults, DiskFullPartWayKeepsTheOldFile) {
  GTEST_SKIP() << "needs fork and setrlimit: file_io_win32_tests.cpp limits the wine process instead";
}
#else
TEST(SaveFaults, DiskFullPartWayKeepsTheOldFile) {
  TempFolder folder;
  // The old content is 82 + 52 = 134 bytes, well below the 512-byte limit set later, so only the
  // larger new content can run into it.
  const std::string old = kOldProp + std::string(50, ';') + "\r\n";
  WriteBytes("prop.ini", old);
  WriteBytes("unused.ini", "[Unused_List]\r\nX=1,2,3,4,1\r\n\r\n");
  WriteBytes("dir.ini", kOldDir);
  const int rc = InChild([] {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    rlimit limit{512, 512};
    // The limit holds for the child alone, so the parent can still write files. Codes 3 and 4 tell
    // which save wrongly succeeded, 5 a wrong number of boxes.
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    RecordingPort port;
    report::ScopedMessageBoxPort scope(&port);
    store::Tables tables = DefaultTables();
    if (store::SetPropDef(kFiles, tables)) return 3;
    if (store::SetDirDef(kFiles, tables)) return 4;
    return port.shown.size() == 2 ? 0 : 5;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadBytes("prop.ini"), old);
  EXPECT_EQ(ReadBytes("dir.ini"), kOldDir);
  EXPECT_EQ(ReadBytes("unused.ini"), "[Unused_List]\r\nX=1,2,3,4,1\r\n\r\n");
  // No temporary file is left behind.
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().rfind(".velko", 0), std::string::npos) << entry.path();
}
#endif

TEST(SaveFaults, SymlinkStaysALinkAndItsTargetGetsTheContent) {
#ifdef _WIN32
  // The skip returns from the test, so the rest is compiled on Windows but not run.
  GTEST_SKIP() << "MinGW's std::filesystem makes no symbolic links: file_io_win32_tests.cpp";
#endif
  TempFolder folder;
  std::filesystem::create_directory("real");
  WriteBytes("real/dir.ini", kOldDir);
  std::filesystem::create_symlink("real/dir.ini", "dir.ini");
  store::Tables tables = DefaultTables();
  ASSERT_TRUE(store::SetDirDef(kFiles, tables));
  // A rename onto the link's own name would put a regular file in its place and leave the target
  // old.
  EXPECT_TRUE(std::filesystem::is_symlink("dir.ini"));
  const std::string written = ReadBytes("real/dir.ini");
  EXPECT_NE(written, kOldDir);
  // A search with rfind from position 0 tests for a prefix: the user's section stays first,
  // unchanged, and the defaults follow it.
  EXPECT_EQ(written.rfind("[Pages]\r\nP=PatientDir\r\n\r\n[Default_Pages]\r\n", 0), 0u);
}

TEST(SaveFaults, PermissionsOfTheOldFileAreKept) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have attributes, not modes: file_io_win32_tests.cpp";
#endif
  TempFolder folder;
  WriteBytes("dir.ini", kOldDir);
  // Mode 0640 differs from the 0644 a new file gets under the common umask 022, so a replacement
  // that dropped the old mode would show.
  chmod("dir.ini", 0640);
  store::Tables tables = DefaultTables();
  ASSERT_TRUE(store::SetDirDef(kFiles, tables));
  struct stat st {};
  ASSERT_EQ(stat("dir.ini", &st), 0);
  // The mask drops the file type bits: 0100640 & 07777 gives 0640.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}
