// How often each routine reads each of its files and asks for the current
// directory: once, whatever it then checks, migrates or converts, so that a
// read more cannot come back unnoticed.
#include "store/file_system.h"
#include "test_support.h"

namespace velko::store::testing {
namespace {

enum class Routine { GetPropIni, GetDirIni, SetPropIni, SetDirIni };

enum class Situation {
  Current,    // the files of a current version
  Migrating,  // a V1.20 property pair and a directory file with the obsolete column
  Missing,    // no file there
};

struct ReadCase {
  const char* name;
  Routine routine;
  Situation situation;
  int propOpens, unusedOpens, dirOpens;
};

class FileReads : public StoreTest, public ::testing::WithParamInterface<ReadCase> {
 protected:
  void PutFiles(Situation situation) {
    if (situation == Situation::Missing) return;
    const std::string pair = situation == Situation::Migrating ? "migration/v120/" : "defaults/";
    WriteBytes(Path("prop.ini"), FixtureBytes(pair + "prop.ini"));
    WriteBytes(Path("unused.ini"), FixtureBytes(pair + "unused.ini"));
    std::string dir = FixtureBytes("defaults/dir.ini");
    if (situation == Situation::Migrating) {  // the obsolete column first in the patient list
      const std::string header = "[PatientDir]\r\n";
      dir.insert(dir.find(header) + header.size(), Sjis("通し番号") + "=0,40,0,0,1,1,1\r\n");
    }
    WriteBytes(Path("dir.ini"), dir);
  }

  bool Run(Routine routine) {
    Tables t = DefaultTables();
    switch (routine) {
      case Routine::GetPropIni: return GetPropIni(files_, t);
      case Routine::GetDirIni: return GetDirIni(files_, t);
      case Routine::SetPropIni: return SetPropIni(files_, t, DefaultPropSnapshot(t));
      case Routine::SetDirIni: return SetDirIni(files_, t, DefaultDirSnapshot(t));
    }
    return false;
  }
};

TEST_P(FileReads, EachFileOnceAndTheCurrentDirectoryOnce) {
  const ReadCase& c = GetParam();
  PutFiles(c.situation);
  const std::string propPath = FilePath("prop.ini"), unusedPath = FilePath("unused.ini"), dirPath = FilePath("dir.ini");
  fs::ResetSteps();
  fs::CountOpens();
  const bool done = Run(c.routine);
  const int prop = fs::OpensOf(propPath);
  const int unused = fs::OpensOf(unusedPath);
  const int dir = fs::OpensOf(dirPath);
  const int folderQueries = fs::CurrentFolderQueries();
  fs::ResetSteps();
  EXPECT_TRUE(done);
  EXPECT_TRUE(port_.shown.empty());
  EXPECT_EQ(prop, c.propOpens) << "opens of the property file";
  EXPECT_EQ(unused, c.unusedOpens) << "opens of the unused-items file";
  EXPECT_EQ(dir, c.dirOpens) << "opens of the directory file";
  EXPECT_EQ(folderQueries, 1) << "questions for the current directory";
  if (c.routine == Routine::GetDirIni && c.situation == Situation::Migrating) {
    EXPECT_EQ(ReadBytes(Path("dir.ini")).find(Sjis("通し番号")), std::string::npos) << "converted";
  }
}

// A missing file is looked for once as well: its one open finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Routines, FileReads,
    ::testing::Values(ReadCase{"GetPropIniCurrent", Routine::GetPropIni, Situation::Current, 1, 1, 0},
                      ReadCase{"GetPropIniMigrating", Routine::GetPropIni, Situation::Migrating, 1, 1, 0},
                      ReadCase{"GetPropIniMissing", Routine::GetPropIni, Situation::Missing, 1, 1, 0},
                      ReadCase{"GetDirIniCurrent", Routine::GetDirIni, Situation::Current, 0, 0, 1},
                      ReadCase{"GetDirIniConverting", Routine::GetDirIni, Situation::Migrating, 0, 0, 1},
                      ReadCase{"GetDirIniMissing", Routine::GetDirIni, Situation::Missing, 0, 0, 1},
                      ReadCase{"SetPropIniCurrent", Routine::SetPropIni, Situation::Current, 1, 1, 0},
                      ReadCase{"SetPropIniOldVersion", Routine::SetPropIni, Situation::Migrating, 1, 1, 0},
                      ReadCase{"SetPropIniMissing", Routine::SetPropIni, Situation::Missing, 1, 1, 0},
                      ReadCase{"SetDirIniCurrent", Routine::SetDirIni, Situation::Current, 0, 0, 1},
                      ReadCase{"SetDirIniOldColumn", Routine::SetDirIni, Situation::Migrating, 0, 0, 1},
                      ReadCase{"SetDirIniMissing", Routine::SetDirIni, Situation::Missing, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// What the one read of a migrating load gives is what it saved: the files
// end as the migration's expected ones, and the tables are those a load of
// the migrated files gives.
TEST_F(StoreTest, MigratingLoadReadsTheTablesFromWhatItSaved) {
  WriteBytes(Path("prop.ini"), FixtureBytes("migration/v120/prop.ini"));
  WriteBytes(Path("unused.ini"), FixtureBytes("migration/v120/unused.ini"));
  Tables migrating;
  ASSERT_TRUE(GetPropIni(files_, migrating));
  EXPECT_EQ(ReadBytes(Path("prop.ini")), FixtureBytes("migration/v120/prop.expected.ini"));
  EXPECT_EQ(ReadBytes(Path("unused.ini")), FixtureBytes("migration/v120/unused.expected.ini"));
  Tables again;
  ASSERT_TRUE(GetPropIni(files_, again));
  EXPECT_EQ(migrating.DefaultDefPages, again.DefaultDefPages);
  EXPECT_EQ(migrating.DefaultDetailPages, again.DefaultDetailPages);
  EXPECT_EQ(migrating.DefPages, again.DefPages);
  EXPECT_EQ(migrating.DetailPages, again.DetailPages);
  EXPECT_EQ(migrating.DefaultItems, again.DefaultItems);
  EXPECT_EQ(migrating.PropItems, again.PropItems);
  EXPECT_EQ(migrating.DefaultUnusedItems, again.DefaultUnusedItems);
  EXPECT_EQ(migrating.UnusedItems, again.UnusedItems);
}

}  // namespace
}  // namespace velko::store::testing
