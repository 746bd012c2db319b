// The dialog finds its menu items by name: a form that holds them in another
// order gets the same captions, the same items shown and the same commands.
#include <algorithm>

#include "dialog/form_tree.h"
#include "dialog_fixture.h"

namespace velko::dialog::testing {
namespace {

// Builds the form with the items of every popup menu in reverse order.
class ReversedMenus : public Toolkit {
 public:
  explicit ReversedMenus(Toolkit& inner) : inner_(inner) {}
  std::unique_ptr<FormInstance> CreateForm(const FormTree& tree) override {
    // The tree comes in const, so the reversal works on a copy and the caller's tree keeps its own
    // order.
    FormTree reversed = tree;
    for (MenuSpec& menu : reversed.menus) std::reverse(menu.items.begin(), menu.items.end());
    return inner_.CreateForm(reversed);
  }

 private:
  Toolkit& inner_;
};

class MenuBindingTest : public DialogTest {
 protected:
  // toolkit_ is an inherited member, so it exists before reversed_ takes a reference to it.
  // creator_ is set here, ahead of the Open() in each test body.
  MenuBindingTest() : reversed_(toolkit_) { creator_ = &reversed_; }

  std::string CaptionOf(const std::string& menu, const std::string& item) {
    return form().Menu(menu).FindItem(item)->Caption();
  }
  // A failed ASSERT leaves only this helper; the test body carries on after the call.
  void ItemMenuOn(const std::string& list) {
    const Point p = g().RowPoint(list, 0);
    ASSERT_TRUE(g().RightClick(list, p.x, p.y));
    ASSERT_NE(form().OpenMenu(), nullptr);
  }

  ReversedMenus reversed_;
};

TEST_F(MenuBindingTest, EachItemGetsItsOwnCaption) {
  Open();
  // Proves that the reversal took effect: without it the caption checks below could pass on a form
  // in its usual order.
  ASSERT_EQ(form().Menu("PmnuItem").Item(0).Name(), "PmnuRightJust");
  EXPECT_EQ(CaptionOf("PmnuItem", "PmnuItemVis"), J("項目を表示する(&V)"));
  EXPECT_EQ(CaptionOf("PmnuItem", "PmnuItemUnvis"), J("項目を非表示にする(&U)"));
  EXPECT_EQ(CaptionOf("PmnuItem", "PmnuSprt1"), "-");
  EXPECT_EQ(CaptionOf("PmnuItem", "PmnuLeftJust"), J("左揃え(&L)"));
  EXPECT_EQ(CaptionOf("PmnuItem", "PmnuCenter"), J("中央揃え(&C)"));
  EXPECT_EQ(CaptionOf("PmnuItem", "PmnuRightJust"), J("右揃え(&R)"));
  EXPECT_EQ(CaptionOf("PmnuPage", "PmnuPageIns"), J("ページの挿入(&I)"));
  EXPECT_EQ(CaptionOf("PmnuPage", "PmnuPageDel"), J("ページの削除(&D)"));
  EXPECT_EQ(CaptionOf("PmnuPage", "PmnuPageRename"), J("名前の変更(&M)"));
}

TEST_F(MenuBindingTest, TheSameItemsShowAndRunTheirCommands) {
  Open();
  ASSERT_TRUE(dlg().LstvProp[0]->Item(0).Checked());
  ASSERT_TRUE(g().ClickRow("LstvProp1", 0));
  ItemMenuOn("LstvProp1");
  // The names are listed in the form's order, here reversed, so the item that hides comes before
  // the one that shows.
  EXPECT_EQ(form().Popups().back().visibleItems, (std::vector<std::string>{"PmnuItemUnvis", "PmnuItemVis"}));
  ASSERT_TRUE(g().ChooseMenuItem("PmnuItemUnvis"));
  EXPECT_FALSE(dlg().LstvProp[0]->Item(0).Checked());

  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  ASSERT_TRUE(g().ClickRow("LstvDir1", 0));
  // The row must not be right-aligned yet, or the check after the command would pass even if the
  // command did nothing.
  ASSERT_NE(dlg().LstvDir[0]->Item(0).SubItem(0), J("右揃え"));
  ItemMenuOn("LstvDir1");
  // Six equals the number of PmnuItem entries whose captions the test above checks, separator
  // included.
  EXPECT_EQ(form().Popups().back().visibleItems.size(), 6u);
  ASSERT_TRUE(g().ChooseMenuItem("PmnuRightJust"));
  EXPECT_EQ(dlg().LstvDir[0]->Item(0).SubItem(0), J("右揃え"));

  // PageProp belongs to the first top tab, so that tab has to be in front again before its page
  // tab is clicked.
  ASSERT_TRUE(g().PickTab("PageCustom", 0));
  const Point tab = g().TabPoint("PageProp", 0);
  ASSERT_TRUE(g().RightClick("PageProp", tab.x, tab.y));
  EXPECT_EQ(form().Popups().back().visibleItems, std::vector<std::string>{"PmnuPageRename"});
  ASSERT_TRUE(g().ChooseMenuItem("PmnuPageRename"));
  EXPECT_TRUE(dlg().EdtRename->Visible());
}

}  // namespace
}  // namespace velko::dialog::testing
