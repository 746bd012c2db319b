// velko-settings check: one finding with file and line for each fault, the
// exit status of the whole, and files that stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "program_runner.h"
#include "store/ini_document.h"
#include "text/sjis.h"

namespace velko::cli::testing {
namespace {

// Three small files that are sound.
const std::string kProp = "[Property_Version]\r\nIniVersion=V1.61\r\n\r\n[Detail_Pages]\r\nA=0,2,0,170,170,PatInfo,1\r\n\r\n[PatInfo]\r\nk=4,16,1,1,1\r\n";
const std::string kUnused = "[Unused_List]\r\nu=4,16,1,1,1\r\n";
const std::string kDir = "[Pages]\r\nP=PatientDir\r\n[PatientDir]\r\nc=0,86,4,16,1,1,1\r\n";

// The three texts of one settings folder, sound unless a case swaps one. Files{} is the folder
// that passes.
struct Files {
  // WithProp, WithUnused and WithDir fill these by position. As the three have the same type, a
  // changed order would still compile and put the texts in the wrong files.
  std::string prop = kProp, unused = kUnused, dir = kDir;
};

// Writes the texts under the names that check looks for when it is given none, so the tests can
// run a bare "check" in the folder.
void Put(const ProgramFolder& f, const Files& files) {
  f.Put("VelkoProp.ini", files.prop);
  f.Put("VelkoUnused.ini", files.unused);
  f.Put("VelkoDir.ini", files.dir);
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // a string.
  EXPECT_NE(at, std::string::npos) << from;
  // Without this test a missing pattern would pass npos to replace, which throws
  // std::out_of_range.
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(Check, SoundFilesPassAndStayUntouched) {
  ProgramFolder f;
  Put(f, Files{});
  // The snapshot holds names and bytes, so a file that check added would fail the comparison just
  // as an edited one would.
  const auto before = f.Files();
  const Result run = f.Start({"check"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  // The whole output is compared: a note would print its own line before this one and fail the
  // test.
  EXPECT_EQ(run.out, "no problems found\n");
  EXPECT_EQ(f.Files(), before);
}

// These fixtures are also what the defaults command must write, so a rule of check that is too
// strict for them would fault a freshly made folder. Only the status is tested here.
TEST(Check, TheDialogsDefaultFilesAreSound) {
  ProgramFolder f;
  f.Put("VelkoProp.ini", Fixture("defaults/prop.ini"));
  f.Put("VelkoUnused.ini", Fixture("defaults/unused.ini"));
  f.Put("VelkoDir.ini", Fixture("defaults/dir.ini"));
  const Result run = f.Start({"check"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// One faulty folder and the finding it must give. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct FaultCase {
  const char* name;
  Files files;
  const char* finding;  // the start of the finding's line
  // 1 when the finding is a problem, 0 when it is only a note.
  int status;
};

class CheckFault : public ::testing::TestWithParam<FaultCase> {};

// Runs a plain check on the case's folder. Other findings may stand beside the expected one, as
// one edit can break more than one rule; only the status and the expected line are fixed.
TEST_P(CheckFault, IsFoundWithFileAndLine) {
  ProgramFolder f;
  Put(f, GetParam().files);
  const auto before = f.Files();
  const Result run = f.Start({"check"});
  EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
  // The newline put before both strings ties the match to the start of a line, the first line of
  // the output included. Since the finding is only a prefix, the rest of its line is left open.
  EXPECT_NE(("\n" + run.out).find(std::string("\n") + GetParam().finding), std::string::npos) << run.out;
  EXPECT_EQ(f.Files(), before);
}

// These three swap one text and keep the other two sound, so a case differs from a passing folder
// in a single file.
Files WithProp(std::string prop) { return Files{std::move(prop), kUnused, kDir}; }
Files WithUnused(std::string unused) { return Files{kProp, std::move(unused), kDir}; }
Files WithDir(std::string dir) { return Files{kProp, kUnused, std::move(dir)}; }

INSTANTIATE_TEST_SUITE_P(
    Cli, CheckFault,
    ::testing::Values(
        FaultCase{"NotANumber", WithProp(Replaced(kProp, "k=4,16,1,", "k=4,16,y,")),
                  "VelkoProp.ini:8: value: \"k\": field 3 (DataType) \"y\" is not a number [格納エラー]", 1},
        FaultCase{"TooFewFields", WithProp(Replaced(kProp, "PatInfo,1", "PatInfo")), "VelkoProp.ini:5: value: \"A\": 6 fields", 1},
        FaultCase{"UnknownVersion", WithProp(Replaced(kProp, "V1.61", "V2.00")), "VelkoProp.ini:2: version: unknown version \"V2.00\"", 1},
        FaultCase{"MissingVersion", WithProp(Replaced(kProp, "[Property_Version]\r\nIniVersion=V1.61\r\n", "")),
                  "VelkoProp.ini: version: no version", 1},
        FaultCase{"OlderVersionIsOnlyANote", WithProp(Replaced(kProp, "V1.61", "V1.60")), "VelkoProp.ini:2: version: version \"V1.60\"", 0},
        FaultCase{"DuplicateSection", WithDir(kDir + "[patientdir]\r\nd=0,86,4,16,1,1,1\r\n"),
                  "VelkoDir.ini:5: duplicate-section: section [patientdir] repeats the one of line 3", 1},
        FaultCase{"DuplicateKey", WithProp(kProp + "K=4,16,1,1,0\r\n"), "VelkoProp.ini:9: duplicate-key: \"K\" repeats line 8", 1},
        FaultCase{"OnAPageAndUnused", WithUnused(Replaced(kUnused, "u=", "k=")),
                  "VelkoUnused.ini:2: on-page-and-unused: item \"k\" stands on page \"A\" (VelkoProp.ini:8)", 1},
        FaultCase{"PageWithoutItemSection", WithProp(Replaced(kProp, ",PatInfo,", ",Nowhere,")),
                  "VelkoProp.ini:5: missing-section: page \"A\" lists its items in [Nowhere]", 1},
        FaultCase{"DirPageWithoutColumns", WithDir(Replaced(kDir, "P=PatientDir", "P=PatientDir\r\nQ=SliceDir")),
                  "VelkoDir.ini:3: missing-section: page \"Q\"", 1},
        FaultCase{"ColumnOnNoPage", WithDir(kDir + "[SeriesDir]\r\ns=0,86,4,16,1,1,1\r\n"),
                  "VelkoDir.ini:5: column-on-no-page: the columns of [SeriesDir]", 1},
        FaultCase{"AlignmentOutOfRange", WithDir(Replaced(kDir, "c=0,", "c=5,")), "VelkoDir.ini:4: value: \"c\": alignment 5", 1},
        FaultCase{"NotCodePage932", WithUnused(Replaced(kUnused, "u=", "u\x85\x40=")), "VelkoUnused.ini:2: encoding", 1},
        FaultCase{"LoneLeadByte", WithUnused(kUnused + "v=1,2,3,4,1\x81"), "VelkoUnused.ini:3: encoding", 1},
        FaultCase{"LineWithoutEquals", WithUnused(kUnused + "stray\r\n"), "VelkoUnused.ini:3: ignored", 1},
        FaultCase{"LineBeforeTheFirstSection", WithDir("P=PatientDir\r\n" + kDir), "VelkoDir.ini:1: ignored", 1},
        FaultCase{"EmptyValue", WithUnused(kUnused + "v=\r\n"), "VelkoUnused.ini:3: empty-value", 1},
        // read as without the mark: a note, and the line numbers stay the editor's
        FaultCase{"ByteOrderMark", WithProp("\xEF\xBB\xBF" + kProp),
                  "VelkoProp.ini:1: byte-order-mark: the file starts with a UTF-8 byte-order mark", 0},
        FaultCase{"ByteOrderMarkAndAFault", WithUnused("\xEF\xBB\xBF" + kUnused + "v=\r\n"), "VelkoUnused.ini:3: empty-value", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Check, AFileThatCannotBeReadExitsTwo) {
  ProgramFolder f;
  Put(f, Files{});
  // The name has to be free before a folder can take it.
  std::filesystem::remove(f.Path("VelkoDir.ini"));
  std::filesystem::create_directory(f.Path("VelkoDir.ini"));  // unreadable even for root
  const Result run = f.Start({"check"});
  // 2 stands apart from the 1 of a folder with problems: here the check could not be done in full.
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("VelkoDir.ini: unreadable: "), std::string::npos) << run.out;
}

// A folder where a file should be is named as a folder, by every command.
TEST(Check, AFolderInPlaceOfAFileIsNamedAsAFolder) {
  ProgramFolder f;
  Put(f, Files{});
  std::filesystem::remove(f.Path("VelkoDir.ini"));
  std::filesystem::create_directory(f.Path("VelkoDir.ini"));
  const Result check = f.Start({"check"});
  EXPECT_EQ(check.status, 2);
  // The newline in the pattern shows that the reason ends the line, with no system message after
  // it.
  EXPECT_NE(check.out.find("VelkoDir.ini: unreadable: a folder stands where the file should be\n"), std::string::npos)
      << check.out;
#ifndef _WIN32  // the system's own reason, as the store gives it
  // These commands report on the error stream with the name in quotes, while check prints a
  // finding on its normal output.
  for (const char* command : {"show", "diff", "defaults"}) {
    const Result run = f.Start({command});
    EXPECT_NE(run.err.find("VelkoDir.ini\": Is a directory"), std::string::npos) << command << ": " << run.err;
  }
#endif
}

// A file an editor saved as UTF-8: one finding that says so and how to
// convert it, not one per line.
TEST(Check, AFileSavedAsUtf8GetsOneFindingWithTheConversion) {
  ProgramFolder f;
  std::string utf8 = "[Unused_List]\r\n";
  for (int k = 0; k < 40; ++k) utf8 += "患者名" + std::to_string(k) + "=4,16,1,1,1\r\n";
  utf8 += "stray\r\n";
  Put(f, WithUnused(utf8));
  const Result run = f.Start({"check"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "VelkoUnused.ini:2: encoding: the file is UTF-8, not code page 932 (Shift-JIS): the dialog misreads its 40 lines "
            "beyond ASCII; convert it with \"iconv -f UTF-8 -t CP932 VelkoUnused.ini > VelkoUnused.ini.cp932\" and put that "
            "in its place\n1 problem\n");
}

// Code page 932 text that also happens to be well-formed UTF-8 is no UTF-8
// file, nor is a file whose bad bytes are no UTF-8.
TEST(Check, CodePage932TextIsNotTakenForUtf8) {
  ProgramFolder f;
  Put(f, WithUnused("[Unused_List]\r\n\x8A\xB3\x8E\xD2=4,16,1,1,1\r\nv\xFF=4,16,1,1,1\r\n"));
  const Result run = f.Start({"check"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("VelkoUnused.ini:3: encoding: the line is not valid code page 932"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("is UTF-8"), std::string::npos) << run.out;
}

TEST(Check, MissingFilesAreNotes) {
  ProgramFolder f;
  const Result run = f.Start({"check", "--json"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("{\"file\":\"VelkoDir.ini\",\"line\":0,\"kind\":\"missing\",\"severity\":\"note\""), std::string::npos)
      << run.out;
}

// The same fault as the NotANumber case. In JSON the dialog's message gets a field of its own
// instead of square brackets, and the closing "1 problem" line is not printed, since no folder was
// named.
TEST(Check, JsonLinesCarryTheSameFindings) {
  ProgramFolder f;
  Put(f, WithProp(Replaced(kProp, "k=4,16,1,", "k=4,16,y,")));
  const Result run = f.Start({"check", "--json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "{\"file\":\"VelkoProp.ini\",\"line\":8,\"kind\":\"value\",\"severity\":\"problem\",\"message\":\"\\\"k\\\": field 3 "
            "(DataType) \\\"y\\\" is not a number\",\"dialog\":\"格納エラー\"}\n");
}

// ---- Files that are not what the dialog writes

std::string Noise(std::size_t size, unsigned seed) {
  // The standard fixes the sequence mt19937 gives for a seed, so the noise is the same on every
  // platform and a failure can be repeated.
  std::mt19937 rng(seed);
  std::string s(size, '\0');
  // One draw per byte, of which the low eight bits are kept. Zero bytes and line breaks can come
  // up too, so the noise falls into lines of uneven length.
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

struct HostileCase {
  const char* name;
  // A std::string and not a const char*, because a case may hold zero bytes.
  std::string bytes;
};

class CheckHostile : public ::testing::TestWithParam<HostileCase> {};

// The finding lines of one file in the text output.
std::set<int> FindingLines(const std::string& out, const std::string& file) {
  // A set, so several findings on one line count once and the order of the output does not matter.
  std::set<int> lines;
  const std::string head = "\n" + file + ":";
  const std::string all = "\n" + out;
  // atoi stops at the colon after the number. A finding without a number, such as "VelkoProp.ini:
  // version: ...", gives 0, which is no line of a file. A test that compares the whole set
  // therefore also fails on an unexpected finding about the file itself.
  for (std::size_t at = all.find(head); at != std::string::npos; at = all.find(head, at + 1))
    lines.insert(std::atoi(all.c_str() + at + head.size()));
  return lines;
}

// The same bytes go into all three files, so the reader meets them in each role. The test then
// splits the bytes into lines by itself and asks for a finding on each line that cannot be read.
TEST_P(CheckHostile, NoCrashAndAFindingForEachUnreadableLine) {
  ProgramFolder f;
  const std::string& bytes = GetParam().bytes;
  for (const char* name : {"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"}) f.Put(name, bytes);
  const auto before = f.Files();
  const Result run = f.Start({"check"});
  // Senseless bytes are problems, not an unreadable file, which would give 2.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(f.Files(), before);
  // Every line the reader cannot take as a header, an entry or a comment is named.
  int number = 0;
  std::set<int> unreadable;
  std::size_t i = 0;
  while (i <= bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view line = store::TrimIni(std::string_view(bytes).substr(i, end - i));
    ++number;
    // EndsWithChar and not a look at the last byte, since 5D can also be the second half of a
    // double-byte character. In "[S\x81]" the lead byte 81 takes the bracket with it, so the line
    // is no header and, having no equals sign, must be named.
    const bool header = !line.empty() && line[0] == '[' && text::EndsWithChar(line, ']');
    if (!line.empty() && line[0] != ';' && !header && line.find('=') == std::string_view::npos) unreadable.insert(number);
    if (end >= bytes.size()) break;
    i = end + 1 + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 1 : 0);
  }
  for (const char* name : {"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"}) {
    const std::set<int> found = FindingLines(run.out, name);
    // Only this direction is tested: check may name further lines, such as an entry with a bad
    // value.
    for (int line : unreadable) EXPECT_TRUE(found.count(line)) << name << " line " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cli, CheckHostile,
    ::testing::Values(HostileCase{"BinaryNoise", Noise(1 << 14, 3)},
                      HostileCase{"NulBytes", std::string("[Sec\0tion]\r\nke\0y=va\0lue\r\nplain\0\r\n", 31)},
                      HostileCase{"AMegabyteLine", "[Big]\r\nk=" + std::string(1 << 20, 'x') + "\r\n" + std::string(1 << 20, 'y') + "\r\n"},
                      HostileCase{"LoneLeadByteAtTheEnd", "[S]\r\nk=v\x81"},
                      HostileCase{"LeadByteBeforeTheClosingBracket", "[S\x81]\r\nk=v\r\n[T]\r\nk=w\r\n"},
                      HostileCase{"CrOnlyLineEnds", "[A]\rk=1\rm\r[B]\rn=3\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckHostileLines, CrOnlyLinesAreNumberedAsAnEditorNumbersThem) {
  ProgramFolder f;
  Put(f, WithDir("[Pages]\rP=PatientDir\r[PatientDir]\rc=0,86\rd\r"));
  const Result run = f.Start({"check"});
  EXPECT_EQ(FindingLines(run.out, "VelkoDir.ini"), (std::set<int>{4, 5}))
      << "status " << run.status << "\n" << run.out << run.err;
}

TEST(CheckHostileLines, EachBadByteLineIsNamed) {
  ProgramFolder f;
  Put(f, WithUnused("[Unused_List]\r\na\xFF=1,2,3,4,1\r\nb=1,2,3,4,1\r\n\xA0=1,2,3,4,1\r\n[S\x81]\r\n"));
  const Result run = f.Start({"check"});
  EXPECT_EQ(FindingLines(run.out, "VelkoUnused.ini"), (std::set<int>{2, 4, 5})) << run.out;
}


// ---- For CI and fleets: strict, quiet, several folders

// In the program's folder: "sound" holds three sound files, "old" an older
// version (a note), "empty" nothing (three notes), "named" sound files under
// other names.
void PutFleet(const ProgramFolder& f) {
  // The folder "empty" is made here and gets no file below, which is what gives its three
  // "missing" notes.
  for (const char* folder : {"sound", "old", "empty", "named"}) std::filesystem::create_directory(f.Path(folder));
  Files old;
  old.prop = Replaced(kProp, "V1.61", "V1.60");
  const Files sound;
  // An initializer list needs one type: both pairs deduce to const char* and Files, although the
  // two names differ in length.
  for (const auto& [folder, files] : {std::pair{"sound", sound}, std::pair{"old", old}}) {
    f.Put(std::string(folder) + "/VelkoProp.ini", files.prop);
    f.Put(std::string(folder) + "/VelkoUnused.ini", files.unused);
    f.Put(std::string(folder) + "/VelkoDir.ini", files.dir);
  }
  f.Put("named/p.ini", kProp);
  f.Put("named/u.ini", kUnused);
  f.Put("named/d.ini", kDir);
}

struct FleetCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  // The whole output, compared exactly, so the order of folders and findings is part of what is
  // tested.
  const char* out;
};

class CheckFleet : public ::testing::TestWithParam<FleetCase> {};

TEST_P(CheckFleet, PrintsAndExitsAsAsked) {
  ProgramFolder f;
  PutFleet(f);
  const Result run = f.Start(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  EXPECT_EQ(run.out, GetParam().out);
}

// A macro because adjacent literals join at compile time, which pointers to text cannot do.
#define VELKO_OLD_NOTE "VelkoProp.ini:2: version: version \"V1.60\": the dialog migrates it to V1.61 when it opens (velko-settings migrate)\n"
// Without a folder argument the summary does not count the note.
const char* const kOldNoteThenSound = VELKO_OLD_NOTE "no problems found\n";
// Under --strict the line of the note reads the same; only the summary and the status change.
const char* const kOldNoteThenAProblem = VELKO_OLD_NOTE "1 problem\n";
#undef VELKO_OLD_NOTE

// --dir enters the folder and prints bare file names, while a folder given as an argument stands
// before each name and in its summary. It is printed as typed: "old/" gives "old/VelkoProp.ini"
// with one slash and "old/:" in the summary. With --strict in JSON the finding keeps the severity
// "note", but the summary counts it as 1 problem and 0 notes.
INSTANTIATE_TEST_SUITE_P(
    Cli, CheckFleet,
    ::testing::Values(
        FleetCase{"ANoteAloneIsSound", {"--dir", "old", "check"}, 0, kOldNoteThenSound},
        FleetCase{"StrictCountsANote", {"--dir", "old", "check", "--strict"}, 1, kOldNoteThenAProblem},
        FleetCase{"QuietPrintsNothing", {"check", "--quiet", "--strict", "old"}, 1, ""},
        FleetCase{"QuietSoundFolder", {"check", "-q", "sound"}, 0, ""},
        FleetCase{"AFolderGetsASummary", {"check", "sound"}, 0, "sound: no problems found\n"},
        FleetCase{"SeveralFolders",
                  {"check", "sound", "old/", "empty"},
                  0,
                  "sound: no problems found\n"
                  "old/VelkoProp.ini:2: version: version \"V1.60\": the dialog migrates it to V1.61 when it opens "
                  "(velko-settings migrate)\n"
                  "old/: no problems found, 1 note\n"
                  "empty/VelkoProp.ini: missing: no such file; the dialog starts from the built-in defaults\n"
                  "empty/VelkoUnused.ini: missing: no such file; the dialog starts from the built-in defaults\n"
                  "empty/VelkoDir.ini: missing: no such file; the dialog starts from the built-in defaults\n"
                  "empty: no problems found, 3 notes\n"},
        FleetCase{"SeveralFoldersStrict", {"check", "--strict", "--quiet", "sound", "old"}, 1, ""},
        FleetCase{"SeveralFoldersInJson",
                  {"check", "--json", "--strict", "sound", "old"},
                  1,
                  "{\"folder\":\"sound\",\"summary\":true,\"problems\":0,\"notes\":0,\"status\":0}\n"
                  "{\"folder\":\"old\",\"file\":\"VelkoProp.ini\",\"line\":2,\"kind\":\"version\",\"severity\":\"note\","
                  "\"message\":\"version \\\"V1.60\\\": the dialog migrates it to V1.61 when it opens (velko-settings migrate)\"}\n"
                  "{\"folder\":\"old\",\"summary\":true,\"problems\":1,\"notes\":0,\"status\":1}\n"},
        FleetCase{"FoldersThenTheThreeNames", {"check", "named", "p.ini", "u.ini", "d.ini"}, 0, "named: no problems found\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckFleetStatus, TheWorstFolderGivesTheStatus) {
  ProgramFolder f;
  PutFleet(f);
  // One unreadable file beside two missing ones, hence the "1 problem, 2 notes" below.
  std::filesystem::create_directory(f.Path("empty/VelkoDir.ini"));
  // The worst folder stands in the middle, so a status taken from the first or the last folder
  // would fail.
  const Result run = f.Start({"check", "sound", "empty", "old"});
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find("\nempty/VelkoDir.ini: unreadable: a folder stands where the file should be\n"), std::string::npos)
      << run.out;
  // The "old/" after the summary shows that the run goes on to the next folder after a file it
  // cannot read.
  EXPECT_NE(run.out.find("\nempty: 1 problem, 2 notes, a file cannot be read\nold/"), std::string::npos) << run.out;
}

TEST(CheckFleetStatus, AWordThatIsNoFolderIsRefused) {
  ProgramFolder f;
  PutFleet(f);
  const Result run = f.Start({"check", "sound", "nowhere"});
  EXPECT_EQ(run.status, 2);
  // "sound" comes first and would print its summary, so an empty output means that the words are
  // tested before any folder is checked.
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("\"nowhere\" is no folder"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace velko::cli::testing
