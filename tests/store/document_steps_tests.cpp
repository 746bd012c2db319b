// The pure steps of the readers and writers, text to text in memory, and the
// rules that keep files whole: files that count as missing, foreign property
// files, values that did not parse, factory items lost from both lists.
#include "store/document_steps.h"

#include "store/store_texts.h"
#include "test_support.h"

namespace velko::store::testing {
namespace {

const std::string& PropCurrent() {
  static const std::string text = "[Property_Version]\r\nIniVersion=V1.61\r\n";
  return text;
}

TEST(DocumentSteps, DefaultsAndUserSectionsOnEmptyDocumentsGiveTheFixtureFiles) {
  Tables t = DefaultTables();
  IniDocument prop, unused, dir;
  ApplyPropDef(prop, unused, t);
  ApplyPropIni(prop, unused, t, DefaultPropSnapshot(t));
  ApplyDirDef(dir, t);
  ApplyDirIni(dir, t, DefaultDirSnapshot(t));
  EXPECT_EQ(prop.Text(), FixtureBytes("defaults/prop.ini"));
  EXPECT_EQ(unused.Text(), FixtureBytes("defaults/unused.ini"));
  EXPECT_EQ(dir.Text(), FixtureBytes("defaults/dir.ini"));
}

TEST(DocumentSteps, DefaultSectionsTwiceGiveTheSameText) {
  Tables t = DefaultTables();
  IniDocument prop, unused;
  ApplyPropDef(prop, unused, t);
  const std::string once = prop.Text(), unusedOnce = unused.Text();
  ApplyPropDef(prop, unused, t);
  EXPECT_EQ(prop.Text(), once);
  EXPECT_EQ(unused.Text(), unusedOnce);
}

// A file holds a page of the user only with an entry in a user page section.
struct PagesCase {
  const char* name;
  const char* prop;
  bool propPages;
  const char* dir;
  bool dirPages;
};

class UserPages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(UserPages, CountAsPresent) {
  const PagesCase& c = GetParam();
  EXPECT_EQ(HoldsUserPropPages(IniDocument(CrLf(c.prop))), c.propPages);
  EXPECT_EQ(HoldsUserDirPages(IniDocument(CrLf(c.dir))), c.dirPages);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UserPages,
    ::testing::Values(
        PagesCase{"Empty", "", false, "", false},
        PagesCase{"DefaultsOnly", "[Property_Version]\nIniVersion=V1.61\n[Default_Detail_Pages]\nA=0,2,0,170,170,Default_X,1\n",
                  false, "[Default_Pages]\nA=Default_X\n[Default_X]\nc=0,1,2,3,4,5,1\n", false},
        PagesCase{"ItemsWithoutPages", "[ImgInfo]\nKarmo IP=630,4,1,13,1\n[Def_Pages]\nA=0,2,0,170,170,X,1\n", false,
                  "[PatientDir]\nc=0,1,2,3,4,5,1\n", false},
        PagesCase{"EmptyPageSections", "[Detail_Pages]\nA=\n", false, "[Pages]\nA=\n", false},
        PagesCase{"UserPages", "[Detail_Pages]\nA=0,2,0,170,170,X,1\n", true, "[Pages]\nA=X\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ForeignCase {
  const char* name;
  std::string text;
  bool foreign;
};

class ForeignText : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignText, IsRecognised) { EXPECT_EQ(IsForeignText(GetParam().text), GetParam().foreign); }

INSTANTIATE_TEST_SUITE_P(
    Texts, ForeignText,
    ::testing::Values(ForeignCase{"Empty", "", false}, ForeignCase{"BlankLines", " \r\n\t\r\n", false},
                      ForeignCase{"PasswordFile", "root:x:0:0:root:/root:/bin/bash\nuser:x:1000:1000::/home/user:/bin/sh\n", true},
                      ForeignCase{"EntriesWithoutHeader", "IniVersion=V1.61\r\n", true},
                      ForeignCase{"CommentsOnly", "; nothing\r\n", true},
                      ForeignCase{"HeaderAfterJunk", "junk\r\n[S]\r\nk=v\r\n", false},
                      ForeignCase{"EmptyHeader", "[]\r\n", false},
                      ForeignCase{"ByteOrderMarkBeforeTheOnlyHeader", "\xEF\xBB\xBF[S]\r\nk=v\r\n", false},
                      ForeignCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF\r\n", false},
                      ForeignCase{"ByteOrderMarkBeforeEntriesWithoutHeader", "\xEF\xBB\xBFk=v\r\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

class StoreRules : public StoreTest {};

// A value that did not parse (a number out of range, a letter, too few
// fields) is written back as it was read, not as the zeros of its record.
TEST_F(StoreRules, ValuesThatDidNotParseAreWrittenBackAsTheyWere) {
  IniDocument prop(PropCurrent() +
                   "[Def_Pages]\r\nA=0,2,0,170,170,PatInfo,1\r\nB=0,2,0,x,170,ScanInfo,1\r\n"
                   "[Detail_Pages]\r\nA=0,2,0,170,170,PatInfo,1\r\nB=0,2,0,x,170,ScanInfo,1\r\n"
                   "[PatInfo]\r\nbig=4,16,2147483648,1,1\r\nshort=4,16,1,1\r\ngood=4,16,1,1,1\r\n"
                   "[ScanInfo]\r\nletter=4,y,1,1,0\r\n");
  IniDocument unused("[Unused_List]\r\nspare=1,2,99999999999,4,1\r\n");
  IniDocument dir("[Pages]\r\nP=PatientDir\r\n[PatientDir]\r\nwide=0,86,4,16,1,1,-2147483649\r\nok=0,86,4,16,1,1,1\r\n");
  Tables t;
  ReadPropDocuments(prop, unused, t);
  ReadDirDocument(dir, t);
  EXPECT_EQ(port_.shown.size(), 6u);  // each number that is not one is reported

  PropSnapshot snap = DefaultPropSnapshot(t);
  for (auto& sheet : snap.Sheets)
    for (auto& row : sheet.Rows) row.Checked = false;  // every tick changed
  ApplyPropIni(prop, unused, t, snap);
  EXPECT_EQ(prop.Read("PatInfo", "big"), "4,16,2147483648,1,1");
  EXPECT_EQ(prop.Read("PatInfo", "short"), "4,16,1,1");
  EXPECT_EQ(prop.Read("PatInfo", "good"), "4,16,1,1,0");
  EXPECT_EQ(prop.Read("ScanInfo", "letter"), "4,y,1,1,0");
  EXPECT_EQ(prop.Read("Detail_Pages", "B"), "0,2,0,x,170,ScanInfo,1");
  EXPECT_EQ(prop.Read("Def_Pages", "B"), "0,2,0,x,170,ScanInfo,1");
  EXPECT_EQ(prop.Read("Detail_Pages", "A"), "0,2,0,170,170,PatInfo,0");
  EXPECT_EQ(unused.Read("Unused_List", "spare"), "1,2,99999999999,4,1");

  DirSnapshot dirSnap = DefaultDirSnapshot(t);
  for (auto& row : dirSnap.Sheets[0].Rows) row.Alignment = texts::kAlignRight.sjis();
  ApplyDirIni(dir, t, dirSnap);
  EXPECT_EQ(dir.Read("PatientDir", "wide"), "0,86,4,16,1,1,-2147483649");
  EXPECT_EQ(dir.Read("PatientDir", "ok"), "2,86,4,16,1,1,1");
}

// Property file saved, unused-items file not (or the other way round): an
// item moved between the lists is in neither. Reading puts it back.
TEST_F(StoreRules, FactoryItemOnNoPageAndNotUnusedGoesBackIntoTheUnusedList) {
  Tables t = DefaultTables();
  IniDocument prop, unused;
  ApplyPropDef(prop, unused, t);
  PropSnapshot snap = DefaultPropSnapshot(t);
  const std::string lost = snap.Sheets[0].Rows[1].Caption;          // a page item moved away...
  snap.Sheets[0].Rows.erase(snap.Sheets[0].Rows.begin() + 1);
  const std::string lostUnused = snap.UnusedCaptions.front();       // ...and an unused item moved onto a page,
  snap.UnusedCaptions.erase(snap.UnusedCaptions.begin());           // both lists without them
  ApplyPropIni(prop, unused, t, snap);

  Tables read;
  ReadPropDocuments(prop, unused, read);
  ASSERT_GE(read.UnusedItems.size(), 2u);
  const TPropDirIniDt& back = read.UnusedItems[read.UnusedItems.size() - 2];
  EXPECT_EQ(back.Name, lost);
  EXPECT_EQ(back.Section, "Unused_List");
  EXPECT_EQ(ItemValue(back, back.Visible), ItemValue(t.PropItems[1], 1));  // as the factory section holds it
  EXPECT_EQ(read.UnusedItems.back().Name, lostUnused);
  EXPECT_EQ(read.UnusedItems.size(), 36u);  // 34 left in the list and the two lost ones
}

TEST(FactoryItems, OnlyItemsThatStandNowhereComeBack) {
  Tables t;
  auto item = [](const char* section, const char* name) {
    TPropDirIniDt r;
    r.Section = section;
    r.Name = name;
    return r;
  };
  TPropDirPageIniDt page;
  page.ItemSection = "PatInfo";
  t.DetailPages.assign(9, page);
  t.DetailPages[8].ItemSection = "Ninth";  // the ninth page is never shown
  t.DefaultItems = {item("Default_PatInfo", "onPage"), item("Default_PatInfo", "elsewhere"),
                    item("Default_PatInfo", "ninth"), item("Default_PatInfo", "unused")};
  t.DefaultUnusedItems = {item("Default_Unused_List", "spare"), item("Default_Unused_List", "onPage")};
  t.PropItems = {item("PatInfo", "onPage"), item("Other", "elsewhere"), item("Ninth", "ninth")};
  t.UnusedItems = {item("Unused_List", "unused")};
  RecoverFactoryItems(t);
  std::vector<std::string> names;
  for (const auto& r : t.UnusedItems) names.push_back(r.Section + "/" + r.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Unused_List/unused", "Unused_List/elsewhere", "Unused_List/ninth",
                                             "Unused_List/spare"}));
}

// First creation: a writer on missing files builds each file whole and saves it once.
TEST_F(StoreRules, WritersOnMissingFilesWriteWholeFiles) {
  Tables t = DefaultTables();
  SaveDefaultSnapshots(t);
  ExpectDefaultFiles();
  EXPECT_TRUE(port_.shown.empty());
}

// What a first show killed half-way leaves: factory sections only, or empty
// files. They count as missing: the tables are the defaults, and a save
// gives the files a complete first creation gives.
TEST_F(StoreRules, HalfMadeFilesCountAsMissing) {
  Tables defaults = DefaultTables();
  IniDocument factoryProp, factoryUnused;
  ApplyPropDef(factoryProp, factoryUnused, defaults);
  for (const bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty files" : "factory sections only");
    WriteBytes(Path("prop.ini"), empty ? "" : factoryProp.Text());
    WriteBytes(Path("unused.ini"), empty ? "" : factoryUnused.Text());
    WriteBytes(Path("dir.ini"), "");
    Tables t;
    ASSERT_TRUE(GetPropIni(files_, t));
    ASSERT_TRUE(GetDirIni(files_, t));
    EXPECT_EQ(t.DetailPages, defaults.DetailPages);
    EXPECT_EQ(t.PropItems, defaults.PropItems);
    EXPECT_EQ(t.UnusedItems, defaults.UnusedItems);
    EXPECT_EQ(t.DirPages, defaults.DirPages);
    EXPECT_EQ(t.DirColumns, defaults.DirColumns);
    SaveDefaultSnapshots(t);
    ExpectDefaultFiles();
  }
  EXPECT_TRUE(port_.shown.empty());
}

// A property name that leads to a file that is no settings file (a link to
// a system file, say): reported, never migrated, never written.
TEST_F(StoreRules, ForeignPropertyFileIsReportedAndLeftUntouched) {
  const std::string foreign = "root:x:0:0:root:/root:/bin/bash\nuser:x:1000:1000::/home/user:/bin/sh\n";
  WriteBytes(Path("prop.ini"), foreign);
  WriteBytes(Path("unused.ini"), "");
  const std::string box = "\"" + dir_ + kPathSeparator + "prop.ini\" " + texts::kMsgNotSettingsFile.sjis();
  Tables t = DefaultTables();
  EXPECT_EQ(CheckPropIniVersion(files_), -1);
  EXPECT_FALSE(GetPropIni(files_, t));
  EXPECT_TRUE(t.DetailPages.empty());
  EXPECT_FALSE(SetPropDef(files_, DefaultTables()));
  t = DefaultTables();
  EXPECT_FALSE(SetPropIni(files_, t, DefaultPropSnapshot(t)));
  EXPECT_EQ(ReadBytes(Path("prop.ini")), foreign);
  EXPECT_EQ(ReadBytes(Path("unused.ini")), "");
  ASSERT_EQ(port_.shown.size(), 3u);
  EXPECT_EQ(port_.shown[0].text, std::string(texts::kWhereGetPropIni) + "\r" + box);
  EXPECT_EQ(port_.shown[0].caption, texts::kCaptionRead.sjis());
  EXPECT_EQ(port_.shown[1].text, std::string(texts::kWhereSetPropDef) + "\r" + box);
  EXPECT_EQ(port_.shown[2].text, std::string(texts::kWhereSetPropIni) + "\r" + box);
  EXPECT_EQ(port_.shown[2].caption, texts::kCaptionUpdate.sjis());
}

// An empty property file is still brought up to date on opening, as before.
TEST_F(StoreRules, EmptyPropertyFileIsStillMigrated) {
  WriteBytes(Path("prop.ini"), "");
  WriteBytes(Path("unused.ini"), "");
  Tables t;
  ASSERT_TRUE(GetPropIni(files_, t));
  EXPECT_EQ(IniDocument(ReadBytes(Path("prop.ini"))).Read("Property_Version", "IniVersion"), "V1.61");
  EXPECT_TRUE(port_.shown.empty());
}

}  // namespace
}  // namespace velko::store::testing
