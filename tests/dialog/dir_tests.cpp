// The directory lists: the alignment the selection shares, and the
// alignment commands.
#include "dialog_fixture.h"

namespace velko::dialog::testing {
namespace {

// Rows of the default patient list and their alignments:
// 0 患者番号 left, 1 受付番号 right, 2 患者名 left, 3 計測日 centre,
// 4 患者ｺﾒﾝﾄ left, 5 枚数 right, 6 ﾄﾞﾗｲﾌﾞ left.
class DirTest : public DialogTest {
 protected:
  void Show() {
    Open();
    ASSERT_TRUE(g().PickTab("PageCustom", 1));
  }
  void Select(const std::vector<int>& rows) {
    ASSERT_TRUE(g().ClickRow("LstvDir1", rows.front()));
    for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_TRUE(g().ClickRow("LstvDir1", rows[i], {.ctrl = true}));
  }
  std::array<bool, 3> Downs() {
    return {dlg().SbtnDir[0]->Down(), dlg().SbtnDir[1]->Down(), dlg().SbtnDir[2]->Down()};
  }
  std::string Align(int row) {
    const ListItem& r = dlg().LstvDir[0]->Item(row);
    return r.SubItemCount() ? r.SubItem(0) : "(none)";
  }
};

struct SelectionCase {
  std::vector<int> rows;
  std::array<bool, 3> downs;
};

TEST_F(DirTest, ButtonsShowTheAlignmentTheSelectionShares) {
  const SelectionCase cases[] = {
      {{1}, {false, false, true}},
      {{3}, {false, true, false}},
      {{1, 5}, {false, false, true}},
      {{1, 3}, {false, false, false}},
      {{0, 2, 4}, {true, false, false}},
      {{0, 3, 6}, {false, false, false}},
  };
  Show();
  for (const SelectionCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.rows));
    Select(c.rows);
    EXPECT_EQ(Downs(), c.downs);
  }
  EXPECT_FALSE(dlg().DirChanged);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DirTest, CentreCommandOnMixedRowsAlignsThemAll) {
  Show();
  Select({0, 1, 3});
  ASSERT_TRUE(g().Click("SbtnDirCenter"));
  for (int row : {0, 1, 3}) EXPECT_EQ(Align(row), J("中央揃え")) << row;
  EXPECT_EQ(Align(2), J("左揃え"));
  EXPECT_EQ(Downs(), (std::array<bool, 3>{false, true, false}));
  EXPECT_TRUE(dlg().DirChanged);
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_TRUE(OkEnabled());
}

struct CommandCase {
  const char* name;
  std::vector<int> rows;
  bool changes;
};

// The menu items reach the same commands; a command that changes no row
// marks nothing but still presses its button.
TEST_F(DirTest, LeftCommandMarksOnlyWhenATextChanges) {
  const CommandCase cases[] = {
      {"all left already", {0, 2}, false},
      {"nothing selected", {}, false},
      {"one right row", {1}, true},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    Show();
    dlg().SbtnDir[2]->SetDown(true);
    if (c.rows.empty()) {
      dlg().SbtnDirLeftJustClick();
    } else {
      Select(c.rows);
      dialog::Point p = g().RowPoint("LstvDir1", c.rows.front());
      ASSERT_TRUE(g().RightClick("LstvDir1", p.x, p.y));
      ASSERT_TRUE(g().ChooseMenuItem("PmnuLeftJust"));
    }
    ASSERT_EQ(dlg().LstvDir[0]->SelCount(), static_cast<int>(c.rows.size()));
    EXPECT_EQ(dlg().DirChanged, c.changes);
    EXPECT_EQ(OkEnabled(), c.changes);
    EXPECT_EQ(Downs(), (std::array<bool, 3>{true, false, false}));
    for (int row : c.rows) EXPECT_EQ(Align(row), J("左揃え"));
  }
}

// A column stored with an alignment code the dialog has no text for: its
// row has no second-column text. Selecting it shows no alignment, and an
// alignment command gives it one, so that the save goes through.
TEST_F(DirTest, RowWithoutAlignmentTextIsSelectableAndAlignable) {
  PutDefaultFiles();
  std::string dir = ReadFile(kDir);
  const std::string line = J("患者名=0,180,106,26,1,1,1");
  const std::size_t user = dir.find(J("[PatientDir]"));
  ASSERT_NE(user, std::string::npos);
  const std::size_t at = dir.find(line, user);
  ASSERT_NE(at, std::string::npos);
  dir.replace(at, line.size(), J("患者名=5,180,106,26,1,1,1"));
  WriteFile(kDir, dir);

  Show();
  ASSERT_EQ(dlg().LstvDir[0]->Item(2).Caption(), J("患者名"));
  EXPECT_EQ(Align(2), "(none)");
  Select({1});
  Select({1, 2});
  EXPECT_EQ(Downs(), (std::array<bool, 3>{false, false, false}));
  Select({2});
  EXPECT_EQ(Downs(), (std::array<bool, 3>{false, false, false}));
  EXPECT_TRUE(Boxes().empty());

  ASSERT_TRUE(g().Click("SbtnDirCenter"));
  EXPECT_EQ(Align(2), J("中央揃え"));
  EXPECT_TRUE(dlg().DirChanged);
  ASSERT_TRUE(g().Click("BbtnOk"));
  EXPECT_TRUE(window().Closed());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ReadFile(kDir), ReadFile(DefaultFixture(kDir)).replace(at, line.size(), J("患者名=1,180,106,26,1,1,1")));
}

}  // namespace
}  // namespace velko::dialog::testing
