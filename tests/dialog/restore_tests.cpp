// The two Default buttons.
#include "dialog_fixture.h"

namespace velko::dialog::testing {
namespace {

using report::Answer;

struct RestoreCase {
  const char* button;
  int topTab;
  const char* list;  // a list of that tab, edited before the restore
};

class RestoreTest : public DialogTest, public ::testing::WithParamInterface<RestoreCase> {
 protected:
  bool& Flag() { return GetParam().topTab == 0 ? dlg().PropChanged : dlg().DirChanged; }
  bool& OtherFlag() { return GetParam().topTab == 0 ? dlg().DirChanged : dlg().PropChanged; }
  ListView& List() { return form().Get<ListView>(GetParam().list); }
};

// Without unsaved edits the restore runs at once (and marks the tab changed);
// the second press therefore asks.
TEST_P(RestoreTest, FirstPressRestoresAtOnceSecondAsks) {
  PutDefaultFiles();
  Open();
  ASSERT_TRUE(g().PickTab("PageCustom", GetParam().topTab));
  ASSERT_TRUE(g().Click(GetParam().button));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(Flag());
  EXPECT_FALSE(OtherFlag());
  EXPECT_TRUE(OkEnabled());

  boxes().Queue(Answer::Yes);
  ASSERT_TRUE(g().Click(GetParam().button));
  EXPECT_EQ(Boxes(), std::vector<Box>{RestoreQuestion()});
}

// No leaves everything as it was; Yes puts the defaults back.
TEST_P(RestoreTest, EditedTabAsksAndNoKeepsTheEdits) {
  Open();
  ASSERT_TRUE(g().PickTab("PageCustom", GetParam().topTab));
  const std::string list = GetParam().list;
  ASSERT_TRUE(g().PickTab(GetParam().topTab == 0 ? "PageProp" : "PageDir", 1));
  ASSERT_TRUE(g().ToggleCheck(list, 0));
  const bool edited = List().Item(0).Checked();
  const int rows = List().Count();
  ASSERT_TRUE(Flag());

  boxes().Queue(Answer::No);
  ASSERT_TRUE(g().Click(GetParam().button));
  EXPECT_EQ(Boxes(), std::vector<Box>{RestoreQuestion()});
  EXPECT_EQ(List().Item(0).Checked(), edited);
  EXPECT_TRUE(Flag());

  boxes().Queue(Answer::Yes);
  ASSERT_TRUE(g().Click(GetParam().button));
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(List().Item(0).Checked(), !edited);
  EXPECT_EQ(List().Count(), rows);
  EXPECT_FALSE(OtherFlag());
}

INSTANTIATE_TEST_SUITE_P(Buttons, RestoreTest,
                         ::testing::Values(RestoreCase{"BtnPropDef", 0, "LstvProp2"},
                                           RestoreCase{"BtnDirDef", 1, "LstvDir2"}),
                         [](const auto& info) { return std::string(info.param.button); });

class RestoreScopeTest : public DialogTest {};

// The property restore gives moved items and renamed tabs back and leaves
// the directory lists alone; sheets keep their display order.
TEST_F(RestoreScopeTest, PropertyRestoreLeavesTheDirectoryTabAlone) {
  Open();
  dlg().TabsProp[1]->SetCaption("Renamed");
  dlg().PageProp->MoveSheet(*dlg().TabsProp[1], 0);
  ASSERT_TRUE(g().ClickRow("LstvProp1", 0));
  ASSERT_TRUE(g().Click("BbtnPropDel"));
  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  ASSERT_TRUE(g().ToggleCheck("LstvDir1", 0));
  const bool dirTick = dlg().LstvDir[0]->Item(0).Checked();
  ASSERT_TRUE(g().PickTab("PageCustom", 0));

  boxes().Queue(Answer::Yes);
  ASSERT_TRUE(g().Click("BtnPropDef"));
  EXPECT_EQ(Boxes(), std::vector<Box>{RestoreQuestion()});
  EXPECT_EQ(dlg().TabsProp[1]->Caption(), J("ｽｷｬﾝ情報"));
  EXPECT_EQ(dlg().PageProp->Page(0).Tag(), 1);
  EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 35);
  EXPECT_EQ(dlg().LstvDir[0]->Item(0).Checked(), dirTick);
  EXPECT_TRUE(dlg().DirChanged);
}

}  // namespace
}  // namespace velko::dialog::testing
