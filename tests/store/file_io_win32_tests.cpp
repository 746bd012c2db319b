// What the Windows file system makes the file access do: attributes instead
// of modes, Shift-JIS names through the wide API, files other programs hold
// open, the current directory as "\"-joined path.
#include <windows.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "store/file_io.h"
#include "store/file_system.h"
#include "store/settings_store.h"
#include "test_support.h"
#include "text/wide_win32.h"

namespace velko::store::testing {
namespace {

class FileIoWin32Test : public StoreTest {
 protected:
  std::wstring WPath(const std::wstring& name) const { return std::filesystem::path(dir_).wstring() + L"\\" + name; }
  DWORD Attributes(const std::string& name) const { return GetFileAttributesA(Path(name).c_str()); }
  // The library's files left in the folder but its lock file, which stays.
  int Leftovers() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      n += e.path().filename().wstring().rfind(L".velko", 0) == 0 && e.path().filename() != fs::kLockFileName;
    return n;
  }
};

TEST_F(FileIoWin32Test, ReadOnlyAttributeIsNeverReplaced) {
  WriteBytes(Path("ro.ini"), "old");
  WriteBytes(Path("b.ini"), "old b");
  ASSERT_TRUE(SetFileAttributesA(Path("ro.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(SaveWholeFile(Path("ro.ini"), "new"), report::Failure);
  EXPECT_THROW(SaveFilesTogether({{Path("b.ini"), "new b"}, {Path("ro.ini"), "new"}}), report::Failure);
  EXPECT_EQ(ReadBytes(Path("ro.ini")), "old");
  EXPECT_EQ(ReadBytes(Path("b.ini")), "old b");
  EXPECT_EQ(Leftovers(), 0);
  SetFileAttributesA(Path("ro.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileIoWin32Test, AttributesOfTheOldFileAreKept) {
  WriteBytes(Path("h.ini"), "old");
  ASSERT_TRUE(SetFileAttributesA(Path("h.ini").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  SaveWholeFile(Path("h.ini"), "new");
  EXPECT_EQ(ReadBytes(Path("h.ini")), "new");
  EXPECT_TRUE(Attributes("h.ini") & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(Leftovers(), 0);
}

// The code page of paths set as the library's entry sets it on a system of
// ANSI code page 1252: names are read in it, whole sets and folders too, and
// bytes it does not read as characters are refused before anything is made.
TEST_F(FileIoWin32Test, NamesInTheCodePageOfPathsReachTheWideApi) {
  struct RestoreCodePage {
    unsigned was = text::PathCodePage();
    ~RestoreCodePage() { text::SetPathCodePage(was); }
  } restore;
  text::SetPathCodePage(1252);
  ASSERT_TRUE(CreateDirectoryW(WPath(L"Donn\u00e9es").c_str(), nullptr));
  SaveFilesTogether({{Path("R\xE9glages.ini"), "prop"}, {Path("Donn\xE9""es\\\xC7\xE0.ini"), "unused"}});
  EXPECT_NE(GetFileAttributesW(WPath(L"R\u00e9glages.ini").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW(WPath(L"Donn\u00e9es\\\u00c7\u00e0.ini").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(fs::ReadRegularFile(Path("Donn\xE9""es\\\xC7\xE0.ini")), std::optional<std::string>("unused"));
  EXPECT_EQ(fs::FolderOf(Path("Donn\xE9""es\\\xC7\xE0.ini")), Path("Donn\xE9""es"));

  text::SetPathCodePage(932);
  EXPECT_THROW(SaveWholeFile(Path("a\x81.ini"), "x"), report::Failure);
  EXPECT_EQ(Leftovers(), 0);
}

// 表 is 95 5C: its second byte is the separator's byte, and no ANSI code page
// but 932 reads the name right.
TEST_F(FileIoWin32Test, ShiftJisNamesReachTheWideApi) {
  const std::string name = Sjis("表示設定.ini");
  SaveWholeFile(Path(name), "content");
  EXPECT_NE(GetFileAttributesW(WPath(L"表示設定.ini").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(IsExistingFile(Path(name)));
  EXPECT_EQ(ReadWholeFile(Path(name)).value_or(""), "content");
  EXPECT_EQ(FilePath(name), dir_ + "\\" + name);
  EXPECT_TRUE(FileExists(name));
  EXPECT_TRUE(CreateEmptyFile(Path(Sjis("新規.ini"))));
  EXPECT_NE(GetFileAttributesW(WPath(L"新規.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileIoWin32Test, FolderCodePage932CannotNameIsLeftToTheSystem) {
  ASSERT_TRUE(CreateDirectoryW(WPath(L"한글").c_str(), nullptr));
  ASSERT_TRUE(SetCurrentDirectoryW(WPath(L"한글").c_str()));
  EXPECT_EQ(FilePath("x.ini"), ".\\x.ini");
  SaveWholeFile(FilePath("x.ini"), "in the folder");
  SetCurrentDirectoryA(dir_.c_str());
  EXPECT_NE(GetFileAttributesW(WPath(L"한글\\x.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The host may hold a file open: a save that cannot replace it fails and
// leaves it (and the other files of the set) as they were.
TEST_F(FileIoWin32Test, FileHeldOpenByAnotherProgramIsLeftWhole) {
  WriteBytes(Path("a.ini"), "old a");
  WriteBytes(Path("b.ini"), "old b");
  WriteBytes(Path("held.ini"), "old held");
  {
    HANDLE exclusive = CreateFileA(Path("held.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_THROW(SaveWholeFile(Path("held.ini"), "new"), report::Failure);
    CloseHandle(exclusive);
  }
  // Shared for reading and writing but not for deleting: no replacement can
  // take its name, which is seen before the other files are put in place.
  HANDLE shared = CreateFileA(Path("held.ini").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(shared, INVALID_HANDLE_VALUE);
  EXPECT_THROW(SaveFilesTogether({{Path("a.ini"), "new a"}, {Path("b.ini"), "new b"}, {Path("held.ini"), "new"}}),
               report::Failure);
  CloseHandle(shared);
  EXPECT_EQ(ReadBytes(Path("a.ini")), "old a");
  EXPECT_EQ(ReadBytes(Path("b.ini")), "old b");
  EXPECT_EQ(ReadBytes(Path("held.ini")), "old held");
  EXPECT_EQ(Leftovers(), 0);
}

TEST_F(FileIoWin32Test, SetIsSavedWhole) {
  WriteBytes(Path("a.ini"), "old a");
  SaveFilesTogether({{Path("a.ini"), "new a"}, {Path("n.ini"), "new n"}});
  EXPECT_EQ(ReadBytes(Path("a.ini")), "new a");
  EXPECT_EQ(ReadBytes(Path("n.ini")), "new n");
  EXPECT_EQ(Leftovers(), 0);
}

// wine writes through the process's own file descriptors, so a file size
// limit set on the process (tests/store/CMakeLists.txt) makes a write stop
// part-way, as a full disk does.
TEST_F(FileIoWin32Test, WriteFailingPartWayLeavesOldFilesWhole) {
  if (!std::getenv("VELKO_FILE_SIZE_LIMIT")) GTEST_SKIP() << "runs in its own CTest entry, under a file size limit";
  const std::string old(1000, 'o');
  WriteBytes(Path("big.ini"), old);
  WriteBytes(Path("a.ini"), "old a");
  EXPECT_THROW(SaveWholeFile(Path("big.ini"), std::string(200000, 'n')), report::Failure);
  EXPECT_THROW(SaveFilesTogether({{Path("a.ini"), "new a"}, {Path("big.ini"), std::string(200000, 'n')}}),
               report::Failure);
  EXPECT_EQ(ReadBytes(Path("big.ini")), old);
  EXPECT_EQ(ReadBytes(Path("a.ini")), "old a");
  EXPECT_EQ(Leftovers(), 0);
}

TEST_F(FileIoWin32Test, SymbolicLinkIsSavedThrough) {
  std::filesystem::create_directory(Path("real"));
  WriteBytes(Path("real/t.ini"), "old");
  if (!CreateSymbolicLinkW(WPath(L"link.ini").c_str(), L"real\\t.ini", 0))
    GTEST_SKIP() << "this system makes no symbolic links for this user";
  if (ReadBytes(Path("link.ini")) != "old") GTEST_SKIP() << "this system's link does not lead to its file";
  SaveWholeFile(Path("link.ini"), "new");
  EXPECT_TRUE(Attributes("link.ini") & FILE_ATTRIBUTE_REPARSE_POINT);
  EXPECT_EQ(ReadBytes(Path("real/t.ini")), "new");
}

// The folder lock is held across threads and spellings of the folder (as
// another process would take it): the second waits for the first.
TEST_F(FileIoWin32Test, FolderLockMakesAnotherHolderWait) {
  std::string upper = dir_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const fs::FolderLock lock = fs::LockFolder(dir_);
  ASSERT_NE(lock.handle, 0) << "no lock here";
  std::chrono::steady_clock::duration waited{};
  std::thread other([&] {
    const auto start = std::chrono::steady_clock::now();
    const fs::FolderLock second = fs::LockFolder(upper + "\\");
    waited = std::chrono::steady_clock::now() - start;
    fs::UnlockFolder(second);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  fs::UnlockFolder(lock);
  other.join();
  EXPECT_GE(waited, std::chrono::milliseconds(250));
  EXPECT_LT(waited, std::chrono::seconds(5));
}

// A file rewritten in place (no temporary file could be made) holds its old
// bytes or its new ones whichever step fails, growing or shrinking.
TEST_F(FileIoWin32Test, AFailureAtAnyStepOfARewriteInPlaceKeepsAWholeFile) {
  const std::string old(5000, 'o');
  for (const std::string& now : {std::string(9000, 'n'), std::string(100, 'n')}) {
    WriteBytes(Path("f.ini"), old);
    fs::ResetSteps();
    fs::RewriteInPlace(Path("f.ini"), now);
    const int steps = fs::StepsTaken();
    ASSERT_GT(steps, 3);
    for (int n = 1; n <= steps; ++n) {
      WriteBytes(Path("f.ini"), old);
      fs::ResetSteps();
      fs::FailStep(n, n % 2 ? ENOSPC : EIO);
      bool saved = true;
      try {
        fs::RewriteInPlace(Path("f.ini"), now);
      } catch (const report::Failure&) {
        saved = false;
      }
      fs::ResetSteps();
      EXPECT_EQ(ReadBytes(Path("f.ini")), saved ? now : old) << "step " << n << " of " << steps;
    }
  }
}

// A folder or an over-large file in a settings file's place is refused and left alone.
TEST_F(FileIoWin32Test, WhatIsNoSettingsFileIsRefusedUntouched) {
  ASSERT_TRUE(CreateDirectoryA(Path("dir.ini").c_str(), nullptr));
  EXPECT_THROW(ReadWholeFile(Path("dir.ini")), report::Failure);
  EXPECT_THROW(SaveWholeFile(Path("dir.ini"), "new"), report::Failure);
  EXPECT_FALSE(IsExistingFile(Path("dir.ini")));
  EXPECT_FALSE(CreateEmptyFile(Path("dir.ini")));
  EXPECT_TRUE(std::filesystem::is_directory(Path("dir.ini")));
  WriteBytes(Path("big.ini"), "");
  std::filesystem::resize_file(Path("big.ini"), fs::kMaxFileSize + 1);
  EXPECT_THROW(ReadWholeFile(Path("big.ini")), report::Failure);
  EXPECT_EQ(std::filesystem::file_size(Path("big.ini")), fs::kMaxFileSize + 1);
  EXPECT_EQ(Leftovers(), 0);
}

// Names with "\" and "/" mixed, and double-byte characters whose second
// byte is 0x5C, split where the separators are.
TEST_F(FileIoWin32Test, PathsSplitAtEitherSeparatorByCharacter) {
  const std::string hyo = Sjis("表");  // 95 5C
  EXPECT_EQ(fs::FolderOf("C:\\a/" + hyo), "C:\\a");
  EXPECT_EQ(fs::NameOf("C:\\a/" + hyo), hyo);
  EXPECT_EQ(fs::FolderOf(hyo + "\\x.ini"), hyo);
  EXPECT_EQ(fs::FolderOf(hyo), ".");
  EXPECT_EQ(fs::FolderOf("C:\\x.ini"), "C:\\");
  EXPECT_EQ(fs::InFolder("C:\\", "x.ini"), "C:\\x.ini");
  EXPECT_EQ(fs::InFolder(hyo, "x.ini"), hyo + "\\x.ini");
  EXPECT_EQ(fs::Absolute(dir_ + "/./" + hyo), dir_ + "\\" + hyo);
}

}  // namespace
}  // namespace velko::store::testing
