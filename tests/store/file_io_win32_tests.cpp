// What the Windows file system makes the file access do: attributes instead
// of modes, Shift-JIS names through the wide API, files other programs hold
// open, the current directory as "\"-joined path.
#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "store/file_io.h"
#include "store/settings_store.h"
#include "test_support.h"

namespace velko::store::testing {
namespace {

class FileIoWin32Test : public StoreTest {
 protected:
  std::wstring WPath(const std::wstring& name) const { return std::filesystem::path(dir_).wstring() + L"\\" + name; }
  DWORD Attributes(const std::string& name) const { return GetFileAttributesA(Path(name).c_str()); }
  // Names in the folder that start with the temporary prefix.
  int Leftovers() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      n += e.path().filename().wstring().rfind(L".velko", 0) == 0;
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
  // Shared for reading and writing but not for deleting: every check passes,
  // the replacement itself fails after the other files were put in place.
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

}  // namespace
}  // namespace velko::store::testing
