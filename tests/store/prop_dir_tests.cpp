// readers, writers, the directory conversion: the steps on documents in
// memory, the routines around them on files where they load, save or fail.
#include <sys/stat.h>
#include <utime.h>

#include "store/document_steps.h"
#include "store/store_texts.h"
#include "test_support.h"

namespace velko::store::testing {
namespace {

// Holds one set of tables and the three default documents for the tests below. t_ starts empty, so
// a test calls LoadDefaults before an Apply step on the documents, or PutDefaultFiles before a Set
// routine on files; the directory failure test fills it from the built-in defaults instead.
class PropDirTest : public StoreTest {
 protected:
  // The default files, in memory, read into the tables.
  void LoadDefaults() {
    ReadPropDocuments(prop_, unused_, t_);
    ReadDirDocument(dir_doc_, t_);
  }
  // The same as files in the current directory.
  void PutDefaultFiles() {
    WriteBytes(Path("prop.ini"), FixtureBytes("defaults/prop.ini"));
    WriteBytes(Path("unused.ini"), FixtureBytes("defaults/unused.ini"));
    WriteBytes(Path("dir.ini"), FixtureBytes("defaults/dir.ini"));
    // The files must be on disk before these reads. A failed ASSERT_TRUE returns from this helper
    // alone, so the calling test would go on with the tables as they are.
    ASSERT_TRUE(GetPropIni(files_, t_));
    ASSERT_TRUE(GetDirIni(files_, t_));
  }
  Tables t_;
  // Made in place: a moved document must not be edited further.
  IniDocument prop_{FixtureBytes("defaults/prop.ini")};
  IniDocument unused_{FixtureBytes("defaults/unused.ini")};
  IniDocument dir_doc_{FixtureBytes("defaults/dir.ini")};
};

// MyDefault_Def_Pages and xDefaultx count as default sections although the word stands inside the
// name. Property_Version and the key with an empty value add no row, which leaves four rows in
// PropItems.
TEST_F(PropDirTest, PropReaderSortsSectionsAndSkipsEmptyValues) {
  IniDocument prop(CrLf(
      "[Property_Version]\nIniVersion=V1.61\n[MyDefault_Def_Pages]\nP=0,2,0,170,170,X,1\n"
      "[xDefaultx]\na=1,2,3,4,1\n[Detail_Pages]\nQ=1,2,3,4,5,Y,0\n[Info]\nempty=\n"
      "表\\*\\示=1,2,3,4,1\none\\back=1,2,3,4,1\nlast\\x\\=1,2,3,4,0\n頭部画像表示方向=304,2,1,9,1\n"));
  // every factory item stands somewhere, so none is put back into the unused list
  IniDocument unused(CrLf("[Default_Unused_List]\nu=1,1,1,1,1\n[Unused_List]\nv=2,2,2,2,0\nu=1\na=1\n"));
  Tables t;
  ReadPropDocuments(prop, unused, t);
  ASSERT_EQ(t.DefaultDefPages.size(), 1u);
  EXPECT_EQ(t.DefaultDefPages[0].Section, "MyDefault_Def_Pages");
  ASSERT_EQ(t.DefaultItems.size(), 1u);
  EXPECT_EQ(t.DefaultItems[0].Section, "xDefaultx");
  ASSERT_EQ(t.DetailPages.size(), 1u);
  EXPECT_EQ(t.DetailPages[0].ItemSection, "Y");
  ASSERT_EQ(t.PropItems.size(), 4u);
  EXPECT_EQ(t.PropItems[0].Name, Sjis("表") + "\xB7" + Sjis("示"));
  EXPECT_EQ(t.PropItems[0].RawName, Sjis("表\\*\\示"));
  EXPECT_EQ(t.PropItems[1].Name, "one\\back");  // no display form: the key itself
  EXPECT_EQ(t.PropItems[1].RawName, "one\\back");
  EXPECT_EQ(t.PropItems[2].Name, "last\\x\\");
  EXPECT_EQ(t.PropItems[3].Name, Sjis("頭部画像表示方向"));
  EXPECT_EQ(t.PropItems[3].RawName, "");
  ASSERT_EQ(t.DefaultUnusedItems.size(), 1u);
  ASSERT_EQ(t.UnusedItems.size(), 3u);
  EXPECT_EQ(t.UnusedItems[0].Visible, 0);
  EXPECT_TRUE(port_.shown.empty());
}

TEST_F(PropDirTest, BadValueIsReportedAndReadingGoesOn) {
  IniDocument prop("[Property_Version]\r\nIniVersion=V1.61\r\n[Detail_Pages]\r\nP=0,2,0,170,170,A,1\r\n"
                   "[A]\r\nbad=1,2,x,4,1\r\ngood=1,2,3,4,1\r\n");
  Tables t;
  ReadPropDocuments(prop, IniDocument(), t);
  ASSERT_EQ(t.PropItems.size(), 2u);
  // The value 1,2,x,4,1 stops at x, after Offset 1 and Size 2 were stored. The row stays in the
  // table, one box is shown and the next key is still read.
  EXPECT_EQ(t.PropItems[0].Size, 2);
  ASSERT_EQ(port_.shown.size(), 1u);
  EXPECT_EQ(port_.shown[0].caption, Sjis("格納エラー"));
}

TEST_F(PropDirTest, PropWriterFollowsTheSheets) {
  LoadDefaults();
  PropSnapshot snap = DefaultPropSnapshot(t_);
  // The swap changes positions, not Tags: position 0 now holds Tag 4 and position 4 holds Tag 0,
  // so Sheets[1] and Sheets[2] below are still Tags 1 and 2.
  std::swap(snap.Sheets[0], snap.Sheets[4]);   // "画像情報" first
  snap.Sheets[1].Caption = Sjis("新しい名前");      // rename Tag 1
  for (auto& row : snap.Sheets[2].Rows) row.Checked = false;  // Tag 2 invisible
  // move "患者番号" from the patient page to the unused list, and "受診ID" onto the page
  auto& pat = snap.Sheets[4].Rows;  // Tag 0 now here
  const std::string moved = pat.front().Caption;
  pat.erase(pat.begin());
  snap.UnusedCaptions.push_back(moved);
  // The moved caption went in at the back and the front one leaves, so the list keeps its length
  // and ends with the moved name.
  snap.UnusedCaptions.erase(snap.UnusedCaptions.begin());
  pat.push_back({Sjis("受診ID"), false, {}});
  pat.push_back({Sjis("患者名"), false, {}});  // same caption twice: one key, later row's value
  ApplyPropIni(prop_, unused_, t_, snap);

  const IniDocument& prop = prop_;
  auto sections = prop.SectionNames();
  ASSERT_EQ(sections.size(), 21u);
  EXPECT_EQ(sections[11], "Def_Pages");
  EXPECT_EQ(sections[12], "Detail_Pages");
  // Item sections follow the order of the sheets, so the section of the sheet now in front comes
  // right after the page lists.
  EXPECT_EQ(sections[13], "ImgInfo");
  EXPECT_EQ(prop.KeyNames("Def_Pages").front(), Sjis("画像情報"));
  EXPECT_FALSE(prop.KeyExists("Detail_Pages", Sjis("ｽｷｬﾝ情報")));
  // A new caption changes the key, while the value still points to the item section ScanInfo.
  EXPECT_EQ(prop.Read("Detail_Pages", Sjis("新しい名前")), "0,2,0,170,170,ScanInfo,1");
  // With every row of Tag 2 unticked, the last field of its page is 0 in both page lists, and the
  // item checked below ends in 0 too.
  EXPECT_EQ(prop.Read("Def_Pages", Sjis("ｽｷｬﾉｸﾞﾗﾑ")), "1,2,0,170,170,ScanoInfo,0");
  EXPECT_EQ(prop.Read("Detail_Pages", Sjis("ｽｷｬﾉｸﾞﾗﾑ")), "1,2,0,170,170,ScanoInfo,0");
  EXPECT_EQ(prop.Read("ScanoInfo", Sjis("計測長")), "276,4,1,1,0");
  EXPECT_FALSE(prop.KeyExists("Def_Pages", Sjis("DICOM情報")));
  EXPECT_TRUE(prop.KeyExists("Detail_Pages", Sjis("DICOM情報")));
  auto patKeys = prop.KeyNames("PatInfo");
  EXPECT_EQ(patKeys.size(), 14u);
  EXPECT_EQ(patKeys[1], Sjis("患者名"));
  EXPECT_EQ(prop.Read("PatInfo", Sjis("患者名")), "106,26,1,1,0");
  // The second 患者名 row stood after 受診ID in the sheet, yet 受診ID is the last key: a repeated caption
  // changes the value in place and adds no key.
  EXPECT_EQ(patKeys.back(), Sjis("受診ID"));
  EXPECT_EQ(prop.Read("PatInfo", Sjis("受診ID")), "2724,64,1,1,0");
  // The step updates the tables along with the documents, so the renamed page shows here as well.
  EXPECT_EQ(t_.DefPages[1].Name, Sjis("新しい名前"));

  const IniDocument& unused = unused_;
  auto keys = unused.KeyNames("Unused_List");
  EXPECT_EQ(keys.size(), 35u);
  EXPECT_EQ(keys.back(), moved);
  EXPECT_EQ(unused.Read("Unused_List", moved), "4,16,1,1,1");
}

TEST_F(PropDirTest, PropWriterFailureIsReportedAndUnusedFileUntouched) {
  PutDefaultFiles();
  // Taking the write permission away makes the save fail, provided the test runs as a user bound
  // by file modes, which root on Linux is not.
  chmod(Path("prop.ini").c_str(), 0444);
  // This must follow PutDefaultFiles, which reads the real unused.ini. The marker survives because
  // the failure on prop.ini ends the routine before the second file is written.
  WriteBytes(Path("unused.ini"), "marker");
  EXPECT_FALSE(SetPropIni(files_, t_, DefaultPropSnapshot(t_)));
  ASSERT_EQ(port_.shown.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the rest of the message open.
  EXPECT_EQ(port_.shown[0].text.rfind("TFrmCustom.SetPropIni: \r", 0), 0u);
  EXPECT_EQ(port_.shown[0].caption, Sjis("変更内容の更新エラー"));
  EXPECT_EQ(ReadBytes(Path("unused.ini")), "marker");
}

TEST_F(PropDirTest, DirWriterAlignmentVisibilityAndMissingText) {
  LoadDefaults();
  DirSnapshot snap = DefaultDirSnapshot(t_);
  snap.Sheets[0].Rows[2].Alignment = texts::kAlignCenter.sjis();  // 患者名 centred
  snap.Sheets[0].Rows[0].Alignment = std::nullopt;                // no text: alignment kept
  snap.Sheets[1].Rows[4].Checked = false;                         // 枚数 of the series list
  ApplyDirIni(dir_doc_, t_, snap);
  const IniDocument& doc = dir_doc_;
  EXPECT_EQ(doc.Read("PatientDir", Sjis("患者名")), "1,180,106,26,1,1,1");
  EXPECT_EQ(doc.Read("PatientDir", Sjis("患者番号")), "0,86,4,16,1,1,1");
  // Both lists have a column 枚数. The unticked row of the series sheet sets the last field to 0 in
  // SeriesDir, and the column of the same name in PatientDir keeps its 1.
  EXPECT_EQ(doc.Read("SeriesDir", Sjis("枚数")), "2,50,0,0,13,12,0");
  EXPECT_EQ(doc.Read("PatientDir", Sjis("枚数")), "2,50,0,0,13,12,1");
  EXPECT_EQ(doc.KeyNames("Pages"), (std::vector<std::string>{Sjis("患者情報"), Sjis("ｼﾘｰｽﾞ情報"), Sjis("ｽﾗｲｽ情報")}));
  EXPECT_EQ(doc.Read("Pages", Sjis("ｽﾗｲｽ情報")), "SliceDir");
  EXPECT_TRUE(port_.shown.empty());
}

TEST_F(PropDirTest, DirWriterFailureNamesSetDirIni) {
  WriteBytes(Path("file"), "regular");
  // A regular file cannot serve as a folder, so a save below it fails whatever rights the user
  // has.
  files_.DirIniFileName = "file/dir.ini";
  FillDirDefaultTables(t_);
  RestoreDirTables(t_);
  EXPECT_FALSE(SetDirIni(files_, t_, DefaultDirSnapshot(t_)));
  ASSERT_EQ(port_.shown.size(), 1u);
  EXPECT_EQ(port_.shown[0].text.rfind("TFrmCustom.SetDirIni: \r", 0), 0u);
  EXPECT_EQ(port_.shown[0].caption, Sjis("変更内容の更新エラー"));
}

TEST_F(PropDirTest, DirReaderTables) {
  IniDocument dir(CrLf("[Default_Pages]\nA=Default_X\n[Default_X]\nc=0,1,2,3,4,5,1\n[Pages]\nA=X\n"
                                  "[Property_Version]\nIniVersion=5,6,7,8,9,10,1\n[X]\nc=2,1,2,3,4,5,0\n"));
  Tables t;
  ReadDirDocument(dir, t);
  ASSERT_EQ(t.DefaultDirPages.size(), 1u);
  EXPECT_EQ(t.DefaultDirPages[0].ItemSection, "Default_X");
  ASSERT_EQ(t.DefaultDirColumns.size(), 1u);
  ASSERT_EQ(t.DirPages.size(), 1u);
  // Unlike the property reader, this one treats Property_Version as an ordinary column section.
  // Rows keep the order of the file, so its seven-field value comes before the column of X.
  ASSERT_EQ(t.DirColumns.size(), 2u);
  EXPECT_EQ(t.DirColumns[0].Section, "Property_Version");
  EXPECT_EQ(t.DirColumns[0].Alignment, 5);
}

// The key 通し番号 goes from the default section and from the current one, and the other keys keep
// their order. Saving ends each section with a blank line, which the expected bytes include.
TEST_F(PropDirTest, ConversionRemovesSerialNumber) {
  WriteBytes(Path("dir.ini"), CrLf("[Default_PatientDir]\na=1\n通し番号=0,40,0,0,1,1,1\nb=2\n[PatientDir]\n"
                                  "通し番号=0,40,0,0,1,1,1\nc=3\n[SeriesDir]\nd=4\n"));
  ASSERT_TRUE(ChangeDirIni(files_));
  EXPECT_EQ(ReadBytes(Path("dir.ini")),
            CrLf("[Default_PatientDir]\na=1\nb=2\n\n[PatientDir]\nc=3\n\n[SeriesDir]\nd=4\n\n"));
}

TEST_F(PropDirTest, ConversionLeavesUntouchedFileAlone) {
  const std::string content = "[PatientDir]\nk = v\n";  // not in saved form: a save would show
  WriteBytes(Path("dir.ini"), content);
  // The old modification time reveals even a rewrite with the same bytes, which comparing the
  // content would miss.
  struct utimbuf old {1000000000, 1000000000};
  utime(Path("dir.ini").c_str(), &old);
  Tables t;
  ASSERT_TRUE(GetDirIni(files_, t));
  struct stat st {};
  stat(Path("dir.ini").c_str(), &st);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_EQ(ReadBytes(Path("dir.ini")), content);
}

TEST_F(PropDirTest, UnconvertibleDirFileIsReported) {
  // A directory under the file's name exists but cannot be read as a file, so the conversion that
  // GetDirIni runs first fails. Two boxes follow, the inner routine's and then the caller's own.
  mkdir(Path("dir.ini").c_str(), 0755);
  Tables t;
  EXPECT_FALSE(GetDirIni(files_, t));
  ASSERT_EQ(port_.shown.size(), 2u);
  EXPECT_EQ(port_.shown[0].text.rfind("TFrmCustom.ChangeDirIni: \r", 0), 0u);
  EXPECT_EQ(port_.shown[0].caption, Sjis("読み込みエラー"));
  EXPECT_EQ(port_.shown[1].text, "TFrmCustom.GetDirIni: \r" + Sjis("患者スライスディレクトリINIファイルを変換できません。"));
  EXPECT_EQ(port_.shown[1].caption, Sjis("変換エラー"));
}

}  // namespace
}  // namespace velko::store::testing
