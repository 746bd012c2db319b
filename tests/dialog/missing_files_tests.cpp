// What the show and the close make of files that are missing, count as
// missing, are half of an interrupted save, or are no settings files at all.
#include <cerrno>

#include "dialog_fixture.h"
#include "store/file_io.h"
#include "store/file_system.h"
#include "store/ini_document.h"
#include "store/settings_store.h"

#ifndef _WIN32
#include "../robustness/child_process.h"
#endif

namespace velko::dialog::testing {
namespace {

using report::Answer;

std::size_t Entries(const std::string& bytes, const char* section) {
  return store::IniDocument(bytes).KeyNames(section).size();
}

class MissingFilesTest : public DialogTest {
 protected:
  // The user's settings as a dialog saves them: the first item of the first
  // page moved to the unused list (36 there), a page without it.
  void PutUsersFiles() {
    PutDefaultFiles();
    Open();
    moved_ = dlg().LstvProp[0]->Item(0).Caption();
    ASSERT_TRUE(g().ClickRow("LstvProp1", 0));
    ASSERT_TRUE(g().Click("BbtnPropDel"));
    ASSERT_TRUE(g().Click("BbtnOk"));
    ASSERT_TRUE(window().Closed());
    dialog_.reset();
    prop_ = ReadFile(kProp);
    unused_ = ReadFile(kUnused);
    ASSERT_EQ(Entries(unused_, "Unused_List"), 36u);
    boxes().Clear();
  }
  bool OnFirstPage(const std::string& caption) {
    for (const std::string& c : Captions(*dlg().LstvProp[0]))
      if (c == caption) return true;
    return false;
  }
  std::string moved_, prop_, unused_;
};

// One file of the property pair missing: the other is read, and a close
// without edits creates only the missing one.
struct OneMissingCase {
  const char* name;
  const char* missing;
};

class OneOfThePairMissing : public MissingFilesTest, public ::testing::WithParamInterface<OneMissingCase> {};

TEST_P(OneOfThePairMissing, ThePresentFileIsShownAndKept) {
  PutUsersFiles();
  const bool unusedMissing = std::string(GetParam().missing) == kUnused;
  std::filesystem::remove(GetParam().missing);
  Open();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(OkEnabled());
  if (unusedMissing) {
    // The user's pages; the unused list is every factory item on no page,
    // the moved one included.
    EXPECT_FALSE(OnFirstPage(moved_));
    EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 36);
    EXPECT_EQ(dlg().LstvPropUnusedItem->Item(0).Caption(), moved_);
  } else {
    // The factory pages beside the user's unused list.
    EXPECT_TRUE(OnFirstPage(moved_));
    EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 36);
  }
  ASSERT_TRUE(g().PressKey(headless::key::Escape));
  EXPECT_TRUE(window().Closed());
  EXPECT_TRUE(Boxes().empty());
  if (unusedMissing) {
    EXPECT_EQ(ReadFile(kProp), prop_);
    const std::string unused = ReadFile(kUnused);
    EXPECT_EQ(Entries(unused, "Default_Unused_List"), 35u);
    EXPECT_EQ(Entries(unused, "Unused_List"), 36u);
  } else {
    EXPECT_EQ(ReadFile(kUnused), unused_);
    EXPECT_EQ(ReadFile(kProp), ReadFile(DefaultFixture(kProp)));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OneOfThePairMissing,
                         ::testing::Values(OneMissingCase{"unused-items file missing", "unused.ini"},
                                           OneMissingCase{"property file missing", "prop.ini"}),
                         NameOfRow{});

// Files that count as missing (zero bytes) are made whole by a close without
// edits, as missing ones are.
TEST_F(MissingFilesTest, ZeroByteFilesThenEscEndUpWhole) {
  for (const char* name : {kProp, kUnused, kDir}) WriteFile(name, "");
  Open();
  EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 35);
  ASSERT_TRUE(g().PressKey(headless::key::Escape));
  EXPECT_TRUE(window().Closed());
  EXPECT_TRUE(Boxes().empty());
  const std::string prop = ReadFile(kProp), unused = ReadFile(kUnused);
  EXPECT_EQ(Entries(prop, "Detail_Pages"), 8u);
  EXPECT_EQ(Entries(prop, "Default_Detail_Pages"), 8u);
  EXPECT_EQ(store::IniDocument(prop).Read("Property_Version", "IniVersion"), "V1.61");
  EXPECT_EQ(unused, ReadFile(DefaultFixture(kUnused)));
  EXPECT_EQ(ReadFile(kDir), ReadFile(DefaultFixture(kDir)));
  // What the host reads back is the defaults, page by page.
  const store::IniDocument fixture(ReadFile(DefaultFixture(kProp))), written(prop);
  for (const std::string& section : fixture.SectionNames())
    for (const std::string& key : fixture.KeyNames(section))
      EXPECT_EQ(written.Read(section, key), fixture.Read(section, key)) << section;
}

#ifndef _WIN32

// A save of the pair killed after its journal and its first rename: the
// unused-items file is new, the property file is missing beside its
// journalled temporary. The show completes the save under the lock before
// it looks: the user's settings are shown, and neither Esc nor OK puts the
// factory settings over them.
class InterruptedReplaceTest : public MissingFilesTest {
 protected:
  // Kills a save of the user's files at each step in turn until one leaves
  // the property file missing and the unused-items file new.
  void MakeTheInterruptedState() {
    PutUsersFiles();
    for (int step = 1; step < 200; ++step) {
      // Each kill from the same start: what the one before left is cleared.
      for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string().rfind(".velko_", 0) == 0) std::filesystem::remove(entry.path());
      WriteFile(kUnused, ReadFile(DefaultFixture(kUnused)));
      std::filesystem::remove(kProp);
      const int rc = velko::testing::InChild([&] {
        store::fs::EndProcessAtStep(step);
        store::SaveFilesTogether({{store::FilePath(kUnused), unused_}, {store::FilePath(kProp), prop_}});
        return 0;
      });
      if (rc == 0) break;  // the save went through: no step left to stop at
      if (!std::filesystem::exists(kProp) && ReadFile(kUnused) == unused_) {
        ASSERT_TRUE(std::filesystem::exists(".velko_journal"));
        return;
      }
    }
    FAIL() << "no kill left the property file missing beside its new unused-items file";
  }
};

TEST_F(InterruptedReplaceTest, TheShowCompletesTheSaveAndShowsTheUsersSettings) {
  MakeTheInterruptedState();
  Open();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(OnFirstPage(moved_));
  EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 36);
  ASSERT_TRUE(g().PressKey(headless::key::Escape));
  EXPECT_EQ(ReadFile(kProp), prop_);
  EXPECT_EQ(ReadFile(kUnused), unused_);
}

TEST_F(InterruptedReplaceTest, OkAfterAnEditKeepsTheUsersPages) {
  MakeTheInterruptedState();
  Open();
  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  ASSERT_TRUE(g().ToggleCheck("LstvDir1", 0));
  ASSERT_TRUE(g().Click("BbtnOk"));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ReadFile(kProp), prop_);
  EXPECT_EQ(Entries(ReadFile(kUnused), "Unused_List"), 36u);
}

#endif

// A settings name that leads to a file of the user's that is no settings
// file (a link to notes or a script): never emptied, never overwritten.
struct ForeignCase {
  const char* name;
  const char* settingsName;
  const char* text;
};

class ForeignFiles : public DialogTest {
 protected:
  void PutForeign(const ForeignCase& c) {
    PutDefaultFiles();
    WriteFile("users_file", c.text);
    std::filesystem::remove(c.settingsName);
#ifdef _WIN32
    WriteFile(c.settingsName, c.text);  // the refusal goes by the text, link or not
    target_ = c.settingsName;
#else
    std::filesystem::create_symlink("users_file", c.settingsName);
    target_ = "users_file";
#endif
  }
  std::string target_;
};

class ForeignFileTest : public ForeignFiles, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignFileTest, TickAndOkLeaveTheFileAlone) {
  PutForeign(GetParam());
  const std::string others[] = {ReadFile(kProp), ReadFile(kUnused), ReadFile(kDir)};
  Open();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find(J("INIファイルではないため、読み込みも書き込みもしません。")), std::string::npos);
  // An edit on each tab: a tick, or the Default button where the side was refused.
  for (int tab : {0, 1}) {
    ASSERT_TRUE(g().PickTab("PageCustom", tab));
    ListView& list = tab == 0 ? *dlg().LstvProp[0] : *dlg().LstvDir[0];
    if (list.Count() > 0) {
      ASSERT_TRUE(g().ToggleCheck(list.Name(), 0));
    } else {
      ASSERT_TRUE(g().Click(tab == 0 ? "BtnPropDef" : "BtnDirDef"));
    }
  }
  boxes().Queue(Answer::Ok);
  boxes().Queue(Answer::Yes);
  ASSERT_TRUE(g().Click("BbtnOk"));
  EXPECT_TRUE(window().Closed());
  EXPECT_EQ(ReadFile(target_), GetParam().text);
  // The pair is refused together: its other file stays as it was too.
  const std::string refused = GetParam().settingsName;
  if (refused == kProp) {
    EXPECT_EQ(ReadFile(kUnused), others[1]);
  } else if (refused == kUnused) {
    EXPECT_EQ(ReadFile(kProp), others[0]);
  }
}

// With an old property file, the migration writes the unused-items file
// too: never over a file of the user's.
TEST_F(ForeignFiles, OpeningWithAnOldPropertyFileLeavesTheUnusedItemsNameAlone) {
  const ForeignCase notes{"unused items name to notes", "unused.ini", "remember the milk\nand the eggs\n"};
  PutForeign(notes);
  std::string prop = ReadFile(kProp);
  const std::string current = "IniVersion=V1.61";
  prop.replace(prop.find(current), current.size(), "IniVersion=V1.60");
  WriteFile(kProp, prop);
  Open();
  ASSERT_TRUE(g().PressKey(headless::key::Escape));
  EXPECT_EQ(ReadFile(target_), notes.text);
  EXPECT_EQ(ReadFile(kProp), prop);  // not migrated either: the pair is refused together
}

INSTANTIATE_TEST_SUITE_P(
    Names, ForeignFileTest,
    ::testing::Values(ForeignCase{"unused items name to notes", "unused.ini", "remember the milk\nand the eggs\n"},
                      ForeignCase{"directory name to a script", "dir.ini", "#!/bin/sh\necho hello\n"},
                      ForeignCase{"property name to notes", "prop.ini", "remember the milk\n"}),
    NameOfRow{});

}  // namespace
}  // namespace velko::dialog::testing
