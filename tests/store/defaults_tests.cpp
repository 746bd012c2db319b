// The built-in table and the restore: the defaults
// written into empty files (tests/fixtures/defaults), read-then-write.
#include <sys/stat.h>

#include "store/default_table.h"
#include "store/store_texts.h"
#include "test_support.h"

namespace velko::store::testing {
namespace {

// Checks a built-in row table at three levels: its raw layout, the tables filled from it in
// memory, and the ini files written from those tables. The plain tests touch no files, while this
// fixture adds a directory, file names and a port that records message boxes. Default tables must
// be filled before anything is restored or written, since the restore and the Set functions take
// their rows from them. Successful runs are compared with fixture files and must show no box;
// failing runs must return false and show exactly one.
class DefaultsTest : public StoreTest {
 protected:
  // What the dialog does with no files: defaults, restore, save on close.
  void WriteDefaultsIntoEmptyFiles() {
    t_ = DefaultTables();
    // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(SetPropDef(files_, t_));
    ASSERT_TRUE(SetPropIni(files_, t_, DefaultPropSnapshot(t_)));
    ASSERT_TRUE(SetDirDef(files_, t_));
    ASSERT_TRUE(SetDirIni(files_, t_, DefaultDirSnapshot(t_)));
  }
  Tables t_;
};

TEST(DefaultTable, RowsRunsAndBytes) {
  const auto& rows = DefaultTable();
  ASSERT_EQ(rows.size(), kDefaultTableRows);
  auto sectionOf = [&](std::size_t i) { return rows[i].Section; };
  EXPECT_EQ(sectionOf(kRunDefPages.first), "Default_Def_Pages");
  EXPECT_EQ(sectionOf(kRunDetailPages.first + 7), "Default_Detail_Pages");
  EXPECT_EQ(sectionOf(kRunDirPages.first), "Default_Pages");
  EXPECT_EQ(sectionOf(kRunItems.first), "Default_PatInfo");
  EXPECT_EQ(sectionOf(kRunItems.first + kRunItems.count - 1), "Default_DcmInfo");
  EXPECT_EQ(sectionOf(kRunUnused.first), "Default_Unused_List");
  EXPECT_EQ(sectionOf(kRunDirColumns.first), "Default_PatientDir");
  // This index is a literal, so rows added or removed earlier in the table shift what it hits,
  // unlike the run-based lookups above.
  EXPECT_EQ(sectionOf(190), "Default_SliceDir");
  EXPECT_EQ(rows[kRunItems.first + 3].Ident, "\x8C\x9F\x8D\xB8\x93\xFA\x81\x5E\x93\x6F\x98\x5E\x93\xFA");  // 検査日／登録日
  // The literal is split because a hex escape takes every hex digit that follows: without the
  // break, the c of "cm" would become part of the escape.
  EXPECT_EQ(rows[kRunItems.first + 14 + 18].Ident, "DLP(mGy\xA5" "cm)");
  EXPECT_EQ(rows[kRunDefPages.first + 1].Ident, "\xBD\xB7\xAC\xDD\x8F\xEE\x95\xF1");  // ｽｷｬﾝ情報
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // section has the prefix.
  for (const auto& r : rows) EXPECT_EQ(r.Section.rfind("Default_", 0), 0u);
}

// The runs follow each other through the whole table, each made of whole
// sections, with a page row and an item section for every page of the dialog.
TEST(DefaultTable, RunsTileTheTableInWholeSections) {
  const auto& rows = DefaultTable();
  const TableRun runs[] = {kRunDefPages, kRunDetailPages, kRunDirPages, kRunItems, kRunUnused, kRunDirColumns};
  // Holds the end of the previous run. A gap makes the next run start above it and an overlap
  // below it, so one equality catches both.
  std::size_t next = 0;
  for (const TableRun& run : runs) {
    SCOPED_TRACE(run.first);
    ASSERT_GT(run.count, 0u);
    EXPECT_EQ(run.first, next);
    // The first run starts at row 0 and has no row before it to compare with.
    if (run.first > 0) {
      EXPECT_NE(rows[run.first - 1].Section, rows[run.first].Section);
    }
    next = run.first + run.count;
  }
  EXPECT_EQ(next, rows.size());
  EXPECT_EQ(next, kDefaultTableRows);

  // Counts a section at the run's first row and at every change of name after it, so rows A, A, B
  // give 2. The test for the first row comes first, which keeps i - 1 from being evaluated at row
  // 0.
  auto sectionsIn = [&](const TableRun& run) {
    std::size_t n = 0;
    for (std::size_t i = run.first; i < run.first + run.count; ++i)
      n += i == run.first || rows[i].Section != rows[i - 1].Section;
    return n;
  };
  EXPECT_EQ(kRunDetailPages.count, kPropPageCount);
  EXPECT_EQ(sectionsIn(kRunItems), kPropPageCount);
  EXPECT_EQ(kRunDirPages.count, kDirPageCount);
  EXPECT_EQ(sectionsIn(kRunDirColumns), kDirPageCount);
  for (const TableRun* single : {&kRunDefPages, &kRunDetailPages, &kRunDirPages, &kRunUnused})
    EXPECT_EQ(sectionsIn(*single), 1u);
}

TEST(DefaultTables, FillAndRestore) {
  Tables t;
  FillPropDefaultTables(t);
  FillDirDefaultTables(t);
  EXPECT_EQ(t.DefaultDefPages.size(), 7u);
  EXPECT_EQ(t.DefaultDetailPages.size(), 8u);
  EXPECT_EQ(t.DefaultItems.size(), 115u);
  EXPECT_EQ(t.DefaultUnusedItems.size(), 35u);
  EXPECT_EQ(t.DefaultDirPages.size(), 3u);
  EXPECT_EQ(t.DefaultDirColumns.size(), 23u);
  EXPECT_EQ(t.DefaultDirPages[0].ItemSection, "Default_PatientDir");
  // These edits are made between fill and restore to show what the restore carries over: an item
  // keeps its RawName, an unused item loses it.
  t.DefaultItems[0].RawName = "raw";
  t.DefaultUnusedItems[0].RawName = "raw";
  // "Short" has 5 characters, fewer than the 8 of "Default_", and must restore to an empty section
  // instead of failing. Longer names lose the prefix, as "Default_Detail_Pages" becomes
  // "Detail_Pages".
  t.DefaultUnusedItems[1].Section = "Short";
  RestorePropTables(t);
  RestoreDirTables(t);
  EXPECT_EQ(t.DetailPages[7].Section, "Detail_Pages");
  EXPECT_EQ(t.DetailPages[7].ItemSection, "DcmInfo");
  EXPECT_EQ(t.PropItems[20].Section, "ScanInfo");
  EXPECT_EQ(t.PropItems[0].RawName, "raw");
  EXPECT_EQ(t.UnusedItems[0].RawName, "");
  EXPECT_EQ(t.UnusedItems[1].Section, "");
  EXPECT_EQ(t.DirColumns.size(), 23u);
  EXPECT_EQ(t.DirColumns[5].Name, Sjis("枚数"));
  // The same column name occurs at indexes 5 and 11, so a name alone does not identify a column;
  // the section is needed too.
  EXPECT_EQ(t.DirColumns[11].Name, Sjis("枚数"));
  EXPECT_EQ(t.DirColumns[11].Section, "SeriesDir");
}

TEST_F(DefaultsTest, EmptyFilesGetTheFixtureFiles) {
  WriteDefaultsIntoEmptyFiles();
  ExpectDefaultFiles();
  EXPECT_TRUE(port_.shown.empty());
}

TEST_F(DefaultsTest, ReadThenWriteKeepsTheFiles) {
  WriteBytes(Path("prop.ini"), FixtureBytes("defaults/prop.ini"));
  WriteBytes(Path("unused.ini"), FixtureBytes("defaults/unused.ini"));
  WriteBytes(Path("dir.ini"), FixtureBytes("defaults/dir.ini"));
  Tables t;
  ASSERT_TRUE(GetPropIni(files_, t));
  ASSERT_TRUE(GetDirIni(files_, t));
  // Built without reading a file, this is the reference for both the default tables and, after the
  // restore below, the working tables read from the fixtures.
  Tables built;
  FillPropDefaultTables(built);
  FillDirDefaultTables(built);
  EXPECT_EQ(t.DefaultItems, built.DefaultItems);
  EXPECT_EQ(t.DefaultDetailPages, built.DefaultDetailPages);
  EXPECT_EQ(t.DefaultDirColumns, built.DefaultDirColumns);
  RestorePropTables(built);
  RestoreDirTables(built);
  EXPECT_EQ(t.PropItems, built.PropItems);
  EXPECT_EQ(t.UnusedItems, built.UnusedItems);
  EXPECT_EQ(t.DetailPages, built.DetailPages);
  EXPECT_EQ(t.DirColumns, built.DirColumns);
  SaveDefaultSnapshots(t);
  ExpectDefaultFiles();
  EXPECT_TRUE(port_.shown.empty());
}

TEST_F(DefaultsTest, ExistingFileKeepsItsOtherSections) {
  WriteBytes(Path("prop.ini"), "[Default_PatInfo]\r\nold=1\r\n[Mine]\r\nk=v\r\n");
  Tables t;
  FillPropDefaultTables(t);
  ASSERT_TRUE(SetPropDef(files_, t));
  IniDocument doc(ReadBytes(Path("prop.ini")));
  // The file began with Default_PatInfo, yet Mine is now first, so the old section did not keep
  // its place.
  EXPECT_EQ(doc.SectionNames().front(), "Mine");
  EXPECT_EQ(doc.Read("Mine", "k"), "v");
  // The old key is gone, which shows that the section is replaced and not merged key by key.
  EXPECT_FALSE(doc.KeyExists("Default_PatInfo", "old"));
  // Mine accounts for one of the twelve sections; the other eleven come from SetPropDef.
  EXPECT_EQ(doc.SectionNames().size(), 12u);
}

// A name under a regular file cannot be created.
struct CreationCase {
  // Becomes the last part of the generated test name, so it must be unique among the cases and use
  // only characters GoogleTest accepts there.
  const char* name;
  FileNames names;
  // Relative name expected in the message; the test puts the directory in front of it.
  std::string shown;
  bool prop;  // SetPropDef, else SetDirDef
};

class CreationWarning : public DefaultsTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreationWarning, NamesTheFileThatCannotBeCreated) {
  const CreationCase& c = GetParam();
  // With "file" a regular file, a path such as "file/p.ini" has no directory to be created in, so
  // creation fails whatever rights the user has.
  WriteBytes(Path("file"), "regular");
  FillPropDefaultTables(t_);
  FillDirDefaultTables(t_);
  EXPECT_FALSE(c.prop ? SetPropDef(c.names, t_) : SetDirDef(c.names, t_));
  // Stops the test before element 0 is read if no box was recorded.
  ASSERT_EQ(port_.shown.size(), 1u);
  const auto& box = port_.shown[0];
  EXPECT_EQ(box.text, "\"" + dir_ + kPathSeparator + c.shown + "\" " + Sjis("ファイルを新規作成できません。"));
  EXPECT_EQ(box.caption, Sjis("ファイル新規作成エラー"));
  EXPECT_EQ(box.buttons, report::Buttons::Ok);
  EXPECT_EQ(box.icon, report::Icon::Warning);
  EXPECT_FALSE(FileExists(c.shown));
}

// Each case blocks one of the three names and leaves the others usable, so the message must pick
// out the right one. The lambda yields names such as
// Files/CreationWarning.NamesTheFileThatCannotBeCreated/PropertyFile.
INSTANTIATE_TEST_SUITE_P(
    Files, CreationWarning,
    ::testing::Values(CreationCase{"PropertyFile", {"file/p.ini", "u.ini", "d.ini"}, "file/p.ini", true},
                      CreationCase{"UnusedItemsFile", {"p.ini", "file/u.ini", "d.ini"}, "file/u.ini", true},
                      CreationCase{"DirectoryFile", {"p.ini", "u.ini", "file/d.ini"}, "file/d.ini", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefaultsTest, UnwritableFileReportsUpdateError) {
  WriteBytes(Path("prop.ini"), "[A]\r\nk=v\r\n");
  // Read permission stays on, so the file can still be read back at the end.
  chmod(Path("prop.ini").c_str(), 0444);
  Tables t;
  FillPropDefaultTables(t);
  EXPECT_FALSE(SetPropDef(files_, t));
  ASSERT_EQ(port_.shown.size(), 1u);
  // Only the start of the text is compared, which leaves the exception's own wording open; the
  // full text is printed on a mismatch.
  EXPECT_EQ(port_.shown[0].text.rfind("TFrmCustom.SetPropDef: \rException ", 0), 0u) << port_.shown[0].text;
  EXPECT_EQ(port_.shown[0].caption, Sjis("変更内容の更新エラー"));
  // A failed update must leave the previous bytes as they were.
  EXPECT_EQ(ReadBytes(Path("prop.ini")), "[A]\r\nk=v\r\n");
}

}  // namespace
}  // namespace velko::store::testing
