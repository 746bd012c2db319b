// A side whose files could not be read at the show is never saved: OK and
// Update save the other side and say so, and the close question says so too.
// Another program holding the folder past the lock's wait is asked about:
// Retry loads again, Cancel goes on without that side.
#include <cerrno>

#include "dialog_fixture.h"
#include "store/file_system.h"
#include "store/ini_document.h"
#include "store/settings_store.h"

#ifndef _WIN32
#include <unistd.h>

#include "store/file_io.h"
#include "../robustness/child_process.h"
#endif

namespace velko::dialog::testing {
namespace {

using report::Answer;

std::size_t UnusedEntries(const std::string& bytes) {
  return store::IniDocument(bytes).KeyNames("Unused_List").size();
}

Box PropNotSavedBox() {
  return {J("画像プロパティの設定ファイルを読み込めなかったため、画像プロパティの設定は保存しません。"),
          J("変更内容の更新エラー"), report::Buttons::Ok, report::Icon::Warning, 0};
}

class LoadFailureTest : public DialogTest {
 protected:
  // An edit on the directory tab: enough for OK to save.
  void EditDirectoryTab() {
    ASSERT_TRUE(g().PickTab("PageCustom", 1));
    ASSERT_TRUE(g().ToggleCheck("LstvDir1", 0));
    ASSERT_TRUE(dlg().DirChanged);
  }
  // OK saved the directory file and left both property files as they were.
  void ExpectOnlyTheDirectoryFileSaved(const std::string& prop, const std::string& unused, const std::string& dir) {
    EXPECT_EQ(ReadFile(kProp), prop);
    EXPECT_EQ(ReadFile(kUnused), unused);
    EXPECT_EQ(UnusedEntries(ReadFile(kUnused)), 35u);
    EXPECT_NE(ReadFile(kDir), dir);
    EXPECT_FALSE(dlg().DirChanged);
  }
};

// One read that fails with EIO during the show: the property side is not
// read, and OK after an edit elsewhere keeps the unused list and the pages.
TEST_F(LoadFailureTest, AReadErrorThenOkSavesOnlyTheSideThatWasRead) {
  PutDefaultFiles();
  const std::string prop = ReadFile(kProp), unused = ReadFile(kUnused), dir = ReadFile(kDir);
  // The steps of the property load, counted on the same files; its last one
  // is a read of the unused-items file.
  store::Tables scratch;
  store::fs::ResetSteps();
  ASSERT_TRUE(store::GetPropIni(store::FileNames{kProp, kUnused, kDir}, scratch));
  const int steps = store::fs::StepsTaken();
  store::fs::ResetSteps();
  store::fs::FailStep(steps, EIO);
  Open();
  store::fs::ResetSteps();
  ExpectOneFailureBox(J("読み込みエラー"), "TFrmCustom.GetPropIni: ", kUnused);  // the load's last read
  EXPECT_TRUE(dlg().PropUnread);
  EXPECT_FALSE(dlg().DirUnread);
  EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 0);

  boxes().Clear();
  EditDirectoryTab();
  ASSERT_TRUE(g().Click("BbtnOk"));
  EXPECT_TRUE(window().Closed());
  EXPECT_EQ(Boxes(), std::vector<Box>{PropNotSavedBox()});
  ExpectOnlyTheDirectoryFileSaved(prop, unused, dir);
}

// After an edit of the side that was not read, the close question says that
// it is not saved; Yes closes and writes nothing.
TEST_F(LoadFailureTest, TheCloseQuestionSaysTheUnreadSideIsNotSaved) {
  PutDefaultFiles();
  WriteFile(kUnused, "these are my notes\n");  // not a settings file: refused, so the side is not read
  const std::string prop = ReadFile(kProp);
  Open();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(dlg().PropUnread);
  boxes().Clear();
  ASSERT_TRUE(g().PickTab("PageCustom", 0));
  dlg().MarkChanged();  // an edit of the unread side: its lists are empty, its tabs are not
  ASSERT_TRUE(dlg().PropChanged);
  boxes().Queue(Answer::Ok);
  boxes().Queue(Answer::Yes);
  ASSERT_TRUE(g().Click("BbtnOk"));
  Box question = CloseQuestion();
  question.text = PropNotSavedBox().text + "\r\n" + question.text;
  EXPECT_EQ(Boxes(), (std::vector<Box>{PropNotSavedBox(), question}));
  EXPECT_TRUE(window().Closed());
  EXPECT_EQ(ReadFile(kUnused), "these are my notes\n");
  EXPECT_EQ(ReadFile(kProp), prop);
}

#ifndef _WIN32

// Another process holds the settings folder until told to let go.
class FolderHolder {
 public:
  explicit FolderHolder(const std::string& path) {
    if (pipe(ready_) != 0 || pipe(release_) != 0) ADD_FAILURE() << "no pipe";
    pid_ = fork();
    if (pid_ == 0) {
      close(ready_[0]);
      close(release_[1]);
      {
        store::ScopedSettingsLock lock(path);
        char c = 1;
        (void)!write(ready_[1], &c, 1);
        (void)!read(release_[0], &c, 1);  // until released or the parent is gone
      }
      _exit(0);
    }
    close(ready_[1]);
    close(release_[0]);
    char c = 0;
    if (read(ready_[0], &c, 1) != 1) ADD_FAILURE() << "the holder did not take the lock";
  }
  ~FolderHolder() {
    Release();
    close(ready_[0]);
  }
  void Release() {
    if (release_[1] < 0) return;
    close(release_[1]);
    release_[1] = -1;
    int status = 0;
    waitpid(pid_, &status, 0);  // the lock goes with the process
    pid_ = -1;
  }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
};

Box InUseQuestion(const char* name) {
  return {"\"" + std::filesystem::current_path().string() + "/" + name + "\" " + J("設定ファイルが他のプログラムで使用中です。") + "\r\n" +
              J("［再試行］で読み込みをやり直します。［キャンセル］で読み込まずに続けますが、その設定は保存されません。"),
          J("設定ファイル使用中"), report::Buttons::RetryCancel, report::Icon::Warning, 0};
}

// The folder held past the lock's wait (these tests wait for it in full).
class FolderInUseTest : public LoadFailureTest {
 protected:
  void OpenWhileHeld(Answer answer) {
    FolderHolder holder((folder_ / kProp).string());
    boxes().OnShow([&](const report::MessageBoxRequest& r) {
      if (r.buttons == report::Buttons::RetryCancel) holder.Release();
    });
    boxes().Queue(answer);
    Open();
    boxes().OnShow(nullptr);
  }
};

TEST_F(FolderInUseTest, CancelGoesOnWithoutThePropertySideAndOkDoesNotSaveIt) {
  PutDefaultFiles();
  const std::string prop = ReadFile(kProp), unused = ReadFile(kUnused), dir = ReadFile(kDir);
  OpenWhileHeld(Answer::Cancel);
  EXPECT_EQ(Boxes(), std::vector<Box>{InUseQuestion(kProp)});
  EXPECT_TRUE(dlg().PropUnread);
  EXPECT_FALSE(dlg().DirUnread);
  EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 0);
  EXPECT_GT(dlg().LstvDir[0]->Count(), 0);

  boxes().Clear();
  EditDirectoryTab();
  ASSERT_TRUE(g().Click("BbtnOk"));
  EXPECT_TRUE(window().Closed());
  EXPECT_EQ(Boxes(), std::vector<Box>{PropNotSavedBox()});
  ExpectOnlyTheDirectoryFileSaved(prop, unused, dir);
}

TEST_F(FolderInUseTest, RetryLoadsOnceTheFolderIsFree) {
  PutDefaultFiles();
  OpenWhileHeld(Answer::Retry);
  EXPECT_EQ(Boxes(), std::vector<Box>{InUseQuestion(kProp)});
  EXPECT_FALSE(dlg().PropUnread);
  EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 35);
  boxes().Clear();
  ASSERT_TRUE(g().ClickRow("LstvProp1", 0));
  ASSERT_TRUE(g().Click("BbtnPropDel"));
  ASSERT_TRUE(g().Click("BbtnOk"));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(UnusedEntries(ReadFile(kUnused)), 36u);
}

#endif

}  // namespace
}  // namespace velko::dialog::testing
