// Showing, OK, Cancel and the close question, on the whole dialog.
#include "dialog_fixture.h"

namespace velko::dialog::testing {
namespace {

using report::Answer;

// Each test opens the whole dialog, drives it with simulated clicks and keys, and then checks the
// window's state and result, the message boxes raised and the contents of the files kProp, kUnused
// and kDir. Files a test wants loaded have to be written before Open, and a second Open in the
// same test starts a new dialog from whatever the first one left on disk. The later tests cover
// the icon looked up in the host's folder and, through a table of rows, the Japanese text on
// widgets and menu items.
class LifecycleTest : public DialogTest {};

TEST_F(LifecycleTest, NoFilesThenCancelWritesExactlyTheDefaults) {
  Open();
  ASSERT_TRUE(g().Click("BbtnCancel"));
  EXPECT_TRUE(window().Closed());
  EXPECT_EQ(window().Result(), ModalResult::Cancel);
  EXPECT_TRUE(Boxes().empty());
  // Closing without an edit still creates the files when there were none, and their contents have
  // to match the default fixtures exactly.
  for (const char* name : {kProp, kUnused, kDir}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(name));
    EXPECT_EQ(ReadFile(name), ReadFile(DefaultFixture(name)));
  }
}

// Fresh from the defaults or from files, the dialog counts as unchanged.
TEST_F(LifecycleTest, OkDisabledAndUpdateHiddenRightAfterShowing) {
  // The pass without files has to come first: PutDefaultFiles leaves its files behind, so in the
  // reverse order both passes would load from files.
  for (bool withFiles : {false, true}) {
    SCOPED_TRACE(withFiles ? "from files" : "from the defaults");
    if (withFiles) PutDefaultFiles();
    Open();
    EXPECT_FALSE(OkEnabled());
    EXPECT_FALSE(dlg().BbtnUpdate->Enabled());
    EXPECT_FALSE(dlg().BbtnUpdate->Visible());
    EXPECT_FALSE(dlg().PropChanged);
    EXPECT_FALSE(dlg().DirChanged);
    EXPECT_EQ(dlg().ActiveList, dlg().LstvProp[0]);
    EXPECT_EQ(dlg().PageCustom->ActivePageIndex(), 0);
    EXPECT_EQ(dlg().FormWindow->Caption(), J("ウィンドウカスタマイズ"));
    EXPECT_EQ(dlg().TabsProp[0]->Caption(), J("患者情報"));
    EXPECT_EQ(dlg().TabsDir[1]->Caption(), J("ｼﾘｰｽﾞ情報"));
    // The caption holds two spaces between its characters, and the comparison is exact, so a
    // single space would fail.
    EXPECT_EQ(dlg().BbtnUpdate->Caption(), J("更  新"));
    EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 35);
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(LifecycleTest, CancelWithoutEditsClosesAtOnceAndLeavesFilesAlone) {
  PutDefaultFiles();
  Open();
  // Escape has to end the dialog just as the Cancel button does, and without a question, since
  // nothing was edited.
  ASSERT_TRUE(g().PressKey(headless::key::Escape));
  EXPECT_TRUE(window().Closed());
  EXPECT_TRUE(Boxes().empty());
  for (const char* name : {kProp, kUnused, kDir}) EXPECT_EQ(ReadFile(name), ReadFile(DefaultFixture(name))) << name;
}

// A property file without its unused-items file: the file's own pages are
// shown, the unused list holds every factory item on none of them, and
// closing without an edit creates the unused-items file alone.
TEST_F(LifecycleTest, PropertyFileWithoutUnusedFileShowsItsPagesAndCreatesOnlyTheUnusedFile) {
  // One page with one item. The same string is compared with the file after closing, so a rewrite
  // that changed only spacing or order would show as well.
  const std::string prop = "[Property_Version]\r\nIniVersion=V1.61\r\n\r\n[Detail_Pages]\r\nMine=0,2,0,170,170,Mine,1\r\n\r\n"
                           "[Mine]\r\nkeep=4,16,1,1,1\r\n\r\n";
  WriteFile(kProp, prop);
  WriteFile(kDir, ReadFile(DefaultFixture(kDir)));
  // Taken after the file is written and before the dialog opens. Comparing contents could not tell
  // an untouched file from one rewritten with the same text; the time stamp can.
  const auto dirStamp = std::filesystem::last_write_time(kDir);
  Open();
  EXPECT_EQ(dlg().TabsProp[0]->Caption(), "Mine");
  EXPECT_EQ(Captions(*dlg().LstvProp[0]), std::vector<std::string>{"keep"});
  EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 35);  // the file names no factory section: the factory unused list
  EXPECT_FALSE(OkEnabled());
  ASSERT_TRUE(g().Click("BbtnCancel"));
  EXPECT_TRUE(window().Closed());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ReadFile(kProp), prop);
  EXPECT_EQ(ReadFile(kUnused), ReadFile(DefaultFixture(kUnused)));
  // The directory file needed nothing and was not rewritten.
  EXPECT_EQ(std::filesystem::last_write_time(kDir), dirStamp);
}

// An edit then Cancel asks; No keeps the dialog and its edits, Yes closes
// and writes nothing (here: no file is created).
TEST_F(LifecycleTest, EditThenCancelAsksBeforeDiscarding) {
  Open();
  ASSERT_TRUE(g().ToggleCheck("LstvProp1", 0));
  // Read after the toggle, so this is the edited state that must survive the answer No.
  const bool ticked = dlg().LstvProp[0]->Item(0).Checked();

  // The answer is queued before the click, because the question is raised and answered while the
  // click is being handled.
  boxes().Queue(Answer::No);
  ASSERT_TRUE(g().Click("BbtnCancel"));
  EXPECT_FALSE(window().Closed());
  EXPECT_EQ(Boxes(), std::vector<Box>{CloseQuestion()});
  EXPECT_EQ(dlg().LstvProp[0]->Item(0).Checked(), ticked);
  EXPECT_TRUE(dlg().PropChanged);
  EXPECT_TRUE(OkEnabled());

  boxes().Queue(Answer::Yes);
  // The window's own close box has to ask the same question as the Cancel button.
  ASSERT_TRUE(g().CloseBox());
  EXPECT_TRUE(window().Closed());
  // The record of boxes runs on through the test, so the question answered with No is still listed
  // before this one.
  EXPECT_EQ(Boxes(), (std::vector<Box>{CloseQuestion(), CloseQuestion()}));
  // Unlike a Cancel without edits, which creates the missing files, discarding an edit must leave
  // the folder without them.
  for (const char* name : {kProp, kUnused, kDir}) EXPECT_FALSE(std::filesystem::exists(name)) << name;
}

TEST_F(LifecycleTest, EditThenOkWritesAndClosesWithoutQuestion) {
  PutDefaultFiles();
  Open();
  // The row is looked up by its caption, so the test does not depend on the column's position.
  // LstvDir[0] is the widget named LstvDir1: the array counts from 0, the names from 1.
  const int row = RowOf(*dlg().LstvDir[0], J("患者名"));
  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  ASSERT_TRUE(g().ToggleCheck("LstvDir1", row));
  // The two halves of the dialog keep separate change flags, and a tick in a directory list may
  // set only its own.
  EXPECT_TRUE(dlg().DirChanged);
  EXPECT_FALSE(dlg().PropChanged);

  ASSERT_TRUE(g().Click("BbtnOk"));
  EXPECT_TRUE(window().Closed());
  EXPECT_EQ(window().Result(), ModalResult::Ok);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(dlg().DirChanged);
  EXPECT_FALSE(OkEnabled());
  EXPECT_EQ(ReadFile(kProp), ReadFile(DefaultFixture(kProp)));
  // This proves only that the directory file changed; reopening the dialog below shows that the
  // change was the intended one.
  EXPECT_NE(ReadFile(kDir), ReadFile(DefaultFixture(kDir)));

  // Read back: the unticked column stays unticked.
  Open();
  EXPECT_FALSE(dlg().LstvDir[0]->Item(RowOf(*dlg().LstvDir[0], J("患者名"))).Checked());
}

// A second dialog in one process starts from the files, not from the first one's state.
TEST_F(LifecycleTest, SecondDialogStartsFresh) {
  Open();
  TFrmCustom* first = &dlg();
  EXPECT_EQ(dialog::FrmCustom, first);
  ASSERT_TRUE(g().ClickRow("LstvProp1", 0));
  // The click above selects the row, and this button moves the selected row to the unused list.
  ASSERT_TRUE(g().Click("BbtnPropDel"));
  // The unused list starts with 35 rows at indexes 0 to 34, so the moved row, added at the end, is
  // at index 35 and the count becomes 36.
  const std::string moved = dlg().LstvPropUnusedItem->Item(35).Caption();
  ASSERT_TRUE(g().Click("BbtnOk"));

  Open();
  // Destroying a dialog sets FrmCustom to null, as the end of this test checks. If the first
  // dialog were torn down after the second had registered itself, the pointer would be null here.
  EXPECT_NE(dialog::FrmCustom, nullptr);
  EXPECT_EQ(dialog::FrmCustom, &dlg());
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_FALSE(OkEnabled());
  EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 36);
  // The moved item has to come back at the same place, so its order in the list survives the trip
  // through the files.
  EXPECT_EQ(dlg().LstvPropUnusedItem->Item(35).Caption(), moved);
  EXPECT_FALSE(window().Closed());
  EXPECT_TRUE(Boxes().empty());
  // This destroys the dialog, so dlg() and window() must not be used after it.
  dialog_.reset();
  EXPECT_EQ(dialog::FrmCustom, nullptr);
}

TEST_F(LifecycleTest, IconBesideTheHostIsLoadedWhenPresent) {
  Open(folder_.string());
  // Without an icon file in the folder, no load may even be tried.
  EXPECT_TRUE(window().IconLoads().empty());

  WriteFile("Lumaro.ico", "icon bytes");
  Open(folder_.string());
  // Exactly one load, with the full path. The file holds plain text and not an image, so the test
  // checks the path handed over and not the picture.
  EXPECT_EQ(window().IconLoads(), std::vector<std::string>{(folder_ / "Lumaro.ico").string()});
}

// The host names its folder in the system's bytes: code page 932 on Windows,
// whatever the ANSI code page of the process is.
TEST_F(LifecycleTest, IconBesideAHostInAJapaneseFolder) {
  const std::filesystem::path folder = folder_ / std::filesystem::path(u8"画像ビューア");
  std::filesystem::create_directory(folder);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // dialog opens.
  std::ofstream(folder / "Lumaro.ico", std::ios::binary) << "icon bytes";
#ifdef _WIN32
  // The path is joined by hand from code page 932 bytes, because folder.string() would convert the
  // name through the process's ANSI code page, which may have no such characters.
  const std::string hostFolder = folder_.string() + "\\" + velko::testing::Sjis("画像ビューア");
  const std::string icon = hostFolder + "\\Lumaro.ico";
#else
  const std::string hostFolder = folder.string();
  const std::string icon = (folder / "Lumaro.ico").string();
#endif
  Open(hostFolder);
  EXPECT_EQ(window().IconLoads(), std::vector<std::string>{icon});
}

// Each Japanese text of the form: on its widget or menu item once the dialog
// shows, and written again at the next show over what the widget says then.
using testing::PrintTo;  // rows print as their names

enum class TextPart { Caption, Hint, Column0, Column1 };

// One expected text: name labels the test, node is the name of a widget or menu item, and utf8 is
// the text before J converts it for comparison.
struct JapaneseTextRow {
  const char* name;
  const char* node;
  TextPart part;
  const char* utf8;
};

class JapaneseTextTest : public DialogTest, public ::testing::WithParamInterface<JapaneseTextRow> {
 protected:
  // Searches both popup menus. Null means the name is not a menu item, and the callers then look
  // for a widget.
  MenuItem* ItemNamed(const std::string& name) {
    for (PopupMenu* menu : {dlg().PmnuItem, dlg().PmnuPage})
      for (int i = 0; i < menu->ItemCount(); ++i)
        if (menu->Item(i).Name() == name) return &menu->Item(i);
    return nullptr;
  }
  Widget* WidgetNamed(const std::string& name) {
    return name == "FrmCustom" ? dlg().FormWindow : dlg().form().Find(name);
  }
  // Menu items are tried first and are read by their caption whatever part says; part matters only
  // for widgets.
  std::string Read(const JapaneseTextRow& row) {
    if (MenuItem* item = ItemNamed(row.node)) return item->Caption();
    Widget* w = WidgetNamed(row.node);
    // A missing widget gives a text that matches no row, so the test fails with a readable message
    // instead of following a null pointer.
    if (!w) return "<no node>";
    switch (row.part) {
      case TextPart::Caption: return w->Caption();
      case TextPart::Hint: return w->Hint();
      // The cast is to a reference, so a column row that names something other than a list view
      // throws std::bad_cast.
      case TextPart::Column0: return dynamic_cast<ListView&>(*w).ColumnCaption(0);
      case TextPart::Column1: return dynamic_cast<ListView&>(*w).ColumnCaption(1);
    }
    return {};
  }
  // Picks its target in the same order as Read, so the text it overwrites is the one Read returns.
  // The return after a menu item keeps the widget code from running for it.
  void Write(const JapaneseTextRow& row, const std::string& text) {
    if (MenuItem* item = ItemNamed(row.node)) return item->SetCaption(text);
    Widget& w = *WidgetNamed(row.node);
    switch (row.part) {
      case TextPart::Caption: return w.SetCaption(text);
      case TextPart::Hint: return w.SetHint(text);
      case TextPart::Column0: return dynamic_cast<ListView&>(w).SetColumnCaption(0, text);
      case TextPart::Column1: return dynamic_cast<ListView&>(w).SetColumnCaption(1, text);
    }
  }
};

TEST_P(JapaneseTextTest, ShownAndWrittenAgainAtTheNextShow) {
  const JapaneseTextRow& row = GetParam();
  Open();
  EXPECT_EQ(Read(row), J(row.utf8));
  // Without this overwrite the second check would pass even if FormShow wrote nothing, as the
  // right text would still be there from the first show.
  Write(row, "stale");
  // Called directly on the same dialog, because Open would make a new one and the stale text would
  // be gone.
  dlg().FormShow();
  EXPECT_EQ(Read(row), J(row.utf8));
}

// Each row becomes its own test, and GoogleTest needs the generated names to be unique, so a new
// row needs a name of its own. A widget with several texts takes one row for each: BtnPropDef has
// one for its caption and one for its hint. In the menu captions, & marks the access key and is
// part of the compared text.
INSTANTIATE_TEST_SUITE_P(
    Form, JapaneseTextTest,
    ::testing::Values(
        JapaneseTextRow{"window title", "FrmCustom", TextPart::Caption, "ウィンドウカスタマイズ"},
        JapaneseTextRow{"group caption", "GrpbCustom", TextPart::Caption, "表示項目と順序設定"},
        JapaneseTextRow{"ok", "BbtnOk", TextPart::Caption, "OK"},
        JapaneseTextRow{"cancel", "BbtnCancel", TextPart::Caption, "キャンセル"},
        JapaneseTextRow{"update", "BbtnUpdate", TextPart::Caption, "更  新"},
        JapaneseTextRow{"image property tab", "TabImgProp", TextPart::Caption, "画像プロパティ"},
        JapaneseTextRow{"property default", "BtnPropDef", TextPart::Caption, "既定値"},
        JapaneseTextRow{"property default hint", "BtnPropDef", TextPart::Hint, "既定値に戻す"},
        JapaneseTextRow{"unused label", "LblPropUnusedItem", TextPart::Caption, "未使用項目"},
        JapaneseTextRow{"unused column", "LstvPropUnusedItem", TextPart::Column0, "項目名"},
        JapaneseTextRow{"property page column", "LstvProp1", TextPart::Column0, "項目名"},
        JapaneseTextRow{"last property page column", "LstvProp8", TextPart::Column0, "項目名"},
        JapaneseTextRow{"property left hint", "SbtnPropLeftJust", TextPart::Hint, "左揃え"},
        JapaneseTextRow{"property center hint", "SbtnPropCenter", TextPart::Hint, "中央揃え"},
        JapaneseTextRow{"property right hint", "SbtnPropRightJust", TextPart::Hint, "右揃え"},
        JapaneseTextRow{"directory tab", "TabPatSlDir", TextPart::Caption, "患者／スライスディレクトリ"},
        JapaneseTextRow{"directory default", "BtnDirDef", TextPart::Caption, "既定値"},
        JapaneseTextRow{"directory default hint", "BtnDirDef", TextPart::Hint, "既定値に戻す"},
        JapaneseTextRow{"directory left hint", "SbtnDirLeftJust", TextPart::Hint, "左揃え"},
        JapaneseTextRow{"directory center hint", "SbtnDirCenter", TextPart::Hint, "中央揃え"},
        JapaneseTextRow{"directory right hint", "SbtnDirRightJust", TextPart::Hint, "右揃え"},
        JapaneseTextRow{"directory item column", "LstvDir1", TextPart::Column0, "項目名"},
        JapaneseTextRow{"directory placement column", "LstvDir3", TextPart::Column1, "配置位置"},
        JapaneseTextRow{"menu insert page", "PmnuPageIns", TextPart::Caption, "ページの挿入(&I)"},
        JapaneseTextRow{"menu delete page", "PmnuPageDel", TextPart::Caption, "ページの削除(&D)"},
        JapaneseTextRow{"menu rename page", "PmnuPageRename", TextPart::Caption, "名前の変更(&M)"},
        JapaneseTextRow{"menu visible item", "PmnuItemVis", TextPart::Caption, "項目を表示する(&V)"},
        JapaneseTextRow{"menu unvisible item", "PmnuItemUnvis", TextPart::Caption, "項目を非表示にする(&U)"},
        JapaneseTextRow{"menu separator", "PmnuSprt1", TextPart::Caption, "-"},
        JapaneseTextRow{"menu left", "PmnuLeftJust", TextPart::Caption, "左揃え(&L)"},
        JapaneseTextRow{"menu center", "PmnuCenter", TextPart::Caption, "中央揃え(&C)"},
        JapaneseTextRow{"menu right", "PmnuRightJust", TextPart::Caption, "右揃え(&R)"}),
    NameOfRow{});

}  // namespace
}  // namespace velko::dialog::testing
