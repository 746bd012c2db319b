// What stands in a settings file's place when it is not the user's regular
// file: a FIFO, a device, a link to another owner's file, a dangling link, an
// endless or huge file. Each is refused, promptly and untouched. Also the
// mode of new files while other threads create files. (The library's own
// leftovers: save_set_tests.cpp.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "child_process.h"
#include "report/error_report.h"
#include "store/file_io.h"
#include "sanitizer.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

using namespace velko;
using velko::testing::InChild;
using velko::testing::ReadBytes;
using velko::testing::TempFolder;
using velko::testing::WriteBytes;

namespace {

// The address sanitizer reserves more address space than any limit set here.
constexpr bool kLimitMemory = !velko::testing::kUnderAddressSanitizer;

constexpr const char* kFile = "prop.ini";

struct KindCase {
  const char* name;
  // Puts the thing in kFile's place; returns why the case cannot run here, or "".
  std::function<std::string()> setup;
  // True when the thing is as it was.
  std::function<bool()> untouched;
  // A save over it is refused too (a huge regular file may be replaced).
  bool saveRefused = true;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

bool IsFifo(const char* path) {
  struct stat st {};
  return lstat(path, &st) == 0 && S_ISFIFO(st.st_mode);
}

bool IsCharDevice(const char* path) {
  struct stat st {};
  return lstat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

std::vector<KindCase> Cases() {
  return {
      {"Fifo", [] { return mkfifo(kFile, 0644) == 0 ? "" : "mkfifo fails here"; }, [] { return IsFifo(kFile); }},
      {"LinkToADevice",
       [] {
         // A private copy of the zero device: endless, and no system file at stake.
         if (mknod("zero", S_IFCHR | 0666, makedev(1, 5)) != 0) return "no device nodes here (not root)";
         std::filesystem::create_symlink("zero", kFile);
         return "";
       },
       [] { return IsCharDevice("zero") && std::filesystem::is_symlink(kFile); }},
      {"LinkToAFileOfAnotherOwner",
       [] {
         if (geteuid() != 0) return "needs root to give a file away";
         WriteBytes("theirs.ini", "[Theirs]\r\nk=v\r\n");
         if (chown("theirs.ini", 65534, 65534) != 0) return "chown fails here";
         std::filesystem::create_symlink("theirs.ini", kFile);
         return "";
       },
       [] { return ReadBytes("theirs.ini") == "[Theirs]\r\nk=v\r\n" && std::filesystem::is_symlink(kFile); }},
      {"DanglingLinkOutOfTheFolder",
       [] {
         std::filesystem::create_directory("elsewhere");
         std::filesystem::create_symlink("elsewhere/new.ini", kFile);
         return "";
       },
       [] { return !std::filesystem::exists("elsewhere/new.ini") && std::filesystem::is_symlink(kFile); }},
      {"FileOver64MiB",
       [] {
         WriteBytes(kFile, "");
         std::filesystem::resize_file(kFile, (64u << 20) + 1);  // sparse
         return "";
       },
       [] { return std::filesystem::file_size(kFile) == (64u << 20) + 1; }, false},
  };
}

class FileKinds : public ::testing::TestWithParam<KindCase> {};

// Exit codes of the child.
enum : int { kRefused = 0, kReadAccepted = 1, kSaveAccepted = 2, kCreated = 3 };

}  // namespace

TEST_P(FileKinds, ReadAndSaveRefuseItPromptlyAndLeaveItAlone) {
  TempFolder folder;
  const KindCase& c = GetParam();
  if (const std::string why = c.setup(); !why.empty()) GTEST_SKIP() << why;
  const int rc = InChild([&c] {
    alarm(10);  // a hang ends the child with SIGALRM
    if (kLimitMemory) {
      rlimit limit{1u << 30, 1u << 30};
      setrlimit(RLIMIT_AS, &limit);
    }
    try {
      if (store::ReadWholeFile(kFile)) return kReadAccepted;
    } catch (const report::Failure&) {
    }
    if (!c.saveRefused) return kRefused;
    try {
      store::SaveWholeFile(kFile, "[New]\r\nk=v\r\n");
      return kSaveAccepted;
    } catch (const report::Failure&) {
    }
    // An existing regular file counts as created; anything else must not be made.
    if (store::CreateEmptyFile(kFile) && !std::filesystem::is_regular_file(kFile)) return kCreated;
    return kRefused;
  });
  EXPECT_EQ(rc, kRefused) << c.name << " (1: read, 2: saved, 3: created, 99: threw, 114: hung)";
  EXPECT_TRUE(c.untouched()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(InThePlaceOfASettingsFile, FileKinds, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileKindsLinks, ALinkToTheUsersOwnFileIsFollowedAndStays) {
  TempFolder folder;
  std::filesystem::create_directory("real");
  WriteBytes("real/prop.ini", "old");
  std::filesystem::create_symlink("real/prop.ini", kFile);
  EXPECT_EQ(store::ReadWholeFile(kFile).value_or(""), "old");
  store::SaveWholeFile(kFile, "new");
  EXPECT_TRUE(std::filesystem::is_symlink(kFile));
  EXPECT_EQ(ReadBytes("real/prop.ini"), "new");
}

// Another thread of the host creates files while new settings files are
// saved: its files get exactly the mode its umask gives, never more.
TEST(NewFileMode, SavesDoNotWidenTheModeOfFilesOtherThreadsCreate) {
  TempFolder folder;
  const mode_t previous = umask(022);
  std::atomic<bool> stop{false};
  std::atomic<int> created{0}, tooOpen{0};
  std::thread host([&] {
    for (int i = 0; !stop; ++i) {
      const std::string name = "host" + std::to_string(i % 64);
      int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      if (fd < 0) continue;
      struct stat st {};
      fstat(fd, &st);
      close(fd);
      unlink(name.c_str());
      ++created;
      tooOpen += (st.st_mode & 0022) != 0;
    }
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int saves = 0;
  for (; std::chrono::steady_clock::now() < end; ++saves) {
    store::SaveWholeFile("new.ini", "[S]\r\n");
    struct stat st {};
    stat("new.ini", &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    unlink("new.ini");
  }
  stop = true;
  host.join();
  umask(previous);
  std::cout << "saves of new files: " << saves << ", files made by another thread: " << created
            << ", of them world-writable: " << tooOpen << "\n";
  EXPECT_GT(created, 0);
  EXPECT_EQ(tooOpen, 0);
}
