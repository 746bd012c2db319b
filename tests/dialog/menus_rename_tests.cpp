// Renaming a property page in place.
#include "dialog_fixture.h"

namespace velko::dialog::testing {
namespace {

using headless::key::Enter;

class RenameTest : public DialogTest {
 protected:
  // The page menu on tab `index`, then its rename item.
  void OpenEditor(int index) {
    ASSERT_TRUE(g().PickTab("PageProp", index));  // scrolls the strip to it
    dialog::Point tab = g().TabPoint("PageProp", index);
    ASSERT_TRUE(g().RightClick("PageProp", tab.x, tab.y));
    ASSERT_TRUE(g().ChooseMenuItem("PmnuPageRename"));
    ASSERT_TRUE(Editor().Visible());
  }
  Edit& Editor() { return *dlg().EdtRename; }
  // What the person has typed, replacing the editor's text.
  void Type(const std::string& text) { Editor().SetText(text); }
  bool EditorOpen() { return Editor().Visible() && !dlg().PageProp->Enabled(); }
};

TEST_F(RenameTest, EditorLiesOverTheActiveTab) {
  Open();
  OpenEditor(2);
  const Rect pages = dlg().PageProp->Bounds();
  const Rect tab = dlg().PageProp->TabRect(2);
  EXPECT_EQ(Editor().Parent(), dlg().PnlPropItem);
  EXPECT_EQ(Editor().Bounds(),
            (Rect{pages.left + tab.left, pages.top + tab.top, pages.left + tab.right, pages.top + tab.top + 17}));
  EXPECT_EQ(Editor().GetFont(), dlg().PageProp->GetFont());
  EXPECT_EQ(Editor().Text(), dlg().TabsProp[2]->Caption());
  EXPECT_TRUE(Editor().Focused());
  EXPECT_EQ(dlg().RenamePageIndex, 2);
  EXPECT_TRUE(EditorOpen());
  EXPECT_FALSE(g().PickTab("PageProp", 0));
}

// Enter or a click elsewhere confirms; the new name is saved as the page's key.
TEST_F(RenameTest, NewNameByEnterOrFocusLossIsSaved) {
  for (bool byEnter : {true, false}) {
    SCOPED_TRACE(byEnter ? "Enter" : "focus lost");
    PutDefaultFiles();
    Open();
    OpenEditor(1);
    Type(J("走査情報"));
    if (byEnter) {
      ASSERT_TRUE(g().PressKey(Enter));
    } else {
      ASSERT_TRUE(g().ClickRow("LstvPropUnusedItem", 0));
    }
    EXPECT_EQ(dlg().TabsProp[1]->Caption(), J("走査情報"));
    EXPECT_FALSE(Editor().Visible());
    EXPECT_EQ(Editor().Text(), "");
    EXPECT_TRUE(dlg().PageProp->Enabled());
    EXPECT_EQ(dlg().PageProp->Page(1).Tag(), 1);
    EXPECT_TRUE(dlg().PropChanged);
    EXPECT_TRUE(OkEnabled());
    EXPECT_TRUE(Boxes().empty());

    ASSERT_TRUE(g().Click("BbtnOk"));
    const std::string prop = ReadFile(kProp);
    EXPECT_NE(prop.find("[Def_Pages]\r\n" + J("患者情報=0,2,0,170,170,PatInfo,1\r\n走査情報=")), std::string::npos);
    EXPECT_EQ(prop.find("\r\n" + J("ｽｷｬﾝ情報=0,2,0,170,170,ScanInfo")), std::string::npos);
    boxes().Clear();
  }
}

// The other top tab, picked (the focus moves first) or shown by the program
// (the sheet under the focus hides first): the name is confirmed, no box.
TEST_F(RenameTest, TheOtherTopSheetConfirmsTheNameWhicheverComesFirst) {
  for (bool picked : {true, false}) {
    SCOPED_TRACE(picked ? "picked" : "shown by the program");
    Open();
    OpenEditor(1);
    Type(J("走査情報"));
    if (picked) {
      ASSERT_TRUE(g().PickTab("PageCustom", 1));
    } else {
      dlg().PageCustom->SetActivePageIndex(1);
    }
    EXPECT_EQ(dlg().TabsProp[1]->Caption(), J("走査情報"));
    EXPECT_FALSE(Editor().Visible());
    EXPECT_TRUE(dlg().PageProp->Enabled());
    EXPECT_TRUE(Boxes().empty());
    boxes().Clear();
  }
}

TEST_F(RenameTest, SameTextMarksNothingButACaseChangeCounts) {
  Open();
  OpenEditor(0);
  ASSERT_TRUE(g().PressKey(Enter));
  EXPECT_FALSE(Editor().Visible());
  EXPECT_FALSE(dlg().PropChanged);

  dlg().TabsProp[0]->SetCaption("Pat");
  dlg().PropChanged = false;
  OpenEditor(0);
  Type("PAT");
  ASSERT_TRUE(g().PressKey(Enter));
  EXPECT_EQ(dlg().TabsProp[0]->Caption(), "PAT");
  EXPECT_TRUE(dlg().PropChanged);
  EXPECT_TRUE(Boxes().empty());
}

struct RefusedCase {
  const char* what;
  std::string name;
  const char* message;
};

// A name the property file cannot hold as a key gets a warning; the old name
// goes back into the editor, which stays open; Enter then closes it unchanged.
TEST_F(RenameTest, NamesThatCannotBeKeysAreRefused) {
  const RefusedCase cases[] = {
      {"empty", "", "ページ名称を入力してください。"},
      {"another page's name", J("画像情報"), "同じ名称のページが既にあります。別の名称を入力してください。"},
      {"another page's name in other case", "DCMINFO", "同じ名称のページが既にあります。別の名称を入力してください。"},
      {"equals sign", "a=b", "ページ名称に「=」は使用できません。"},
      {"tab", "a\tb", "ページ名称に制御文字は使用できません。"},
      {"line break", "a\r\nb", "ページ名称に制御文字は使用できません。"},
      {"leading semicolon", ";a", "ページ名称の先頭に「;」は使用できません。"},
      {"leading space", " a", "ページ名称の先頭と末尾に空白は使用できません。"},
      {"trailing space", "a ", "ページ名称の先頭と末尾に空白は使用できません。"},
      {"lone lead byte", "a\x81", "ページ名称に保存できない文字が含まれています。"},
      {"bad trail byte", "\x81\x20", "ページ名称に保存できない文字が含まれています。"},
  };
  for (const RefusedCase& c : cases) {
    for (bool byEnter : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (byEnter ? " / Enter" : " / focus lost"));
      Open();
      dlg().TabsProp[7]->SetCaption("DcmInfo");  // an ASCII name for the case-folding check
      OpenEditor(0);
      const std::string old = dlg().TabsProp[0]->Caption();
      Type(c.name);
      if (byEnter) {
        ASSERT_TRUE(g().PressKey(Enter));
      } else {
        ASSERT_TRUE(g().Focus("LstvPropUnusedItem"));
      }
      EXPECT_EQ(Boxes(), std::vector<Box>{RenameWarning(c.message)});
      EXPECT_EQ(dlg().TabsProp[0]->Caption(), old);
      EXPECT_EQ(Editor().Text(), old);
      EXPECT_TRUE(EditorOpen());
      EXPECT_FALSE(dlg().PropChanged);

      ASSERT_TRUE(g().Focus("EdtRename"));
      ASSERT_TRUE(g().PressKey(Enter));
      EXPECT_FALSE(Editor().Visible());
      EXPECT_TRUE(dlg().PageProp->Enabled());
      EXPECT_EQ(dlg().TabsProp[0]->Caption(), old);
      EXPECT_EQ(Boxes().size(), 1u);
      boxes().Clear();
    }
  }
}

// The warning's box takes the focus from the editor, as a real box does: that
// focus loss confirms nothing, one warning is shown, and the focus is back
// in the editor afterwards, where Enter confirms the old name.
TEST_F(RenameTest, AWarningThatTakesTheFocusIsShownOnceAndGivesTheFocusBack) {
  for (bool byEnter : {true, false}) {
    SCOPED_TRACE(byEnter ? "Enter" : "focus lost");
    Open();
    OpenEditor(0);
    const std::string old = dlg().TabsProp[0]->Caption();
    boxes().OnShow([&](const report::MessageBoxRequest&) { (void)g().Focus("BbtnCancel"); });
    Type("");
    if (byEnter) {
      ASSERT_TRUE(g().PressKey(Enter));
    } else {
      ASSERT_TRUE(g().Focus("LstvPropUnusedItem"));
    }
    boxes().OnShow(nullptr);
    EXPECT_EQ(Boxes(), std::vector<Box>{RenameWarning("ページ名称を入力してください。")});
    EXPECT_TRUE(EditorOpen());
    EXPECT_TRUE(Editor().Focused());
    EXPECT_EQ(Editor().Text(), old);
    ASSERT_TRUE(g().PressKey(Enter));
    EXPECT_FALSE(Editor().Visible());
    EXPECT_EQ(dlg().TabsProp[0]->Caption(), old);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_FALSE(window().Closed());
    boxes().Clear();
  }
}

// The restore gives a renamed tab its default name back.
TEST_F(RenameTest, RestoreGivesTheDefaultNameBack) {
  Open();
  OpenEditor(4);
  Type("Images");
  ASSERT_TRUE(g().PressKey(Enter));
  boxes().Queue(report::Answer::Yes);
  ASSERT_TRUE(g().Click("BtnPropDef"));
  EXPECT_EQ(dlg().TabsProp[4]->Caption(), J("画像情報"));
}

}  // namespace
}  // namespace velko::dialog::testing
