// Moving items to and from the unused list, and sorting it.
#include "dialog_fixture.h"
#include "text/collation.h"

namespace velko::dialog::testing {
namespace {

class UnusedTest : public DialogTest {
 protected:
  // Each test starts with the dialog already open, so the bodies below don't call Open()
  // themselves.
  void SetUp() override { Open(); }
};

TEST_F(UnusedTest, MoveButtonsWithoutSelectionDoNothing) {
  ASSERT_TRUE(g().Click("BbtnPropAdd"));
  ASSERT_TRUE(g().Click("BbtnPropDel"));
  EXPECT_EQ(dlg().LstvPropUnusedItem->Count(), 35);
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_FALSE(OkEnabled());
}

TEST_F(UnusedTest, AddAppendsTheSelectedUnusedRowsTickedAndSelected) {
  ASSERT_TRUE(g().PickTab("PageProp", 3));
  ListView& page = *dlg().LstvProp[3];
  ListView& unused = *dlg().LstvPropUnusedItem;
  const int before = page.Count();
  // Leaves a row selected on the page beforehand; if the move kept that selection, SelCount()
  // below would be 4 instead of 3.
  ASSERT_TRUE(g().ClickRow("LstvProp4", 0));  // cleared by the move
  // Taken before the move, because the moved rows leave the list and the indexes of those after
  // them shift.
  const std::vector<std::string> all = Captions(unused);
  ASSERT_TRUE(g().ClickRow("LstvPropUnusedItem", 4));
  ASSERT_TRUE(g().ClickRow("LstvPropUnusedItem", 1, {.ctrl = true}));
  ASSERT_TRUE(g().ClickRow("LstvPropUnusedItem", 9, {.ctrl = true}));

  ASSERT_TRUE(g().Click("BbtnPropAdd"));
  ASSERT_EQ(page.Count(), before + 3);
  // The rows were clicked in the order 4, 1, 9 but arrive as 1, 4, 9: the move follows list order,
  // not click order.
  const std::vector<std::string> expected = {all[1], all[4], all[9]};
  for (int i = 0; i < 3; ++i) {
    ListItem& row = page.Item(before + i);
    EXPECT_EQ(row.Caption(), expected[i]);
    EXPECT_TRUE(row.Checked());
    EXPECT_TRUE(row.Selected());
    EXPECT_EQ(row.SubItemCount(), 0);
  }
  EXPECT_EQ(page.SelCount(), 3);
  EXPECT_EQ(unused.Count(), 32);
  EXPECT_TRUE(page.Focused());
  EXPECT_TRUE(dlg().PropChanged);
  EXPECT_TRUE(OkEnabled());
}

// Out to the unused list and back: at the end of the page, ticked again;
// the save writes it where its row is.
TEST_F(UnusedTest, ItemMovedOutAndBackReturnsTickedAtTheEnd) {
  ListView& page = *dlg().LstvProp[0];
  ListView& unused = *dlg().LstvPropUnusedItem;
  // Unticks the row first, so that the tick found after its return must come from the add and not
  // from its earlier state.
  ASSERT_TRUE(g().ToggleCheck("LstvProp1", 0));
  ASSERT_FALSE(page.Item(0).Checked());
  const std::string name = page.Item(0).Caption();
  const int count = page.Count();

  ASSERT_TRUE(g().ClickRow("LstvProp1", 0));
  ASSERT_TRUE(g().Click("BbtnPropDel"));
  ASSERT_EQ(unused.Count(), 36);
  // The list opens with 35 rows, so an appended row lands at index 35.
  EXPECT_EQ(unused.Item(35).Caption(), name);
  EXPECT_EQ(unused.SelCount(), 1);
  EXPECT_TRUE(unused.Item(35).Selected());
  EXPECT_TRUE(unused.Focused());
  EXPECT_EQ(page.Count(), count - 1);

  // Needs no click on the unused list: the delete left the moved row as its only selected one.
  ASSERT_TRUE(g().Click("BbtnPropAdd"));
  ASSERT_EQ(page.Count(), count);
  EXPECT_EQ(page.Item(count - 1).Caption(), name);
  EXPECT_TRUE(page.Item(count - 1).Checked());
  EXPECT_EQ(unused.Count(), 35);

  ASSERT_TRUE(g().Click("BbtnOk"));
  EXPECT_TRUE(Boxes().empty());
  const std::string prop = ReadFile(kProp);
  const std::size_t section = prop.find("[PatInfo]\r\n");
  ASSERT_NE(section, std::string::npos);
  // A blank line ends the section, so the cut text has no line break at its end and the last break
  // in it stands right before the last row.
  const std::size_t next = prop.find("\r\n\r\n", section);
  const std::string lines = prop.substr(section, next - section);
  // The last line of the section is the returned item, shown.
  const std::size_t last = lines.rfind("\r\n");
  // Skips the two bytes of the line break and compares up to the equals sign, so a longer key that
  // merely begins with this name doesn't match.
  EXPECT_EQ(lines.substr(last + 2, name.size() + 1), name + "=");
  EXPECT_EQ(lines.back(), '1');
}

TEST_F(UnusedTest, HeaderClickSortsAscendingAndMarksNothing) {
  ListView& unused = *dlg().LstvPropUnusedItem;
  // Reverse the list so that the sort has work to do.
  std::vector<std::string> captions = Captions(unused);
  // Reads from the copied captions, since the rows are overwritten on the way: with 35 rows, row 0
  // gets caption 34 and row 34 gets caption 0.
  for (int i = 0; i < unused.Count(); ++i) unused.Item(i).SetCaption(captions[captions.size() - 1 - i]);
  const std::vector<std::string> reversed = Captions(unused);
  // Clears the changed mark and the buttons, so the last two checks show the effect of the header
  // clicks alone.
  dlg().PropChanged = false;
  dlg().SetButtonsEnabled(false);

  ASSERT_TRUE(g().ClickColumn("LstvPropUnusedItem", 0));
  std::vector<std::string> once = Captions(unused);
  text::LocaleCollator collator;
  for (std::size_t i = 1; i < once.size(); ++i)
    EXPECT_LE(collator.Compare(once[i - 1], once[i]), 0) << text::Cp932ToUtf8(once[i]);
  // Rules out a click that did nothing on a list that happened to be in order already.
  EXPECT_NE(once, reversed);

  ASSERT_TRUE(g().ClickColumn("LstvPropUnusedItem", 0));
  // A second click keeps the ascending order; it doesn't turn it round.
  EXPECT_EQ(Captions(unused), once);
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_FALSE(OkEnabled());
}

}  // namespace
}  // namespace velko::dialog::testing
