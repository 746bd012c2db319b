// velko-settings as a site runs it: the program on folders of settings
// files, its exit status and output, and the files byte for byte after it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "program_runner.h"
#include "text/codec.h"

namespace velko::cli::testing {
namespace {

const std::vector<std::string> kNames{"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"};

// Literals in this source are UTF-8 while the settings files hold code page 932, so a text must
// pass through here before it can be found in their bytes.
std::string S(const std::string& utf8) { return text::Utf8ToCp932(utf8); }

// The default files, as the dialog writes them.
void PutDefaults(const ProgramFolder& f) {
  f.Put("VelkoProp.ini", Fixture("defaults/prop.ini"));
  f.Put("VelkoUnused.ini", Fixture("defaults/unused.ini"));
  f.Put("VelkoDir.ini", Fixture("defaults/dir.ini"));
}

// The bytes with the first occurrence of from replaced (both UTF-8, held as code page 932).
std::string Edited(const std::string& bytes, const std::string& from, const std::string& to) {
  // The file's bytes are never converted, only the two patterns. What lies outside the replaced
  // part stays identical to the fixture, which the byte comparisons below depend on.
  std::string s = bytes;
  const std::string f = S(from);
  // The first match wins. Items occur in the Default_ sections too, so callers put the section
  // header into the pattern to reach the user's entry.
  const std::size_t at = s.find(f);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, f.size(), S(to));
  return s;
}

// The default property file with "患者番号" of the first page unticked.
std::string PropWithPatientNumberUnticked() {
  // The header in the pattern picks the user's [PatInfo] and not its Default_ twin. The last field
  // is the tick: 1 becomes 0, which show prints as "[ ]".
  return Edited(Fixture("defaults/prop.ini"), "[PatInfo]\r\n患者番号=4,16,1,1,1", "[PatInfo]\r\n患者番号=4,16,1,1,0");
}

// The default directory file with "患者番号" of the patient list aligned by code.
std::string DirWithPatientNumberAligned(char code) {
  // The first field of a column is its alignment: 0 is listed as left, 1 as centre and 2 as right.
  // The rest of the line stays, so the file keeps its length.
  return Edited(Fixture("defaults/dir.ini"), "[PatientDir]\r\n患者番号=0,", std::string("[PatientDir]\r\n患者番号=") + code + ",");
}

// The search goes on one byte after each match, so overlapping matches count: "aa" is found twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// ---- The command line

TEST(CommandLine, HelpNamesEveryCommand) {
  // Help that was asked for is a success and goes to the normal output, unlike the usage errors
  // below.
  ProgramFolder f;
  const Result run = f.Start({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* word : {"check", "migrate", "show", "defaults", "diff", "--dry-run", "--force", "--json", "--dir"})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

// Each command, with an example of it, and the options of the fleet.
TEST(CommandLine, HelpGivesEveryCommandAnExample) {
  ProgramFolder f;
  const Result run = f.Start({"--help"});
  EXPECT_EQ(run.status, 0);
  // The newline and the fixed indent belong to the pattern, so a command that is only mentioned in
  // running text does not count as an example. Changing the layout of the help breaks this test.
  for (const char* command : {"check", "set", "apply", "diff", "migrate", "show", "defaults"})
    EXPECT_NE(run.out.find(std::string("\n                        velko-settings ") + command), std::string::npos) << command;
  for (const char* word : {"--strict", "--quiet", "--raw", "--check", "--backup", "TEMPLATE_DIR", "DIR_A DIR_B"})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  // A part of the message on the error stream; the words around it may change.
  const char* said;
};

class BadUsage : public ::testing::TestWithParam<UsageCase> {};

// The program starts in an empty folder, so any file it made before refusing the arguments would
// show.
TEST_P(BadUsage, ExitsTwoAndWritesNothing) {
  ProgramFolder f;
  const Result run = f.Start(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
  EXPECT_TRUE(f.Files().empty());
}

// File names come as none or all three, which is why two are refused. --dry-run is a real option,
// but not one of defaults, and the message names a command that takes it.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadUsage,
    ::testing::Values(UsageCase{"NoCommand", {}, "no command"}, UsageCase{"UnknownCommand", {"repair"}, "unknown command"},
                      UsageCase{"UnknownOption", {"check", "--fast"}, "unknown option"},
                      UsageCase{"OptionOfAnotherCommand", {"defaults", "--dry-run"}, "--dry-run is for migrate"},
                      UsageCase{"TwoNames", {"defaults", "a.ini", "b.ini"}, "all three"},
                      UsageCase{"NameWithAFolder", {"defaults", "../a.ini", "b.ini", "c.ini"}, "not a file name"},
                      UsageCase{"MissingFolder", {"--dir", "nowhere", "defaults"}, "cannot enter"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file name that leads out of the folder (on Windows also by "\\" or a
// drive's ":") is refused before any file is read or written, by the dry run's
// copies too. PROBE in the arguments stands for a name of this run alone.
struct OutsideCase {
  const char* name;
  // Arguments as typed, with PROBE where the name of this run goes.
  std::vector<std::string> args;
};

class NameOutsideTheFolder : public ::testing::TestWithParam<OutsideCase> {};

// The regular files of a folder with their bytes; {} when there is no such folder.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  // With an error code the iterator of a folder that cannot be opened equals the end iterator
  // instead of throwing, so the loop does not run and the map stays empty.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

// Watches three places: the program's folder, its parent, and on Windows the spots a drive or the
// temporary folder would give. The refusal must come before any of them changes.
TEST_P(NameOutsideTheFolder, ExitsTwoAndWritesNothingAnywhere) {
  std::random_device random;
  const std::string probe = "velko-probe-" + std::to_string(random()) + ".ini";
  ProgramFolder f;
  // Old files, so that migrate would have something to write if the name were accepted.
  f.Put("VelkoProp.ini", Fixture("migration/v120/prop.ini"));
  f.Put("VelkoUnused.ini", Fixture("migration/v120/unused.ini"));
  f.Put("VelkoDir.ini", Fixture("defaults/dir.ini"));
  const std::filesystem::path parent = std::filesystem::path(f.folder()).parent_path();
  // A real property file waits where "../PROBE" leads. Without it a run could fail because the
  // file is missing, and the test would not show that the name itself is refused.
  WriteBytes((parent / probe).string(), Fixture("migration/v120/prop.ini"));  // a file the name reaches
  std::vector<std::string> args = GetParam().args;
  // By reference, as the arguments are changed in place. 5 is the length of PROBE, and the text
  // around it, such as "../" or "C:", stays.
  for (std::string& a : args)
    if (const std::size_t at = a.find("PROBE"); at != std::string::npos) a.replace(at, 5, probe);
  std::vector<std::filesystem::path> elsewhere;  // where such a name would lead on Windows
#ifdef _WIN32
  wchar_t temp[MAX_PATH + 1];
  // The length comes back without the closing zero, and 0 means failure, so the path is built from
  // exactly that many characters.
  const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  ASSERT_GT(n, 0u);
  elsewhere.push_back(std::filesystem::path(std::wstring(temp, n)) / probe);
  elsewhere.push_back(std::filesystem::path(L"C:\\") / probe);
#endif
  const auto before = f.Files();
  // Only regular files directly in the parent are read; the program's folder below it is compared
  // on its own. Not const, because the runner's files are erased from it below.
  auto parentBefore = FilesIn(parent);
  const Result run = f.Start(args);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("is not a file name"), std::string::npos) << run.err;
  EXPECT_EQ(f.Files(), before);
  auto parentAfter = FilesIn(parent);
  // These hold the output of the run and so change with it; left in, they would make the two maps
  // differ.
  for (const char* output : {"out", "err"}) {  // the runner's own files
    parentBefore.erase(output);
    parentAfter.erase(output);
  }
  EXPECT_EQ(parentAfter, parentBefore);
  for (const std::filesystem::path& p : elsewhere) {
    EXPECT_FALSE(std::filesystem::exists(p)) << p.string();
    std::error_code ec;
    // Clears up after a failure, so that a file written in the wrong place does not stay on the
    // machine. The error code keeps a missing file from throwing.
    std::filesystem::remove(p, ec);
  }
}

// Backslashes, drives and trailing spaces lead out of a folder only on Windows; on Linux they are
// ordinary characters of a name. "a/PROBE" is refused although no folder "a" exists, so the slash
// alone decides.
INSTANTIATE_TEST_SUITE_P(
    Cli, NameOutsideTheFolder,
    ::testing::Values(
#ifdef _WIN32
        OutsideCase{"BackslashToTheParent", {"migrate", "--dry-run", "..\\PROBE", "VelkoUnused.ini", "VelkoDir.ini"}},
        OutsideCase{"BackslashToTheParentInCheck", {"check", "..\\PROBE", "VelkoUnused.ini", "VelkoDir.ini"}},
        OutsideCase{"DriveRelative", {"defaults", "C:PROBE", "VelkoUnused.ini", "VelkoDir.ini"}},
        OutsideCase{"DriveRelativeInADryRun", {"migrate", "--dry-run", "VelkoProp.ini", "C:PROBE", "VelkoDir.ini"}},
        OutsideCase{"DotDotWithATrailingSpace", {"show", "VelkoProp.ini", "VelkoUnused.ini", ".. "}},
#endif
        OutsideCase{"Slash", {"migrate", "--dry-run", "a/PROBE", "VelkoUnused.ini", "VelkoDir.ini"}},
        OutsideCase{"SlashToTheParent", {"defaults", "VelkoProp.ini", "VelkoUnused.ini", "../PROBE"}}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
// The file names of the store are code page 932 on Windows: a name it cannot
// hold would otherwise become another file's name ("?" for the character).
TEST(CommandLine, AnArgumentWithoutCodePage932FormIsRefused) {
  // The other two names are fine and would be created if the arguments were taken one at a time.
  ProgramFolder f;
  const Result run = f.Start({"defaults", "caf\xC3\xA9.ini", "u.ini", "d.ini"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no code page 932 form"), std::string::npos) << run.err;
  EXPECT_TRUE(f.Files().empty());
}
#endif

// ---- defaults

TEST(Defaults, AnEmptyFolderGetsTheDialogsFiles) {
  ProgramFolder f;
  const Result run = f.Start({"defaults"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Get("VelkoProp.ini"), Fixture("defaults/prop.ini"));
  EXPECT_EQ(f.Get("VelkoUnused.ini"), Fixture("defaults/unused.ini"));
  EXPECT_EQ(f.Get("VelkoDir.ini"), Fixture("defaults/dir.ini"));
  EXPECT_EQ(f.Files().size(), 3u);  // no temporary file left behind
}

TEST(Defaults, OtherNamesAndAnotherFolder) {
  ProgramFolder f;
  // The option may stand after the command, and the three names are taken inside the folder it
  // gives.
  const Result run = f.Start({"defaults", "--dir", f.folder(), "p.ini", "u.ini", "d.ini"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Get("p.ini"), Fixture("defaults/prop.ini"));
  EXPECT_EQ(f.Get("d.ini"), Fixture("defaults/dir.ini"));
}

TEST(Defaults, ExistingFilesStayUntouchedWithoutForce) {
  ProgramFolder f;
  PutDefaults(f);
  // An edited file, since default bytes written over default bytes would look untouched.
  f.Put("VelkoDir.ini", DirWithPatientNumberAligned('1'));
  const auto before = f.Files();
  const Result run = f.Start({"defaults"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("nothing to create"), std::string::npos);
  EXPECT_EQ(f.Files(), before);
}

TEST(Defaults, OnlyTheMissingFileIsWritten) {
  ProgramFolder f;
  PutDefaults(f);
  // The edit shows that filling in one missing file does not reset the others.
  const std::string edited = PropWithPatientNumberUnticked();
  f.Put("VelkoProp.ini", edited);
  std::filesystem::remove(f.Path("VelkoDir.ini"));
  const Result run = f.Start({"defaults"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Get("VelkoProp.ini"), edited);
  EXPECT_EQ(f.Get("VelkoDir.ini"), Fixture("defaults/dir.ini"));
}

// As the dialog's close does: the property file keeps its own sections and
// gets the defaults after them; the directory file needs nothing.
TEST(Defaults, APropertyFileWithoutItsUnusedFileGetsTheDefaultsWritten) {
  ProgramFolder f;
  // The version is current, so no migration mixes in, and there is a section of the user's but no
  // list of pages.
  const std::string own = "[Property_Version]\r\nIniVersion=V1.61\r\n\r\n[Mine]\r\nkeep=4,16,1,1,1\r\n\r\n";
  f.Put("VelkoProp.ini", own);
  f.Put("VelkoDir.ini", Fixture("defaults/dir.ini"));
  const Result run = f.Start({"defaults"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Get("VelkoUnused.ini"), Fixture("defaults/unused.ini"));
  const std::string defaults = Fixture("defaults/prop.ini");
  // The defaults are added from their first Default_ section on. Their version section is left
  // out, as the file already has one, and the user's bytes stand unchanged in front.
  EXPECT_EQ(f.Get("VelkoProp.ini"), own + defaults.substr(defaults.find("[Default_Def_Pages]")));
  // A file the output does not name was not saved.
  EXPECT_EQ(run.out.find("VelkoDir.ini"), std::string::npos) << run.out;
}

// The user's pages without their unused file: as the dialog's close, only the
// missing file is made, and show lists the user's pages, not the defaults.
TEST(Defaults, TheUsersPagesStayWhenTheUnusedFileIsMissing) {
  // Unlike the test before, this property file has its pages, so it must come through byte for
  // byte.
  ProgramFolder f;
  const std::string edited = PropWithPatientNumberUnticked();
  f.Put("VelkoProp.ini", edited);
  f.Put("VelkoDir.ini", Fixture("defaults/dir.ini"));
  // Runs before defaults, while the unused file is still missing. The unticked item can only come
  // from the user's pages, because the defaults have it ticked.
  const Result shown = f.Start({"show", "--json"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("\"name\":\"患者番号\",\"ticked\":false"), std::string::npos) << shown.out;
  const Result run = f.Start({"defaults"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Get("VelkoProp.ini"), edited);
  EXPECT_EQ(f.Get("VelkoUnused.ini"), Fixture("defaults/unused.ini"));
}

TEST(Defaults, ForceResetsTheUsersSections) {
  // Two files are edited and one is not, and after the run all three must equal the defaults.
  ProgramFolder f;
  f.Put("VelkoProp.ini", PropWithPatientNumberUnticked());
  f.Put("VelkoUnused.ini", Fixture("defaults/unused.ini"));
  f.Put("VelkoDir.ini", DirWithPatientNumberAligned('2'));
  const Result run = f.Start({"defaults", "--force"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Get("VelkoProp.ini"), Fixture("defaults/prop.ini"));
  EXPECT_EQ(f.Get("VelkoUnused.ini"), Fixture("defaults/unused.ini"));
  EXPECT_EQ(f.Get("VelkoDir.ini"), Fixture("defaults/dir.ini"));
}

TEST(Defaults, AFailedSaveIsReportedAndLeavesTheFileWhole) {
  ProgramFolder f;
  PutDefaults(f);
  const std::string edited = DirWithPatientNumberAligned('2');
  f.Put("VelkoDir.ini", edited);
  chmod(f.Path("VelkoDir.ini").c_str(), 0444);  // refused even for root: the file has no write bit
  const Result run = f.Start({"defaults", "--force"});
  // A failed save gives 1; a wrong command line gives 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("変更内容の更新エラー"), std::string::npos) << run.err;
  EXPECT_EQ(f.Get("VelkoDir.ini"), edited);
  // A temporary file left by the failed save would be a fourth.
  EXPECT_EQ(f.Files().size(), 3u);
}

// ---- migrate

class Migrate : public ::testing::TestWithParam<const char*> {
 protected:
  // Only the two files that migrate changes. The directory file is left out, and migrate must
  // manage without it.
  void PutOld(const ProgramFolder& f) const {
    f.Put("VelkoProp.ini", Fixture(Dir() + "prop.ini"));
    f.Put("VelkoUnused.ini", Fixture(Dir() + "unused.ini"));
  }
  // The parameter names a folder of fixtures that holds both the old files and the ".expected"
  // ones.
  std::string Dir() const { return std::string("migration/") + GetParam() + "/"; }
};

// Compares both files byte for byte with the expected ones, then runs again to show that a
// migrated folder is a fixed point.
TEST_P(Migrate, BringsTheFilesToTheCurrentVersion) {
  ProgramFolder f;
  PutOld(f);
  const Result run = f.Start({"migrate"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Get("VelkoProp.ini"), Fixture(Dir() + "prop.expected.ini"));
  EXPECT_EQ(f.Get("VelkoUnused.ini"), Fixture(Dir() + "unused.expected.ini"));
  EXPECT_NE(run.out.find("S11: "), std::string::npos);  // every old version ends with S11
  // Run again: nothing is due and nothing is written.
  const auto after = f.Files();
  const Result again = f.Start({"migrate"});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("already V1.61"), std::string::npos);
  EXPECT_EQ(f.Files(), after);
}

// Proves the printed diff complete by applying it with the patch program: if it left out a change,
// the patched copies would differ from the expected files.
TEST_P(Migrate, DryRunSavesNothingAndItsDiffGivesTheMigratedFiles) {
  ProgramFolder f;
  PutOld(f);
  const auto before = f.Files();
  const Result run = f.Start({"migrate", "--dry-run"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Files(), before);
  // The diff applied to UTF-8 copies of the old files gives the migrated ones.
#ifdef _WIN32
  GTEST_SKIP() << "no patch program on Windows; scripts/test-windows.sh compares the diff with the Linux one";
#endif
  // The shell looks for the program first, so a machine without it skips this part instead of
  // failing. The checks above have already counted by then.
  if (system("command -v patch > /dev/null 2>&1") != 0) GTEST_SKIP() << "no patch program";
  // The diff is printed as UTF-8 with plain LF, so the copies it is applied to must have that form
  // as well.
  auto utf8Lines = [](const std::string& cp932) {
    std::string s;
    for (char c : text::Cp932ToUtf8(cp932))
      if (c != '\r') s += c;
    return s;
  };
  ProgramFolder work;
  for (const char* name : {"VelkoProp.ini", "VelkoUnused.ini"}) WriteBytes(work.Path(name), utf8Lines(f.Get(name)));
  // Lines about the steps come before the diff, so the text is cut at the first file header. If
  // there were no diff, find would give npos and substr would throw.
  WriteBytes(work.folder() + "/patch.diff", run.out.substr(run.out.find("--- ")));
  // -p1 takes the "a/" and "b/" off the names in the headers, so they match the files in the work
  // folder.
  ASSERT_EQ(system(("cd " + work.folder() + " && patch -s -p1 < patch.diff").c_str()), 0) << run.out;
  EXPECT_EQ(work.Get("VelkoProp.ini"), utf8Lines(Fixture(Dir() + "prop.expected.ini")));
  EXPECT_EQ(work.Get("VelkoUnused.ini"), utf8Lines(Fixture(Dir() + "unused.expected.ini")));
}

INSTANTIATE_TEST_SUITE_P(Cli, Migrate, ::testing::Values("none", "v120", "v160"));

TEST(MigrateSteps, AV160FileGetsOnlyTheLastStep) {
  ProgramFolder f;
  f.Put("VelkoProp.ini", Fixture("migration/v160/prop.ini"));
  f.Put("VelkoUnused.ini", Fixture("migration/v160/unused.ini"));
  const Result run = f.Start({"migrate"});
  EXPECT_EQ(run.status, 0);
  // A line for any further step would bring another ": " and raise the count.
  EXPECT_EQ(Count(run.out, ": "), 2u) << run.out;  // the headline and S11
  EXPECT_NE(run.out.find("S11: "), std::string::npos);
}

TEST(MigrateRefusals, UnknownVersionAndMissingFilesChangeNothing) {
  ProgramFolder f;
  // The small v is the fault: versions are compared with their case, so "v1.61" is unknown
  // although V1.61 is current.
  f.Put("VelkoProp.ini", "[Property_Version]\r\nIniVersion=v1.61\r\n");
  f.Put("VelkoUnused.ini", "");
  auto before = f.Files();
  Result run = f.Start({"migrate"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(f.Files(), before);
  // Now a file is missing, which gives 2 where the unknown version gave 1. The snapshot is taken
  // anew because this removal is the test's own.
  std::filesystem::remove(f.Path("VelkoUnused.ini"));
  before = f.Files();
  run = f.Start({"migrate"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(f.Files(), before);
}

// The version is kept in the property file, so while its old bytes stay, the folder still counts
// as due for migration. The unused file is not compared here.
TEST(MigrateRefusals, AReadOnlyPropertyFileKeepsItsOldVersion) {
  ProgramFolder f;
  f.Put("VelkoProp.ini", Fixture("migration/v120/prop.ini"));
  f.Put("VelkoUnused.ini", Fixture("migration/v120/unused.ini"));
  chmod(f.Path("VelkoProp.ini").c_str(), 0444);
  const Result run = f.Start({"migrate"});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.err.empty());
  EXPECT_EQ(f.Get("VelkoProp.ini"), Fixture("migration/v120/prop.ini"));
}

// ---- show

TEST(Show, TheDefaultListsAsATable) {
  ProgramFolder f;
  PutDefaults(f);
  // One item is unticked so that both forms of the box appear in the table.
  f.Put("VelkoProp.ini", PropWithPatientNumberUnticked());
  const auto before = f.Files();
  const Result run = f.Start({"show"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Files(), before);
  EXPECT_NE(run.out.find("  1  患者情報"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[ ] 患者番号\n"), std::string::npos);
  EXPECT_NE(run.out.find("[x] 受付番号\n"), std::string::npos);
  EXPECT_NE(run.out.find("  8  DICOM情報"), std::string::npos);
  EXPECT_NE(run.out.find("Unused items"), std::string::npos);
  // The row of a directory column ends with its alignment, so the three counts together give the
  // columns of the directory lists.
  EXPECT_EQ(Count(run.out, " left\n") + Count(run.out, " centre\n") + Count(run.out, " right\n"), 23u);
}

TEST(Show, JsonLinesOnePerList) {
  ProgramFolder f;
  const Result run = f.Start({"show", "--json"});  // no files: the built-in defaults
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(f.Files().empty());
  // One line for each of 8 property pages, 1 for the unused items and 3 for the directory lists,
  // 12 in all.
  EXPECT_EQ(Count(run.out, "\n"), 8u + 1u + 3u);
  // rfind from position 0 can match only at the start, so this is a test of how the output begins.
  EXPECT_EQ(run.out.rfind("{\"list\":\"property\",\"page\":1,\"tag\":0,\"name\":\"患者情報\",\"section\":\"PatInfo\",\"items\":[{\"name\":\"患者番号\",\"ticked\":true}", 0), 0u)
      << run.out.substr(0, 200);
  EXPECT_EQ(Count(run.out, "{\"list\":\"directory\""), 3u);
  EXPECT_NE(run.out.find("\"alignment\":\"left\""), std::string::npos);
}

TEST(Show, AnOldFileIsShownMigratedButStaysOld) {
  ProgramFolder f;
  // A page of the user's, so that the file does not count as missing.
  f.Put("VelkoProp.ini", Fixture("migration/v120/prop.ini") + "[Detail_Pages]\r\nImages=0,2,0,170,170,ImgInfo,1\r\n");
  f.Put("VelkoUnused.ini", Fixture("migration/v120/unused.ini"));
  const auto before = f.Files();
  const Result run = f.Start({"show"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The lists come from a migration in memory; the files on disk keep their old version.
  EXPECT_EQ(f.Files(), before);
  EXPECT_NE(run.out.find("Patient Direction"), std::string::npos) << run.out;
}

// ---- diff

TEST(Diff, TheDefaultFilesHaveNoDifference) {
  ProgramFolder f;
  PutDefaults(f);
  const Result run = f.Start({"diff"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

// Without folders, diff compares the two halves of each file: the Default_ sections against the
// user's.
TEST(Diff, TheUsersChangesAgainstTheDefaults) {
  ProgramFolder f;
  PutDefaults(f);
  f.Put("VelkoProp.ini", PropWithPatientNumberUnticked());
  f.Put("VelkoDir.ini", DirWithPatientNumberAligned('2'));
  const auto before = f.Files();
  const Result run = f.Start({"diff"});
  // As with the diff program, 1 means that differences were found and is no failure.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(f.Files(), before);
  EXPECT_NE(run.out.find("--- VelkoProp.ini (Default_ sections)\n+++ VelkoProp.ini (user's sections)\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("-患者番号=4,16,1,1,1\n+患者番号=4,16,1,1,0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("-患者番号=0,86,4,16,1,1,1\n+患者番号=2,86,4,16,1,1,1\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("VelkoUnused.ini"), std::string::npos);
  // A removed line and a "--- " header both begin with a hyphen, so the headers are subtracted: 4
  // matches less 2 headers leave 2 lines. The newline put in front lets the very first header
  // count on both sides.
  EXPECT_EQ(Count("\n" + run.out, "\n-") - Count("\n" + run.out, "\n--- "), 2u);  // the two changed lines only
}


// ---- A save a kill interrupted between its renames

// The journal a save of the property file leaves: its temporary file, then the file's name.
const std::string kJournalOfAPropertySave =
    "velko save journal 2\nset 0123456789abcdef 1\n18 .velko_save_PPPPPP\n13 VelkoProp.ini\nend\n";

// The commands that change nothing read the set the interrupted save makes,
// say that it waits, and leave its journal and files as they are.
class ChangesNothing : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ChangesNothing, ReadsPastAnInterruptedSaveAndLeavesItsJournal) {
  ProgramFolder f;
  PutDefaults(f);
  // The new contents wait in the temporary file while VelkoProp.ini still holds the defaults, as
  // when a save stops before its rename. Which of the two a command has read can be told by the
  // unticked item.
  f.Put(".velko_save_PPPPPP", PropWithPatientNumberUnticked());
#ifdef _WIN32
  f.Put(".velko_journal", kJournalOfAPropertySave);
#else
  // As the version before wrote it: absolute paths.
  auto entry = [&](const std::string& name) {
    // The path is written with links resolved, as the folder the runner gives may be reached
    // through one.
    const std::string path = std::filesystem::canonical(f.folder()).string() + "/" + name;
    // The number counts the bytes of the path alone, without the space before it or the newline
    // after it. In the newer form above, "VelkoProp.ini" has 13 in the same way.
    return std::to_string(path.size()) + " " + path + "\n";
  };
  f.Put(".velko_journal", "velko save journal 1\n" + entry(".velko_save_PPPPPP") + entry("VelkoProp.ini") + "end\n");
#endif
  const auto before = f.Files();
  const Result run = f.Start(GetParam());
  // diff gives 1 because the waiting set differs from the defaults; the others may give 0.
  EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
  EXPECT_EQ(f.Files(), before);
  // One notice per run, however many of the files are read.
  EXPECT_EQ(Count(run.err, "waits"), 1u) << run.err;
  // The file on disk still has the item ticked, so the empty box proves that the waiting set was
  // read.
  if (GetParam().front() == "show") {
    EXPECT_NE(run.out.find("[ ] 患者番号\n"), std::string::npos) << run.out;
  }
  // With the file on disk alone diff would print nothing.
  if (GetParam().front() == "diff") {
    EXPECT_NE(run.out.find("患者番号"), std::string::npos) << run.out;
  }
}

// Test names may not hold the hyphens of "--dry-run", so a command with an option gets "DryRun"
// added instead.
INSTANTIATE_TEST_SUITE_P(Cli, ChangesNothing,
                         ::testing::Values(std::vector<std::string>{"check"}, std::vector<std::string>{"show"},
                                           std::vector<std::string>{"diff"},
                                           std::vector<std::string>{"migrate", "--dry-run"}),
                         [](const auto& info) { return info.param.front() + (info.param.size() > 1 ? "DryRun" : ""); });

// migrate, which saves, completes it.
TEST(Migrate, CompletesAnInterruptedSave) {
  ProgramFolder f;
  // The files already have the current version, so the interrupted save is the only work left.
  PutDefaults(f);
  f.Put(".velko_save_PPPPPP", PropWithPatientNumberUnticked());
  f.Put(".velko_journal", kJournalOfAPropertySave);
  const Result run = f.Start({"migrate"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(f.Get("VelkoProp.ini"), PropWithPatientNumberUnticked());
  // A journal left behind would make the next command report a waiting save again.
  EXPECT_FALSE(std::filesystem::exists(f.Path(".velko_journal")));
}

// ---- set

TEST(Set, ADryRunPrintsTheDiffAndWritesNothing) {
  ProgramFolder f;
  PutDefaults(f);
  const auto before = f.Files();
  const Result run = f.Start({"set", "--dry-run", "column", "3", "FOV", "off"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "--- a/VelkoDir.ini\n+++ b/VelkoDir.ini\n@@ -61,7 +61,7 @@\n F=2,26,340,2,1,10,1\n H=2,25,342,2,1,1,1\n"
            " IF=2,28,344,2,1,1,1\n-FOV=2,38,312,2,4,0,1\n+FOV=2,38,312,2,4,0,0\n ﾀｲﾌﾟ=1,36,56,4,1,1,1\n 部位=1,45,1328,32,1,1,1\n"
            " 画像ｺﾒﾝﾄ=0,100,1632,128,1,1,1\n");
  EXPECT_EQ(f.Files(), before);
}

TEST(Set, SavesAndSaysWhichFiles) {
  ProgramFolder f;
  PutDefaults(f);
  const Result run = f.Start({"set", "column", "3", "FOV", "off"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "VelkoDir.ini: saved\n");
  // The same edit again finds nothing to do and still succeeds, so a script may repeat it.
  const Result again = f.Start({"set", "column", "3", "FOV", "off"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "nothing to change: the lists are so already\n");
}

struct RefusedSetCase {
  const char* name;
  std::vector<std::string> args;
  const char* said;
};

class SetRefused : public ::testing::TestWithParam<RefusedSetCase> {};

// A refused edit, even after edits that were taken, leaves every file as it was.
TEST_P(SetRefused, ExitsTwoAndWritesNothing) {
  ProgramFolder f;
  PutDefaults(f);
  const auto before = f.Files();
  const Result run = f.Start(GetParam().args);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
  // Nothing is reported as saved, not even for an edit that was taken before the refused one.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(f.Files(), before);
}

// The default property file has 8 pages, so 9 is the first number without one. A "+" joins edits
// in one command: in AfterATakenEdit the first is valid and the second is not, and the unchanged
// files show that nothing is saved until the whole row is accepted. A page name is the key of its
// line, where an equals sign would end it early.
INSTANTIATE_TEST_SUITE_P(
    Cli, SetRefused,
    ::testing::Values(RefusedSetCase{"NoEdit", {"set"}, "set needs an edit"},
                      RefusedSetCase{"UnknownEdit", {"set", "hide", "1"}, "unknown edit \"hide\""},
                      RefusedSetCase{"NoSuchPage", {"set", "tick", "9", "x", "on"}, "no property page \"9\""},
                      RefusedSetCase{"NoSuchItem", {"set", "tick", "1", "x", "on"}, "no item \"x\""},
                      RefusedSetCase{"NotOnOrOff", {"set", "column", "3", "FOV", "yes"}, "usage: column DIRLIST COLUMN on|off"},
                      RefusedSetCase{"AtBeyondTheRows", {"set", "move", "FOV", "--to", "2", "--at", "99"}, "(--at 99)"},
                      RefusedSetCase{"AfterATakenEdit", {"set", "column", "3", "FOV", "off", "+", "rename", "1", "a=b"},
                                     "a page name cannot hold \"=\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- diff of two folders

// Two workstations' folders "a" and "b" in the program's folder, both with the default files.
void PutTwoFolders(const ProgramFolder& f) {
  for (const char* folder : {"a", "b"}) {
    std::filesystem::create_directory(f.Path(folder));
    for (const char* name : {"Prop", "Unused", "Dir"}) {
      std::string lower = name;
      // Turns "Prop" into "prop": the settings files carry the capital, the fixtures do not.
      lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
      f.Put(std::string(folder) + "/Velko" + name + ".ini", Fixture("defaults/" + lower + ".ini"));
    }
  }
}

TEST(DiffFolders, EqualFoldersPrintNothingAndExitZero) {
  ProgramFolder f;
  PutTwoFolders(f);
  // The first list spells out its type so that the type of the braced one after it can be deduced.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"diff", "a", "b"}, {"diff", "--raw", "a", "b"}}) {
    const Result run = f.Start(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(DiffFolders, AColumnSwitchedOffIsListedAndInTheRawLines) {
  ProgramFolder f;
  PutTwoFolders(f);
  std::string dir = f.Get("b/VelkoDir.ini");
  // The old text is 20 bytes long and so is the new one; only its last digit differs.
  dir.replace(dir.rfind("FOV=2,38,312,2,4,0,1"), 20, "FOV=2,38,312,2,4,0,0");  // the user's column, after the Default_ one
  f.Put("b/VelkoDir.ini", dir);
  const auto before = f.Files();
  const Result run = f.Start({"diff", "a", "b"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "--- a\n+++ b\n@@ -181,7 +181,7 @@\n        [x] F          right\n        [x] H          right\n"
            "        [x] IF         right\n-       [x] FOV        right\n+       [ ] FOV        right\n"
            "        [x] ﾀｲﾌﾟ       centre\n        [x] 部位       centre\n        [x] 画像ｺﾒﾝﾄ   left\n");
  const Result raw = f.Start({"diff", "--raw", "a", "b"});
  EXPECT_EQ(raw.status, 1) << raw.err;
  EXPECT_EQ(raw.out.rfind("--- a/VelkoDir.ini\n+++ b/VelkoDir.ini\n@@ -61,7 +61,7 @@\n", 0), 0u) << raw.out;
  EXPECT_NE(raw.out.find("\n-FOV=2,38,312,2,4,0,1\n+FOV=2,38,312,2,4,0,0\n"), std::string::npos) << raw.out;
  EXPECT_EQ(f.Files(), before);
}

// Without folders diff has its own meaning, so a single one is refused rather than compared with
// the current folder.
TEST(DiffFolders, OneFolderIsRefused) {
  ProgramFolder f;
  PutTwoFolders(f);
  const Result run = f.Start({"diff", "a"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("diff compares two folders"), std::string::npos) << run.err;
}

// ---- backups

struct BackupCase {
  const char* name;
  std::vector<std::string> args;  // the command, without --backup
  const char* suffix;             // nullptr: --backup alone (".bak")
};

class Backup : public ::testing::TestWithParam<BackupCase> {};

// The command writes what it writes without --backup, and each file it saved
// keeps its previous bytes beside it.
TEST_P(Backup, KeepsThePreviousFilesBesideTheNewOnes) {
  // Two folders start with the same bytes. The one run without --backup gives the expected result,
  // so the case needs no expected files of its own.
  const BackupCase& c = GetParam();
  const std::string suffix = c.suffix ? c.suffix : ".bak";
  // Old files, so that each command in the cases finds something to change, migrate included.
  auto put = [](const ProgramFolder& f) {
    f.Put("VelkoProp.ini", Fixture("migration/v120/prop.ini"));
    f.Put("VelkoUnused.ini", Fixture("migration/v120/unused.ini"));
    f.Put("VelkoDir.ini", Fixture("defaults/dir.ini"));
  };
  ProgramFolder plain, kept;
  put(plain);
  put(kept);
  const auto before = kept.Files();
  ASSERT_EQ(plain.Start(c.args).status, 0);
  std::vector<std::string> args = c.args;
  args.push_back(c.suffix ? std::string("--backup=") + c.suffix : "--backup");
  const Result run = kept.Start(args);
  ASSERT_EQ(run.status, 0) << run.err;
  // A copy that the loop empties as it accounts for each file.
  auto files = kept.Files();
  for (const auto& [name, bytes] : plain.Files()) {
    EXPECT_EQ(files[name], bytes) << name;
    // A changed file must have its previous bytes beside it. An unchanged one may lack a backup,
    // but one that exists must hold the right bytes. If a backup is missing, the lookup yields an
    // empty text, which differs from these fixtures.
    if (bytes != before.at(name) || files.count(name + suffix)) {
      EXPECT_EQ(files[name + suffix], before.at(name)) << name << suffix;
    }
    files.erase(name);
    files.erase(name + suffix);
  }
  // What remains was neither a settings file nor its backup, such as a temporary file. The name
  // after it is read only on failure, so an empty map is never asked for its first entry.
  EXPECT_TRUE(files.empty()) << files.begin()->first;
}

// An empty suffix pointer stands for --backup alone. The other suffixes are joined to the whole
// name, as in "VelkoDir.ini.old" and "VelkoProp.ini~".
INSTANTIATE_TEST_SUITE_P(Cli, Backup,
                         ::testing::Values(BackupCase{"Set", {"set", "column", "3", "FOV", "off"}, nullptr},
                                           BackupCase{"SetWithASuffix", {"set", "column", "3", "FOV", "off"}, ".old"},
                                           BackupCase{"Migrate", {"migrate"}, nullptr},
                                           BackupCase{"DefaultsForce", {"defaults", "--force"}, "~"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackupUsage, IsForTheCommandsThatWrite) {
  ProgramFolder f;
  // check writes nothing and so has nothing to back up. The suffix "/x" holds a slash, which would
  // make the backup's name lead into another folder.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"check", "--backup"}, {"set", "--backup=/x", "tick", "1", "a", "on"}}) {
    const Result run = f.Start(args);
    EXPECT_EQ(run.status, 2) << args[0];
    EXPECT_TRUE(f.Files().empty());
  }
}

// ---- apply

// "a" is the template, edited by set; "b" a workstation with the default files.
void PutTemplateAndWorkstation(const ProgramFolder& f) {
  PutTwoFolders(f);
  // The edits reach all three files: moving FOV takes it from a page to the unused items, and the
  // column and its alignment are in the directory file. That is why apply later reports three
  // saves.
  const Result edit = f.Start({"--dir", "a", "set", "column", "3", "FOV", "off", "+", "rename", "2", "X", "+", "move", "FOV",
                               "--to", "unused", "+", "page-order", "3", "+", "align", "3", "F", "left"});
  // A failed ASSERT leaves only this helper; the test that called it goes on.
  ASSERT_EQ(edit.status, 0) << edit.err;
}

// Goes through the full round: --check reports and writes nothing, apply saves, and after that
// both find nothing to do.
TEST(Apply, MakesTheFolderTheTemplatesAndASecondRunChangesNothing) {
  ProgramFolder f;
  PutTemplateAndWorkstation(f);
  const auto before = f.Files();
  const Result check = f.Start({"--dir", "b", "apply", "--check", "a"});
  EXPECT_EQ(check.status, 1) << check.err;
  // The sentence and the first file header must open the output; the diff after them is left open.
  EXPECT_EQ(check.out.rfind("the folder differs from the template; apply would change:\n--- a/VelkoProp.ini\n", 0), 0u) << check.out;
  EXPECT_EQ(f.Files(), before);
  const Result apply = f.Start({"--dir", "b", "apply", "a"});
  EXPECT_EQ(apply.status, 0) << apply.err;
  EXPECT_EQ(apply.out, "VelkoProp.ini: saved\nVelkoUnused.ini: saved\nVelkoDir.ini: saved\n");
  // Both folders began with the same Default_ sections, so equal lists here mean equal bytes. The
  // next test shows the case where they differ.
  for (const char* name : {"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"})
    EXPECT_EQ(f.Get(std::string("b/") + name), f.Get(std::string("a/") + name)) << name;
  const auto applied = f.Files();
  const Result again = f.Start({"apply", "a", "--dir", "b"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "nothing to change: the folder matches the template\n");
  const Result checkAgain = f.Start({"--dir", "b", "apply", "--check", "a"});
  EXPECT_EQ(checkAgain.status, 0) << checkAgain.err;
  EXPECT_EQ(checkAgain.out, "the folder matches the template\n");
  EXPECT_EQ(f.Files(), applied);
}

TEST(Apply, KeepsTheFoldersOwnDefaultSections) {
  ProgramFolder f;
  PutTemplateAndWorkstation(f);
  std::string prop = f.Get("a/VelkoProp.ini");
  const std::string line = "\r\nFOV=312,2,4,0,1\r\n";  // the Default_ section's before the user's
  ASSERT_NE(prop.find(line), std::string::npos);
  // Changes the template's Default_ entry only. The user's sections, which apply carries over,
  // stay as they were edited.
  prop.replace(prop.find(line), line.size(), "\r\nFOV=312,2,4,0,0\r\n");
  f.Put("a/VelkoProp.ini", prop);
  ASSERT_EQ(f.Start({"--dir", "b", "apply", "a"}).status, 0);
  const std::string mine = f.Get("b/VelkoProp.ini");
  EXPECT_EQ(mine.find("\r\nFOV=312,2,4,0,0\r\n"), std::string::npos);
  // diff lists the user's sections of both folders, so a difference in the Default_ ones does not
  // appear.
  EXPECT_EQ(f.Start({"diff", "a", "b"}).out, "");  // listed alike all the same
}

// Reading an older file migrates it: the lists may match, the files would not stay.
TEST(Apply, AnOlderFileThatListsAlikeStillChanges) {
  ProgramFolder f;
  PutTwoFolders(f);
  for (const char* folder : {"a/", "b/"}) {
    f.Put(std::string(folder) + "VelkoProp.ini", Fixture("migration/v160/prop.ini"));
    f.Put(std::string(folder) + "VelkoUnused.ini", Fixture("migration/v160/unused.ini"));
  }
  // Both folders are migrated as they are read and so give the same lists, while their files on
  // disk are still old.
  ASSERT_EQ(f.Start({"diff", "a", "b"}).out, "");
  const auto before = f.Files();
  const Result check = f.Start({"--dir", "b", "apply", "--check", "a"});
  // 1 although the lists are equal, because apply would write the file in its migrated form.
  EXPECT_EQ(check.status, 1) << check.out << check.err;
  EXPECT_EQ(f.Files(), before);
  const Result apply = f.Start({"--dir", "b", "apply", "a"});
  EXPECT_EQ(apply.status, 0) << apply.err;
  EXPECT_NE(apply.out.find("VelkoProp.ini: saved\n"), std::string::npos) << apply.out;
  // After the save the folder has the current version, and a further check finds nothing to
  // change.
  EXPECT_EQ(f.Start({"--dir", "b", "apply", "--check", "a"}).status, 0);
}

TEST(Apply, NeedsAFolder) {
  ProgramFolder f;
  // No folder at all and a folder that does not exist are both refused as wrong usage, before
  // anything is written.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"apply"}, {"apply", "nowhere"}}) {
    const Result run = f.Start(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(f.Files().empty());
  }
}

}  // namespace
}  // namespace velko::cli::testing
