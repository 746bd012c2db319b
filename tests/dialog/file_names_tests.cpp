// Names the host passes from the root or with folders: each file is read and
// saved where its name leads, the set saved as one, and a name whose folder is
// not there is refused with a box before anything is written.
#include "dialog_fixture.h"
#include "store/file_system.h"

namespace velko::dialog::testing {
namespace {

namespace fs = std::filesystem;

struct NamesRow {
  const char* name;
  // "@" stands for a folder outside the current directory, named from the root.
  const char* prop;
  const char* unused;
  const char* dir;
};

class FileNamesTest : public DialogTest {
 protected:
  FileNamesTest() {
    fs::create_directories(here_);
    fs::create_directories(elsewhere_);
    fs::create_directories(reference_);
    Enter(here_);
  }

  static void Enter(const fs::path& folder) { fs::current_path(folder); }

  // A row's name with "@" made the outside folder.
  std::string Named(const char* name) const {
    const std::string n = name;
    return n.rfind('@', 0) == 0 ? elsewhere_.string() + n.substr(1) : n;
  }
  // A row's name as a path, and where it leads.
  fs::path Spelt(const char* name) const {
    const std::string n = Named(name);
    return fs::path(n).is_absolute() ? fs::path(n) : here_ / n;
  }
  fs::path FileOf(const char* name) const { return fs::weakly_canonical(Spelt(name)); }

  // Every file under the test's folder, by path (but the lock file a Windows
  // folder keeps).
  std::vector<std::string> AllFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder_))
      if (e.is_regular_file() && e.path().filename() != store::fs::kLockFileName)
        out.push_back(fs::weakly_canonical(e.path()).string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Closed without files (the defaults written), then a property tick, a
  // directory tick and OK.
  void EditAndSave(const store::FileNames& names) {
    names_ = names;
    Open();
    ASSERT_TRUE(g().Click("BbtnCancel"));
    Open();
    ASSERT_TRUE(g().ToggleCheck("LstvProp1", 0));
    ASSERT_TRUE(g().PickTab("PageCustom", 1));
    ASSERT_TRUE(g().ToggleCheck("LstvDir1", 0));
    ASSERT_TRUE(g().Click("BbtnOk"));
    EXPECT_TRUE(window().Closed());
    EXPECT_TRUE(Boxes().empty());
  }

  fs::path here_ = folder_ / "current";
  fs::path elsewhere_ = folder_ / "elsewhere";
  fs::path reference_ = folder_ / "reference";
};

class FileNamesSavedTest : public FileNamesTest, public ::testing::WithParamInterface<NamesRow> {};

// The same edits give the same bytes as with plain names, in the files the
// names lead to, and nothing of the save is left behind.
TEST_P(FileNamesSavedTest, WrittenWhereTheNamesLeadAsWithPlainNames) {
  const NamesRow& row = GetParam();
  for (const char* name : {row.prop, row.unused, row.dir}) fs::create_directories(Spelt(name).parent_path());
  ASSERT_NO_FATAL_FAILURE(EditAndSave({Named(row.prop), Named(row.unused), Named(row.dir)}));
  const std::vector<std::string> written = AllFiles();

  Enter(reference_);
  ASSERT_NO_FATAL_FAILURE(EditAndSave({kProp, kUnused, kDir}));
  Enter(here_);
  const std::pair<const char*, const char*> files[] = {{row.prop, kProp}, {row.unused, kUnused}, {row.dir, kDir}};
  for (const auto& [name, plain] : files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(FileOf(name)));
    EXPECT_EQ(ReadFile(FileOf(name).string()), ReadFile((reference_ / plain).string()));
  }
  std::vector<std::string> expected;
  for (const char* name : {row.prop, row.unused, row.dir}) expected.push_back(FileOf(name).string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(written, expected);  // no journal, temporary or lock file stays beside them

  // Read back from where they are: the ticks were kept.
  Open();
  EXPECT_FALSE(OkEnabled());
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNamesSavedTest,
    ::testing::Values(NamesRow{"all three from the root", "@/prop.ini", "@/unused.ini", "@/dir.ini"},
                      NamesRow{"the property file from the root", "@/prop.ini", "unused.ini", "dir.ini"},
                      NamesRow{"the unused file in a subfolder", "prop.ini", "sub/unused.ini", "dir.ini"},
                      NamesRow{"each in a folder of its own", "@/a/prop.ini", "@/b/unused.ini", "sub/dir.ini"},
                      NamesRow{"from the root with dots", "@/./x/../prop.ini", "@//unused.ini", "./dir.ini"}),
    NameOfRow{});

struct MissingFolderRow {
  const char* name;
  NamesRow names;
  bool propSideRefused;  // the property and unused files are read and saved as one
  bool dirSideRefused;
};

class FileNamesRefusedTest : public FileNamesTest, public ::testing::WithParamInterface<MissingFolderRow> {};

// A folder that is not there: one box per side it holds a file of, at the
// show, and no file of that side written, also when the dialog is closed.
// The other side is read and closed as always.
TEST_P(FileNamesRefusedTest, FolderNotThereRefusesItsSide) {
  const MissingFolderRow& row = GetParam();
  names_ = {Named(row.names.prop), Named(row.names.unused), Named(row.names.dir)};
  Open();
  const std::string notThere = J("フォルダがないため、読み込みも書き込みもしません。");
  std::vector<std::string> where;
  for (const Box& box : Boxes()) {
    EXPECT_EQ(box.caption, J("読み込みエラー"));
    EXPECT_NE(box.text.find(notThere), std::string::npos) << text::Cp932ToUtf8(box.text);
    where.push_back(box.text.substr(0, box.text.find(':')));
  }
  std::vector<std::string> expectedWhere;
  if (row.propSideRefused) expectedWhere.push_back("TFrmCustom.GetPropIni");
  if (row.dirSideRefused) expectedWhere.push_back("TFrmCustom.GetDirIni");
  EXPECT_EQ(where, expectedWhere);
  boxes().Clear();
  ASSERT_TRUE(g().Click("BbtnCancel"));
  EXPECT_TRUE(window().Closed());

  std::vector<std::string> expected;
  if (!row.propSideRefused)
    for (const char* name : {row.names.prop, row.names.unused}) expected.push_back(FileOf(name).string());
  if (!row.dirSideRefused) expected.push_back(FileOf(row.names.dir).string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(AllFiles(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FileNamesRefusedTest,
    ::testing::Values(
        MissingFolderRow{"a relative folder not there", {"", "nosuch/prop.ini", "unused.ini", "dir.ini"}, true, false},
        MissingFolderRow{"an absolute folder not there", {"", "@/nosuch/prop.ini", "@/nosuch/unused.ini", "dir.ini"},
                         true, false},
        MissingFolderRow{"only the unused file's folder not there", {"", "prop.ini", "@/nosuch/unused.ini", "dir.ini"},
                         true, false},
        MissingFolderRow{"the directory file's folder not there", {"", "prop.ini", "unused.ini", "nosuch/dir.ini"},
                         false, true},
        MissingFolderRow{"no folder there", {"", "@/a/prop.ini", "@/b/unused.ini", "@/c/dir.ini"}, true, true}),
    NameOfRow{});

}  // namespace
}  // namespace velko::dialog::testing
