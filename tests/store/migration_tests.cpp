// Version codes, each step, the chains; the directory conversion lives in prop_dir_tests.
#include <sys/stat.h>

#include <functional>

#include "store/file_io.h"
#include "store/file_system.h"
#include "store/migration.h"
#include "test_support.h"

namespace velko::store::testing {
namespace {

// Drives the settings migration at three depths. The version check is run on tiny property files,
// single steps are run on documents held in memory, and whole loads are run on files in the test's
// folder. The file tests put the pair in place with Put, call the store through files_, then
// compare bytes on disk and look in port_.shown for messages. A load that migrates also saves, so
// the files matter as much as the tables. The last tests make saves and reads fail and check what
// is left on disk.
class MigrationTest : public StoreTest {
 protected:
  void Put(const std::string& prop, const std::string& unused) {
    WriteBytes(Path("prop.ini"), prop);
    WriteBytes(Path("unused.ini"), unused);
  }
};

// One property file and the code expected for it: 0 is the current version, 1 no version, 2 to 11
// the older versions in rising order, and -1 a file whose version is not recognised.
struct VersionCase {
  const char* name;
  const char* file;
  int code;
};

class VersionCodes : public MigrationTest, public ::testing::WithParamInterface<VersionCase> {};

// Only prop.ini is written, so the code must come from that file alone. No row may show a message:
// an unrecognised version is a result here, not a read error.
TEST_P(VersionCodes, OfTheFile) {
  WriteBytes(Path("prop.ini"), GetParam().file);
  EXPECT_EQ(CheckPropIniVersion(files_), GetParam().code);
  EXPECT_TRUE(port_.shown.empty());
}

// Section and key names match in any letter case, but the version text must match exactly:
// iniversion=V1.11 gives 2, while v1.61 gives -1. In the last row the line stands before any
// header and belongs to no section, so its V1.11 is not taken. That file still differs from an
// empty one, which gives 1 and not -1.
INSTANTIATE_TEST_SUITE_P(
    Files, VersionCodes,
    ::testing::Values(VersionCase{"EmptyFile", "", 1}, VersionCase{"SectionWithoutLines", "[Property_Version]\r\n", 1},
                      VersionCase{"EmptyVersion", "[Property_Version]\r\nIniVersion=\r\n", 1},
                      VersionCase{"NoVersionKey", "[Property_Version]\r\nOther=V1.61\r\n", 1},
                      VersionCase{"V161", "[Property_Version]\r\nIniVersion=V1.61\r\n", 0},
                      VersionCase{"V111NamesInOtherCase", "[property_version]\r\niniversion=V1.11\r\n", 2},
                      VersionCase{"V112", "[Property_Version]\r\nIniVersion=V1.12\r\n", 3},
                      VersionCase{"V120", "[Property_Version]\r\nIniVersion=V1.20\r\n", 4},
                      VersionCase{"V130", "[Property_Version]\r\nIniVersion=V1.30\r\n", 5},
                      VersionCase{"V140", "[Property_Version]\r\nIniVersion=V1.40\r\n", 6},
                      VersionCase{"V141", "[Property_Version]\r\nIniVersion=V1.41\r\n", 7},
                      VersionCase{"V142", "[Property_Version]\r\nIniVersion=V1.42\r\n", 8},
                      VersionCase{"V150", "[Property_Version]\r\nIniVersion=V1.50\r\n", 9},
                      VersionCase{"V151", "[Property_Version]\r\nIniVersion=V1.51\r\n", 10},
                      VersionCase{"V160", "[Property_Version]\r\nIniVersion=V1.60\r\n", 11},
                      VersionCase{"LowerCaseV161", "[Property_Version]\r\nIniVersion=v1.61\r\n", -1},
                      VersionCase{"LaterVersion", "[Property_Version]\r\nIniVersion=V1.70\r\n", -1},
                      VersionCase{"NoHeaderAtAll", "IniVersion=V1.11\r\n", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// The text a code is named by (velko-settings migrate prints it) is the one
// the version check reads as that code; no version and unknown codes have none.
TEST(VersionTexts, EachReadsBackAsItsCode) {
  // Covers each known code. A version added to the check needs this bound and the 12 below raised,
  // or its text goes untested.
  for (int code = 0; code <= 11; ++code) {
    const char* text = VersionText(code);
    if (code == 1) {
      EXPECT_EQ(text, nullptr);
      continue;
    }
    // Must stop the test here: the next line appends the text to a std::string, which is undefined
    // for a null pointer.
    ASSERT_NE(text, nullptr) << code;
    EXPECT_EQ(VersionCode(IniDocument(std::string("[Property_Version]\r\nIniVersion=") + text + "\r\n")), code) << text;
  }
  EXPECT_STREQ(VersionText(0), kCurrentVersion);
  // The codes just outside the range at either end, -1 and 12, must give null and not read past
  // the known texts.
  EXPECT_EQ(VersionText(-1), nullptr);
  EXPECT_EQ(VersionText(12), nullptr);
}

// One step on small documents: P and U in, P and U out (UTF-8 lines).
struct StepCase {
  const char* name;
  // The argument order is fixed as unused first, property second. The store's own functions
  // differ: the Migrate ones take (u, p) and the Update ones that need both take (p, u), so each
  // lambda passes them on in the right order. Lambdas around Migrate functions return true
  // themselves.
  std::function<bool(IniDocument&, IniDocument&)> step;  // (u, p)
  const char* p;
  const char* u;
  // The whole expected text, with the blank line that Text puts after each section. Section order
  // counts too.
  const char* pOut;
  const char* uOut;
};

class MigrationSteps : public ::testing::TestWithParam<StepCase> {};

// The input keeps bare line feeds, which the document accepts as line ends, but Text writes CR LF,
// hence CrLf on the expected side only.
TEST_P(MigrationSteps, TurnTheDocumentsIntoTheExpectedText) {
  const StepCase& c = GetParam();
  IniDocument p(Sjis(c.p)), u(Sjis(c.u));
  // A step that reports failure ends the test, since the texts after it would say nothing.
  ASSERT_TRUE(c.step(u, p));
  EXPECT_EQ(p.Text(), CrLf(c.pOut));
  EXPECT_EQ(u.Text(), CrLf(c.uOut));
}

// In S1 the record is replaced but its last field kept: 5,5,5,5,0 becomes 594,12,1,8,0, an empty
// value gets 1, and even ア is carried over. S2 renames just the first of two equal keys. Each row
// but S1 ends with V1.61 in the property document, so that stamp after one step does not show that
// later steps have run. Missing sections are appended when first written, so the expected order
// pins the order of writes: S3 stamps the version before it creates Default_ImgInfo.
const StepCase kStepCases[] = {
      {"S1", [](auto& u, auto& p) { MigrateSliceNumber(u, p); return true; },
       "[A]\nサブスライス番号=1,1,1,1,1\nスライス番号=5,5,5,5,0\n[B]\nスライス番号=\n",
       "[U]\nスライス番号=1,2,3,4,ア\n",
       "[A]\nスライス番号=594,12,1,8,0\n\n[B]\nスライス番号=594,12,1,8,1\n\n",
       "[U]\nスライス番号=594,12,1,8,ア\n\n"},
      {"S2", [](auto& u, auto& p) { MigrateAdaptiveMa(u, p); return true; },
       "[A]\nAutoMA値=1,2,3,4,0\n", "[U]\nAutoMA有無=2948,2,1,1,1\nAutoMA有無=\n",
       "[A]\nAdaptive-mA 設定管電流=1,2,3,4,0\n\n[Property_Version]\nIniVersion=V1.61\n\n",
       "[U]\nAdaptive-mA ON/OFF=2948,2,1,1,1\nAutoMA有無=\n\n"},
      {"S3", [](auto&, auto& p) { MigrateAdaptiveFilterLevels(p); return true; }, "[ImgInfo]\nx=1\n", "",
       "[ImgInfo]\nx=1\nアダプティブフィルター平滑化レベル=3520,2,1,1,1\nアダプティブフィルター先鋭化レベル=3518,2,1,1,1\n\n"
       "[Property_Version]\nIniVersion=V1.61\n\n"
       "[Default_ImgInfo]\nアダプティブフィルター平滑化レベル=3520,2,1,1,1\nアダプティブフィルター先鋭化レベル=3518,2,1,1,1\n\n",
       ""},
      {"S4", [](auto&, auto& p) { MigrateKarmoIp(p); return true; }, "[Property_Version]\nIniVersion=V1.20\n", "",
       "[Property_Version]\nIniVersion=V1.61\n\n[Default_ImgInfo]\nKarmo IP=630,4,1,13,1\n\n[ImgInfo]\nKarmo IP=630,4,1,13,1\n\n",
       ""},
      {"S6", [](auto& u, auto& p) { MigrateInsertingDirection(u, p); return true; },
       "[A]\nPatient Inserting Direction=274,2,1,1,0\n", "[U]\nPatient Inserting Direction=1,1,1,1,1\n",
       "[A]\nPatient Direction=274,2,1,1,0\n\n[Property_Version]\nIniVersion=V1.61\n\n",
       "[U]\nPatient Direction=1,1,1,1,1\n\n"},
      {"S7", [](auto& u, auto& p) { return UpdateCardiacPhaseItems(p, u); },
       "[CtImgInfo]\n再構成Padding=1,1,1,1,1\n[Default_CtImgInfo]\nスキャンPadding=1,1,1,1,0\n"
       "心拍位相(絶対)=9,9,9,9,0\nz=1\n",
       "[U]\n心拍位相(相対)=9,9,9,9,1\n",
       "[CtImgInfo]\n再構成心拍位相シフト時間=3834,2,4,16,1\nスキャン心拍位相=3830,2,4,16,1\n\n"
       "[Default_CtImgInfo]\nPadding=3832,2,4,16,0\n心拍位相(絶対)=3830,2,4,17,0\nスキャン心拍位相=3830,2,4,16,1\nz=1\n\n"
       "[Property_Version]\nIniVersion=V1.61\n\n",
       "[U]\n心拍位相(相対)=3316,2,4,17,1\n\n"},
      {"S7NoSection", [](auto& u, auto& p) { return UpdateCardiacPhaseItems(p, u); }, "[Property_Version]\nIniVersion=V1.41\n",
       "",
       "[Property_Version]\nIniVersion=V1.61\n\n[Default_CtImgInfo]\nスキャン心拍位相=3830,2,4,16,1\n\n"
       "[CtImgInfo]\nスキャン心拍位相=3830,2,4,16,1\n\n",
       ""},
      {"S8", [](auto&, auto& p) { return UpdateScanDoseAdd(p); }, "[ScanInfo]\nCTDIvol(mGy)=1,1,1,1,0\n", "",
       "[ScanInfo]\nCTDIvol(mGy)=3850,4,7,18,1\n計測部位=246,1,1,19,1\nDLP(mGy･cm)=3858,4,7,18,1\n\n"
       "[Default_ScanInfo]\n計測部位=246,1,1,19,1\nCTDIvol(mGy)=3850,4,7,18,1\nDLP(mGy･cm)=3858,4,7,18,1\n\n"
       "[Property_Version]\nIniVersion=V1.61\n\n",
       ""},
      {"S9", [](auto& u, auto& p) { return UpdateAdaptFilter2Keyword(p, u); }, "[ImgInfo]\nアダプティブフィルター2=630,4,1,13,0\n",
       "[U]\nアダプティブフィルター2=1\n",
       "[ImgInfo]\nKarmo IP=630,4,1,13,0\n\n[Property_Version]\nIniVersion=V1.61\n\n", "[U]\nKarmo IP=1\n\n"},
      {"S10", [](auto&, auto& p) { return UpdateKarmoEcAdd(p); }, "[ScanInfo]\nx=1\n", "",
       "[ScanInfo]\nx=1\nKarmoECモード=3910,2,1,6,1\nKarmoEC設定SD値=3914,4,7,0,1\nKarmoEC用フィルタ番号=3922,2,4,0,1\nKarmoEC用IP=3926,2,4,20,1\n実効管電流=3932,2,4,0,1\nSCDIvol(mGy)=3934,4,7,21,1\n\n[Default_ScanInfo]\nKarmoECモード=3910,2,1,6,1\nKarmoEC設定SD値=3914,4,7,0,1\nKarmoEC用フィルタ番号=3922,2,4,0,1\nKarmoEC用IP=3926,2,4,20,1\n実効管電流=3932,2,4,0,1\nSCDIvol(mGy)=3934,4,7,21,1\n\n[Property_Version]\nIniVersion=V1.61\n\n", ""},
      {"S11", [](auto&, auto& p) { return UpdateEcgDoseAdd(p); }, "[Property_Version]\nIniVersion=V1.60\n[CtImgInfo]\n", "",
       "[Property_Version]\nIniVersion=V1.61\n\n[CtImgInfo]\nModulation位相(Ph.1) (%)=-1,2,4,0,1,2,3944,2,4,0,1, - ,3942,2,4,0,1\n高管電流値(Ph.1) (mA)=3952,2,4,0,1\nModulation位相(Ph.2) (%)=-1,2,4,0,1,2,3948,2,4,0,1, - ,3946,2,4,0,1\n高管電流値(Ph.2) (mA)=3954,2,4,0,1\n低管電流値 (mA)=3950,2,4,0,1\n\n[Default_CtImgInfo]\nModulation位相(Ph.1) (%)=-1,2,4,0,1,2,3944,2,4,0,1, - ,3942,2,4,0,1\n高管電流値(Ph.1) (mA)=3952,2,4,0,1\nModulation位相(Ph.2) (%)=-1,2,4,0,1,2,3948,2,4,0,1, - ,3946,2,4,0,1\n高管電流値(Ph.2) (mA)=3954,2,4,0,1\n低管電流値 (mA)=3950,2,4,0,1\n\n", ""},
};

INSTANTIATE_TEST_SUITE_P(Steps, MigrationSteps, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs three steps in a row on the same property document, so the later ones meet sections the
// earlier ones made or filled.
TEST(MigrationAdditions, S5S10S11) {
  IniDocument p(Sjis("[CtImgInfo]\n心拍数=1\n心拍位相(絶対)=0\n")), u(Sjis("[U]\n心拍数=1\nx=2\n"));
  MigrateCardiacItems(u, p);
  EXPECT_EQ(u.Text(), CrLf("[U]\nx=2\n\n"));
  // The exact count catches an item added twice as well as one left out.
  EXPECT_EQ(p.KeyNames("CtImgInfo").size(), 9u);
  // The old value 0 is not carried over: the item gets a full record ending in 1.
  EXPECT_EQ(p.Read("CtImgInfo", Sjis("心拍位相(絶対)")), "3830,2,4,17,1");
  EXPECT_EQ(p.KeyNames("Default_CtImgInfo").front(), Sjis("設定心拍数"));
  // CtImgInfo was there already; the other two are appended in the order the step first writes to
  // them.
  EXPECT_EQ(p.SectionNames(), (std::vector<std::string>{"CtImgInfo", "Property_Version", "Default_CtImgInfo"}));
  ASSERT_TRUE(UpdateKarmoEcAdd(p));
  EXPECT_EQ(p.KeyNames("ScanInfo").back(), "SCDIvol(mGy)");
  ASSERT_TRUE(UpdateEcgDoseAdd(p));
  EXPECT_EQ(p.Read("Default_CtImgInfo", Sjis("Modulation位相(Ph.2) (%)")), "-1,2,4,0,1,2,3948,2,4,0,1, - ,3946,2,4,0,1");
}

// The parameter is the name of a fixture folder under migration/, holding both input files and
// both expected ones.
class ChainTest : public MigrationTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChainTest, MigratesToExpectedFiles) {
  const std::string dir = std::string("migration/") + GetParam() + "/";
  Put(FixtureBytes(dir + "prop.ini"), FixtureBytes(dir + "unused.ini"));
  Tables t;
  // One load does it all: it finds the old version, runs the steps and saves both files before it
  // returns.
  ASSERT_TRUE(GetPropIni(files_, t));
  EXPECT_EQ(ReadBytes(Path("prop.ini")), FixtureBytes(dir + "prop.expected.ini"));
  EXPECT_EQ(ReadBytes(Path("unused.ini")), FixtureBytes(dir + "unused.expected.ini"));
  EXPECT_TRUE(port_.shown.empty());
  // The saved file must count as current, or the next load would migrate it again.
  EXPECT_EQ(CheckPropIniVersion(files_), 0);
}
// A UTF-8 byte-order mark in front of either file changes nothing: the files
// are read as without it and saved without one.
TEST_P(ChainTest, WithAByteOrderMarkMigratesAlike) {
  const std::string dir = std::string("migration/") + GetParam() + "/";
  const std::string bom = "\xEF\xBB\xBF";
  Put(bom + FixtureBytes(dir + "prop.ini"), bom + FixtureBytes(dir + "unused.ini"));
  Tables t;
  ASSERT_TRUE(GetPropIni(files_, t));
  EXPECT_EQ(ReadBytes(Path("prop.ini")), FixtureBytes(dir + "prop.expected.ini"));
  EXPECT_EQ(ReadBytes(Path("unused.ini")), FixtureBytes(dir + "unused.expected.ini"));
  EXPECT_TRUE(port_.shown.empty());
}
INSTANTIATE_TEST_SUITE_P(Chains, ChainTest, ::testing::Values("none", "v120", "v160"));

// A current file with a byte-order mark is current: read as it is, not
// migrated, and a later save writes it once, without the mark.
TEST_F(MigrationTest, CurrentFileWithAByteOrderMarkIsReadAsCurrent) {
  const std::string prop = FixtureBytes("defaults/prop.ini");
  const std::string unused = FixtureBytes("defaults/unused.ini");
  Tables plain;
  Put(prop, unused);
  // Loads the files without a mark first, as the reference for the sizes compared below.
  ASSERT_TRUE(GetPropIni(files_, plain));

  const std::string bom = "\xEF\xBB\xBF";
  Put(bom + prop, bom + unused);
  // Were the mark not skipped, the first header would be taken for a plain line and its section
  // lost.
  EXPECT_EQ(CheckPropIniVersion(files_), 0);
  Tables t;
  ASSERT_TRUE(GetPropIni(files_, t));
  EXPECT_EQ(ReadBytes(Path("prop.ini")), bom + prop);  // nothing to migrate, nothing saved
  EXPECT_EQ(ReadBytes(Path("unused.ini")), bom + unused);
  // Sizes are enough at this point, because the save below compares the full content byte for
  // byte.
  EXPECT_EQ(t.DetailPages.size(), plain.DetailPages.size());
  EXPECT_EQ(t.PropItems.size(), plain.PropItems.size());
  EXPECT_EQ(t.UnusedItems.size(), plain.UnusedItems.size());

  // The tables are saved unedited, so the result must equal the fixtures, which have no mark.
  ASSERT_TRUE(SetPropIni(files_, t, DefaultPropSnapshot(t)));
  EXPECT_EQ(ReadBytes(Path("prop.ini")), prop);
  EXPECT_EQ(ReadBytes(Path("unused.ini")), unused);
  EXPECT_TRUE(port_.shown.empty());
}

// The document's KeyNames lists a repeated key once per line, while Read by name finds the first
// line. Two lines called Karmo IP therefore give two records, both with the Visible of the first,
// here 0.
TEST_F(MigrationTest, V120ReadsTwoKarmoIpRecordsWithTheFirstValue) {
  // with a page, so that the file does not count as missing
  Put(FixtureBytes("migration/v120/prop.ini") + "[Detail_Pages]\r\nP=0,2,0,170,170,ImgInfo,1\r\n",
      FixtureBytes("migration/v120/unused.ini"));
  Tables t;
  ASSERT_TRUE(GetPropIni(files_, t));
  std::vector<TPropDirIniDt> karmo;
  for (const auto& item : t.PropItems)
    if (item.Section == "ImgInfo" && item.Name == "Karmo IP") karmo.push_back(item);
  // Guards the two index accesses that follow.
  ASSERT_EQ(karmo.size(), 2u);
  EXPECT_EQ(karmo[0].Visible, 0);
  EXPECT_EQ(karmo[1].Visible, 0);
}

// (row name, version text)
class NotMigrated : public MigrationTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(NotMigrated, CurrentOrUnknownVersionIsNotRewritten) {
  // The bare line feeds and the spaces around "=" are deliberate: a save would write CR LF and
  // k=v, so even a rewrite that kept all values would show in the byte comparison.
  const std::string prop = std::string("[Property_Version]\nIniVersion=") + GetParam().second +
                           "\n[Detail_Pages]\nP=0,2,0,170,170,A,1\n[A]\nk = v\n";
  Put(prop, "[U]\n k=v\n");
  Tables t;
  ASSERT_TRUE(GetPropIni(files_, t));
  EXPECT_EQ(ReadBytes(Path("prop.ini")), prop);
  EXPECT_EQ(ReadBytes(Path("unused.ini")), "[U]\n k=v\n");
  // The file is still loaded although its version may be unknown; the one item is the k of section
  // A.
  ASSERT_EQ(t.PropItems.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Versions, NotMigrated,
                         ::testing::Values(std::pair{"Current", "V1.61"}, std::pair{"CurrentInLowerCase", "v1.61"},
                                           std::pair{"Later", "V9.99"}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(MigrationTest, FailedSaveOfUnusedPassesToCallerAndPropStaysOld) {
  WriteBytes(Path("file"), "regular");
  // "file" is a regular file, so a path that uses it as a folder cannot be opened or created, and
  // saving the unused items must fail.
  files_.UnusedIniFileName = "file/unused.ini";
  const std::string prop = "[Property_Version]\r\nIniVersion=V1.60\r\n";
  WriteBytes(Path("prop.ini"), prop);
  Tables t;
  // A failed save leaves the load as an exception with no message shown, unlike a failed read,
  // which shows a message and returns false.
  EXPECT_THROW(GetPropIni(files_, t), report::Failure);
  // The property file holds the version, so it must not say V1.61 while the unused items are
  // unsaved. Still at V1.60, it is migrated again by the next load.
  EXPECT_EQ(ReadBytes(Path("prop.ini")), prop);
  EXPECT_TRUE(port_.shown.empty());
}

// A version that could not be read is no version: the load stops at the
// check's read error, with no migration attempted.
TEST_F(MigrationTest, UnloadablePropertyFileGivesTheReadErrorOnly) {
  mkdir(Path("prop.ini").c_str(), 0755);  // a folder: exists but cannot be read
  WriteBytes(Path("unused.ini"), "");
  Tables t;
  EXPECT_FALSE(GetPropIni(files_, t));
  // Exactly one message: the load must not go on to read the file again and report a second error.
  ASSERT_EQ(port_.shown.size(), 1u);
  // rfind with position 0 tests for a prefix. What follows the \r is left open.
  EXPECT_EQ(port_.shown[0].text.rfind("TFrmCustom.CheckPropIniVersion: \r", 0), 0u);
  EXPECT_EQ(port_.shown[0].caption, Sjis("読み込みエラー"));
  EXPECT_EQ(ReadBytes(Path("unused.ini")), "");
}

// One read that fails once (a network file system, a file another program
// holds) must not turn a current file into a V1.11 one: a failure at any
// system call of the load leaves both files as they were, and a load that
// gives up says so.
TEST_F(MigrationTest, OneFailingCallAnywhereInTheLoadChangesNoFile) {
  const std::string prop = FixtureBytes("defaults/prop.ini");
  const std::string unused = FixtureBytes("defaults/unused.ini");
  Put(prop, unused);
  Tables plain;
  fs::ResetSteps();
  // A clean load first, to count its system calls and to give the item count that a complete load
  // must reach.
  ASSERT_TRUE(GetPropIni(files_, plain));
  const int steps = fs::StepsTaken();
  // Keeps the loop below from passing just because hardly any calls were counted.
  ASSERT_GT(steps, 4);
  for (int n = 1; n <= steps; ++n) {
    port_.shown.clear();
    fs::ResetSteps();
    // Makes the nth call of this load fail with EIO. With the loop over n, each call of the clean
    // run has its turn.
    fs::FailStep(n, EIO);
    Tables t;
    bool loaded = false;
    EXPECT_NO_THROW(loaded = GetPropIni(files_, t)) << "step " << n;
    // Resets before the files are read back, so that the injected failure stays confined to the
    // load.
    fs::ResetSteps();
    EXPECT_EQ(ReadBytes(Path("prop.ini")), prop) << "step " << n;
    EXPECT_EQ(ReadBytes(Path("unused.ini")), unused) << "step " << n;
    // Either outcome is allowed, but not a silent half: a load that returns true has all the
    // items, and one that returns false has shown a message.
    if (loaded) {
      EXPECT_EQ(t.PropItems.size(), plain.PropItems.size()) << "step " << n;
    } else {
      EXPECT_FALSE(port_.shown.empty()) << "step " << n;
    }
  }
}

// The check itself: the read that fails is reported once, and its outcome
// migrates nothing.
TEST_F(MigrationTest, FailedVersionReadIsUnknownAndMigratesNothing) {
  const std::string prop = FixtureBytes("defaults/prop.ini");
  const std::string unused = FixtureBytes("defaults/unused.ini");
  Put(prop, unused);
  fs::ResetSteps();
  ASSERT_EQ(CheckPropIniVersion(files_), 0);
  const int steps = fs::StepsTaken();  // the check's last call is its read of the file
  fs::ResetSteps();
  // The count from the clean check is also the number of its last call, so this fails the read
  // itself and not an earlier call.
  fs::FailStep(steps, EIO);
  const int code = CheckPropIniVersion(files_);
  fs::ResetSteps();
  // A failed read has a code of its own, so it cannot be taken for code 1, the file without a
  // version, which would be migrated.
  EXPECT_EQ(code, kVersionUnread);
  ASSERT_EQ(port_.shown.size(), 1u);
  EXPECT_EQ(port_.shown[0].text.rfind("TFrmCustom.CheckPropIniVersion: \r", 0), 0u);
  EXPECT_EQ(port_.shown[0].caption, Sjis("読み込みエラー"));
  // Given that code, the migration must refuse and write neither file, even though the files could
  // be read again by now.
  EXPECT_FALSE(ChangePropIniVersion(files_, code));
  EXPECT_EQ(ReadBytes(Path("prop.ini")), prop);
  EXPECT_EQ(ReadBytes(Path("unused.ini")), unused);
}

}  // namespace
}  // namespace velko::store::testing
