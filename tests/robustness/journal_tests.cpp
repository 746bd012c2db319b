// The journal of an interrupted save as someone else may have made it: a
// forged one renames nothing and is set aside; a journal that is no small
// regular file does not stop the load; a set that cannot be completed (a
// reader who may not write the folder, a rename that always fails) is read
// past, the files read as the completed set would hold them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "report/error_report.h"
#include "report/message_box.h"
#include "store/file_io.h"
#include "store/file_system.h"
#include "store/settings_store.h"
#include "support/file_bytes.h"
#include "support/fixtures.h"
#include "support/recording_port.h"
#include "support/temp_folder.h"

using namespace velko;
using velko::testing::ReadBytes;
using velko::testing::RecordingPort;
using velko::testing::TempFolder;
using velko::testing::WriteBytes;
namespace fsys = std::filesystem;

namespace {

const std::string kOld = "[S]\r\nold=1\r\n";
const std::string kNew = "[S]\r\nnew=1\r\n";

std::string Entry(const std::string& s) { return std::to_string(s.size()) + " " + s + "\n"; }

using Renames = std::vector<std::pair<std::string, std::string>>;

// A journal as this version writes it: bare names.
std::string Journal(const Renames& renames) {
  std::string text = "velko save journal 2\nset 0123456789abcdef 1\n";
  for (const auto& [from, to] : renames) text += Entry(from) + Entry(to);
  return text + "end\n";
}

// A journal as the version before wrote it: absolute paths.
std::string OldJournal(const Renames& renames) {
  std::string text = "velko save journal 1\n";
  for (const auto& [from, to] : renames) text += Entry(store::fs::Absolute(from)) + Entry(store::fs::Absolute(to));
  return text + "end\n";
}

struct Loaded {
  std::string prop, unused;
  std::vector<std::string> boxes;
};

// The two property files as the dialog's load of its three files reads them.
Loaded Load() {
  RecordingPort port;
  report::ScopedMessageBoxPort scope(&port);
  store::ScopedSettingsFiles set({"prop.ini", "unused.ini", "dir.ini"});
  store::ScopedSettingsLock lock("prop.ini");
  Loaded l{store::ReadWholeFile("prop.ini").value_or(""), store::ReadWholeFile("unused.ini").value_or(""), {}};
  for (const auto& box : port.shown) l.boxes.push_back(box.text);
  return l;
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool JournalInPlace() { return fsys::exists(fsys::symlink_status(store::fs::kJournalName)); }

struct ForgedCase {
  const char* name;
  // Makes the scene beside the set's old files; returns the journal, or "" when the case cannot run here.
  std::function<std::string()> setup;
  std::function<bool()> untouched;
};
void PrintTo(const ForgedCase& c, std::ostream* os) { *os << c.name; }

std::vector<ForgedCase> ForgedCases() {
  return {
      {"TargetInAnotherFolder",
       [] {
         fsys::create_directory("other");
         WriteBytes("other/victim.ini", "victim");
         WriteBytes("other/.velko_save_AAAAAA", "forged");
         return OldJournal({{"other/.velko_save_AAAAAA", "other/victim.ini"}});
       },
       [] { return ReadBytes("other/victim.ini") == "victim"; }},
      {"TargetNamedWithAFolder",
       [] {
         fsys::create_directory("other");
         WriteBytes("other/victim.ini", "victim");
         WriteBytes(".velko_save_AAAAAA", "forged");
         return Journal({{".velko_save_AAAAAA", "other/victim.ini"}});
       },
       [] { return ReadBytes("other/victim.ini") == "victim" && fsys::exists(".velko_save_AAAAAA"); }},
      {"TargetNotOfTheSet",
       [] {
         WriteBytes("notes.txt", "notes");
         WriteBytes(".velko_save_TTTTTT", "forged");
         return OldJournal({{".velko_save_TTTTTT", "notes.txt"}});
       },
       [] { return ReadBytes("notes.txt") == "notes"; }},
      {"SourceNamedOtherwise",
       [] {
         WriteBytes(".velko_save_x", "forged");
         return OldJournal({{".velko_save_x", "prop.ini"}});
       },
       [] { return ReadBytes("prop.ini") == kOld && fsys::exists(".velko_save_x"); }},
      {"SourceIsAFolder",
       [] {
         fsys::create_directory(".velko_save_DDDDDD");
         WriteBytes(".velko_save_DDDDDD/inside", "inside");
         return OldJournal({{".velko_save_DDDDDD", "dir.ini"}});
       },
       [] { return !fsys::exists("dir.ini") && ReadBytes(".velko_save_DDDDDD/inside") == "inside"; }},
      {"SourceWithASecondName",
       [] {
         WriteBytes("notes.txt", "notes");
         std::error_code ec;
         fsys::create_hard_link("notes.txt", ".velko_save_HHHHHH", ec);
         return ec ? std::string() : OldJournal({{".velko_save_HHHHHH", "prop.ini"}});
       },
       [] { return ReadBytes("prop.ini") == kOld && ReadBytes("notes.txt") == "notes"; }},
#ifndef _WIN32
      {"SourceIsALink",
       [] {
         WriteBytes("notes.txt", "notes");
         fsys::create_symlink("notes.txt", ".velko_save_LLLLLL");
         return OldJournal({{".velko_save_LLLLLL", "prop.ini"}});
       },
       [] { return fsys::is_regular_file(fsys::symlink_status("prop.ini")) && ReadBytes("prop.ini") == kOld; }},
      {"SourceOfAnotherOwnerInAStickyFolder",
       [] {
         // Root's settings in a folder everyone may write: nobody leaves a file there.
         if (geteuid() != 0) return std::string();
         chmod(".", 01777);
         const int rc = velko::testing::InChild([] {
           if (!velko::testing::BecomeNobody()) return 1;
           WriteBytes(".velko_save_NNNNNN", "nobody's");
           return fsys::exists(".velko_save_NNNNNN") ? 0 : 1;
         });
         return rc == 0 ? OldJournal({{".velko_save_NNNNNN", "prop.ini"}}) : std::string();
       },
       [] {
         struct stat st {};
         return lstat("prop.ini", &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == 0 && ReadBytes("prop.ini") == kOld;
       }},
#endif
  };
}

class ForgedJournal : public ::testing::TestWithParam<ForgedCase> {};

}  // namespace

TEST_P(ForgedJournal, RenamesNothingAndIsSetAsideWithABox) {
  TempFolder folder;
  const ForgedCase& c = GetParam();
  WriteBytes("prop.ini", kOld);
  WriteBytes("unused.ini", kOld);
  const std::string journal = c.setup();
  if (journal.empty()) GTEST_SKIP() << "cannot be made here";
  WriteBytes(store::fs::kJournalName, journal);
  Loaded seen;
  ASSERT_NO_THROW(seen = Load());
  EXPECT_EQ(seen.prop, kOld);
  EXPECT_EQ(seen.unused, kOld);
  EXPECT_TRUE(c.untouched());
  EXPECT_FALSE(JournalInPlace());
  ASSERT_EQ(seen.boxes.size(), 1u);
  EXPECT_TRUE(Contains(seen.boxes[0], "not followed")) << seen.boxes[0];
  EXPECT_TRUE(Load().boxes.empty());  // set aside for good
}

INSTANTIATE_TEST_SUITE_P(Journals, ForgedJournal, ::testing::ValuesIn(ForgedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The journal of the version before, as a kill during its save left it,
// with the paths of this folder: still completed.
TEST(JournalOfTheVersionBefore, IsCompletedWhenItsRenamesStayInItsFolder) {
  TempFolder folder;
  WriteBytes("prop.ini", kOld);
  WriteBytes("unused.ini", kOld);
  WriteBytes(".velko_save_PPPPPP", kNew);
  WriteBytes(".velko_save_UUUUUU", kNew);
  WriteBytes(store::fs::kJournalName,
             OldJournal({{".velko_save_PPPPPP", "prop.ini"}, {".velko_save_UUUUUU", "unused.ini"}}));
  const Loaded seen = Load();
  EXPECT_EQ(seen.prop, kNew);
  EXPECT_EQ(seen.unused, kNew);
  EXPECT_TRUE(seen.boxes.empty());
  EXPECT_FALSE(JournalInPlace());
}

namespace {

struct HostileCase {
  const char* name;
  // Puts the thing in the journal's place; false when it cannot be made here.
  std::function<bool()> setup;
};
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::vector<HostileCase> HostileCases() {
  return {
      {"Folder",
       [] {
         fsys::create_directory(store::fs::kJournalName);
         WriteBytes(std::string(store::fs::kJournalName) + "/inside", "inside");
         return true;
       }},
      {"FileOver64MiB",
       [] {
         WriteBytes(store::fs::kJournalName, "");
         fsys::resize_file(store::fs::kJournalName, (64u << 20) + 1);  // sparse
         return true;
       }},
#ifndef _WIN32
      {"Fifo", [] { return mkfifo(store::fs::kJournalName, 0644) == 0; }},
      {"LinkToAJournal",
       [] {
         // A whole journal of this user's, reached through a link: still not followed.
         WriteBytes(".velko_save_KKKKKK", kNew);
         WriteBytes("journal.txt", Journal({{".velko_save_KKKKKK", "prop.ini"}}));
         fsys::create_symlink("journal.txt", store::fs::kJournalName);
         return true;
       }},
#endif
  };
}

class HostileJournal : public ::testing::TestWithParam<HostileCase> {};

}  // namespace

TEST_P(HostileJournal, IsSetAsideWithABoxAndTheLoadGoesOn) {
  TempFolder folder;
  WriteBytes("prop.ini", kOld);
  WriteBytes("unused.ini", kOld);
  if (!GetParam().setup()) GTEST_SKIP() << "cannot be made here";
  Loaded seen;
  ASSERT_NO_THROW(seen = Load());
  EXPECT_EQ(seen.prop, kOld);
  EXPECT_EQ(seen.unused, kOld);
  EXPECT_FALSE(JournalInPlace());
  ASSERT_EQ(seen.boxes.size(), 1u);
  EXPECT_TRUE(Contains(seen.boxes[0], "not followed")) << seen.boxes[0];
  EXPECT_TRUE(Load().boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Journals, HostileJournal, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
namespace {

// A set stranded between its renames: the journal (of this version, or of
// the version before) and both temporary files in place, the old files still there.
void StrandASet(const std::string& newProp, const std::string& newUnused, bool oldJournal = true) {
  WriteBytes(".velko_save_PPPPPP", newProp);
  WriteBytes(".velko_save_UUUUUU", newUnused);
  const Renames renames{{".velko_save_PPPPPP", "prop.ini"}, {".velko_save_UUUUUU", "unused.ini"}};
  WriteBytes(store::fs::kJournalName, oldJournal ? OldJournal(renames) : Journal(renames));
}

// Exit codes of the reading child.
enum : int { kReadPast = 0, kThrew = 1, kMixed = 2, kNoNote = 3, kJournalGone = 4, kCannotDrop = 5 };

}  // namespace

// A user who may only read the folder reads what the completed set holds,
// with one note, and leaves the journal for a user who may write.
TEST(StrandedSet, AReaderWhoMayNotWriteReadsPastIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to read as another user";
  for (const bool oldJournal : {true, false}) {
    TempFolder folder;
    chmod(".", 0755);
    WriteBytes("prop.ini", kOld);
    WriteBytes("unused.ini", kOld);
    StrandASet(kNew, kNew, oldJournal);
    const int rc = velko::testing::InChild([] {
      if (!velko::testing::BecomeNobody()) return int{kCannotDrop};
      Loaded first, second;
      try {
        first = Load();
        second = Load();
      } catch (const report::Failure&) {
        return int{kThrew};
      }
      if (first.prop != kNew || first.unused != kNew || second.prop != kNew || second.unused != kNew)
        return int{kMixed};
      // One note in each dialog call.
      if (first.boxes.size() != 1 || !Contains(first.boxes[0], "waits") || second.boxes != first.boxes)
        return int{kNoNote};
      return JournalInPlace() ? int{kReadPast} : int{kJournalGone};
    });
    EXPECT_EQ(rc, kReadPast) << "1: the load failed, 2: not the completed set, 3: not one note, 4: journal gone; "
                             << (oldJournal ? "journal of the version before" : "journal of this version");
    EXPECT_TRUE(JournalInPlace());
    EXPECT_EQ(ReadBytes("prop.ini"), kOld);  // left for a user who may write
    const Loaded writer = Load();
    EXPECT_EQ(writer.prop, kNew);
    EXPECT_EQ(writer.unused, kNew);
    EXPECT_FALSE(JournalInPlace());
  }
}

// The dialog's reads of the three files, by a reader who may not write:
// the lists of the completed set, and one note in all.
TEST(StrandedSet, TheDialogsReadsByAReaderWhoMayNotWriteGetTheCompletedSet) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to read as another user";
  TempFolder folder;
  chmod(".", 0755);
  const std::string prop = velko::testing::FixtureBytes("defaults/prop.ini");
  const std::string unused = velko::testing::FixtureBytes("defaults/unused.ini");
  WriteBytes("prop.ini", prop);
  WriteBytes("unused.ini", unused);
  WriteBytes("dir.ini", velko::testing::FixtureBytes("defaults/dir.ini"));
  std::string newUnused = unused;
  const std::string header = "[Unused_List]\r\n";
  newUnused.insert(newUnused.find(header) + header.size(), "ZZExtra=1,2,3,4,1\r\n");
  StrandASet(prop, newUnused);
  const int rc = velko::testing::InChild([] {
    if (!velko::testing::BecomeNobody()) return int{kCannotDrop};
    RecordingPort port;
    report::ScopedMessageBoxPort scope(&port);
    store::FileNames files{"prop.ini", "unused.ini", "dir.ini"};
    store::ScopedSettingsFiles set({files.PropIniFileName, files.UnusedIniFileName, files.DirIniFileName});
    store::Tables t;
    if (!store::GetPropIni(files, t) || !store::GetDirIni(files, t)) return int{kThrew};
    bool extra = false;
    for (const auto& item : t.UnusedItems) extra = extra || item.Name == "ZZExtra";
    if (!extra) return int{kMixed};
    return port.shown.size() == 1 ? int{kReadPast} : int{kNoNote};
  });
  EXPECT_EQ(rc, kReadPast) << "1: a read failed, 2: not the completed set, 3: not one box";
  EXPECT_TRUE(JournalInPlace());
}

// A rename that fails at every load (a sticky folder, the file root's, the
// reader someone else) stops no load: each reads past the set.
TEST(StrandedSet, ARenameThatAlwaysFailsIsReadPastAtEveryLoad) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to read as another user";
  TempFolder folder;
  chmod(".", 01777);
  WriteBytes("prop.ini", kOld);
  WriteBytes("unused.ini", kOld);
  chmod("prop.ini", 0666);
  chmod("unused.ini", 0666);
  const int rc = velko::testing::InChild([] {
    if (!velko::testing::BecomeNobody()) return int{kCannotDrop};
    StrandASet(kNew, kNew);  // nobody's save, which may not replace root's files here
    int result = kReadPast;
    for (int load = 0; load < 3 && result == kReadPast; ++load) {
      try {
        const Loaded seen = Load();
        if (seen.prop != kNew || seen.unused != kNew) result = kMixed;
        if (load == 0 && (seen.boxes.size() != 1 || !Contains(seen.boxes[0], "waits"))) result = kNoNote;
      } catch (const report::Failure&) {
        result = kThrew;
      }
    }
    return result == kReadPast && !JournalInPlace() ? int{kJournalGone} : result;
  });
  EXPECT_EQ(rc, kReadPast) << "1: a load failed, 2: not the completed set, 3: no note, 4: journal gone";
  EXPECT_EQ(ReadBytes("prop.ini"), kOld);
}
#endif

// A save in a folder whose interrupted set waits is refused: it would
// build on files that are not yet the set's.
TEST(StrandedSet, ASaveWhileTheSetIsReadPastSavesNothing) {
  TempFolder folder;
  WriteBytes("prop.ini", kOld);
  WriteBytes("unused.ini", kOld);
  WriteBytes(".velko_save_PPPPPP", kNew);
  WriteBytes(store::fs::kJournalName, OldJournal({{".velko_save_PPPPPP", "prop.ini"}}));
  RecordingPort port;
  report::ScopedMessageBoxPort scope(&port);
  store::ScopedSettingsFiles set({"prop.ini", "unused.ini", "dir.ini"}, store::InterruptedSaves::ReadPast);
  store::ScopedSettingsLock lock("prop.ini");
  EXPECT_EQ(store::ReadWholeFile("prop.ini").value_or(""), kNew);
  EXPECT_THROW(store::SaveFilesTogether({{"prop.ini", "x"}, {"unused.ini", "y"}}), store::SaveFailure);
  EXPECT_EQ(ReadBytes("prop.ini"), kOld);
  EXPECT_EQ(ReadBytes("unused.ini"), kOld);
  EXPECT_TRUE(JournalInPlace());
}

#ifndef _WIN32
namespace {

// A set whose property file is not a plain file of the current folder.
struct SetLayout {
  const char* name;
  const char* prop;               // the name the host passes
  const char* propBytes;          // where its bytes are
  std::function<void()> prepare;  // makes the folders and links
};
void PrintTo(const SetLayout& l, std::ostream* os) { *os << l.name; }

std::vector<SetLayout> SetLayouts() {
  return {
      {"FileInASubFolder", "sub/prop.ini", "sub/prop.ini", [] { fsys::create_directory("sub"); }},
      {"LinkToAnotherFolder", "prop.ini", "real/prop.ini",
       [] {
         fsys::create_directory("real");
         fsys::create_symlink("real/prop.ini", "prop.ini");
       }},
  };
}

class SetInTwoFolders : public ::testing::TestWithParam<SetLayout> {};

}  // namespace

// A save ended at any of its steps (as a kill there would end it) leaves,
// once read again, the old set or the new one; no journal stays behind.
TEST_P(SetInTwoFolders, EndingAtEachStepLeavesTheOldSetOrTheNewOne) {
  TempFolder folder;
  const SetLayout& l = GetParam();
  l.prepare();
  const std::string oldProp = "[P]\r\nold=1\r\n", newProp = "[P]\r\nnew=1\r\n";
  auto put = [&] {
    // Each saving child takes the same random names: the last one's leftovers go first.
    for (const char* where : {".", "real", "sub"}) {
      if (!fsys::is_directory(where)) continue;
      for (const auto& e : fsys::directory_iterator(where))
        if (e.path().filename().string().rfind(store::fs::kTemporaryPrefix, 0) == 0) fsys::remove(e.path());
    }
    WriteBytes(l.propBytes, oldProp);
    WriteBytes("unused.ini", kOld);
  };
  auto save = [&] { store::SaveFilesTogether({{l.prop, newProp}, {"unused.ini", kNew}}); };
  auto load = [&] {
    store::ScopedSettingsFiles set({l.prop, "unused.ini", "dir.ini"});
    store::ScopedSettingsLock lock(l.prop);
    return std::pair(store::ReadWholeFile(l.prop).value_or(""), store::ReadWholeFile("unused.ini").value_or(""));
  };
  put();
  store::fs::ResetSteps();
  save();
  const int steps = store::fs::StepsTaken();
  ASSERT_EQ(load(), std::pair(newProp, kNew));
  int interrupted = 0;
  for (int n = 1; n <= steps; ++n) {
    put();
    const int rc = velko::testing::InChild([&] {
      store::fs::ResetSteps();
      store::fs::EndProcessAtStep(n);
      save();
      return 0;
    });
    ASSERT_EQ(rc, 86) << "step " << n;
    interrupted += JournalInPlace();
    const auto seen = load();
    EXPECT_TRUE(seen == std::pair(oldProp, kOld) || seen == std::pair(newProp, kNew))
        << "ended at step " << n << " of " << steps << ": " << seen.first << " / " << seen.second;
    EXPECT_FALSE(JournalInPlace()) << "step " << n;
    EXPECT_FALSE(fsys::exists(fsys::symlink_status("sub/.velko_journal"))) << "step " << n;
  }
  EXPECT_GT(interrupted, 0);
  EXPECT_TRUE(l.propBytes == std::string(l.prop) || fsys::is_symlink(l.prop));
}

INSTANTIATE_TEST_SUITE_P(Journals, SetInTwoFolders, ::testing::ValuesIn(SetLayouts()),
                         [](const auto& info) { return std::string(info.param.name); });
#endif
