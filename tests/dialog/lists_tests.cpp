// Ticking, the show / hide commands, the item and page menus and Ctrl+A.
#include "dialog_fixture.h"

namespace velko::dialog::testing {
namespace {

using headless::key::A;

// Drives the open dialog through simulated clicks, keys and menus, then reads back ticks,
// selection, enabled buttons and the change flags. The fixture opens the dialog before each test
// without writing files, so the rows come from the built-in defaults. Most checks separate
// selecting, which changes nothing to save, from ticking or a show / hide command, which sets
// PropChanged and enables OK.
class ListsTest : public DialogTest {
 protected:
  void SetUp() override { Open(); }
  // Opens the item menu on a row of a list, as a right click does.
  bool ItemMenuOn(const std::string& list, int row) {
    dialog::Point p = g().RowPoint(list, row);
    // True only if the click landed and left a menu open, so callers can go straight on to
    // choosing an item.
    return g().RightClick(list, p.x, p.y) && form().OpenMenu() != nullptr;
  }
};

TEST_F(ListsTest, TickingMarksAChangeAndSelectingDoesNot) {
  ASSERT_TRUE(g().ClickRow("LstvProp1", 0));
  // Shift extends the selection from row 0 to row 2; even a range must leave the flags alone.
  ASSERT_TRUE(g().ClickRow("LstvProp1", 2, {.shift = true}));
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_FALSE(OkEnabled());

  ASSERT_TRUE(g().ToggleCheck("LstvProp1", 1));
  EXPECT_TRUE(dlg().PropChanged);
  EXPECT_FALSE(dlg().DirChanged);
  EXPECT_TRUE(OkEnabled());
  EXPECT_TRUE(dlg().BbtnUpdate->Enabled());
}

// A click on a check box is a press on its row as well: the dialog's press
// handler puts the focus mark there, and the selection stays as it was.
TEST_F(ListsTest, TickingARowIsAPressOnIt) {
  auto& list = form().Get<headless::HeadlessListView>("LstvProp1");
  ASSERT_TRUE(g().ClickRow("LstvProp1", 0));
  ASSERT_TRUE(g().ToggleCheck("LstvProp1", 2));
  EXPECT_EQ(list.FocusedItem(), &list.Row(2));
  EXPECT_TRUE(list.Row(0).Selected());
  EXPECT_EQ(list.SelCount(), 1);
}

struct VisCase {
  const char* item;
  bool ticked;
};

// The show / hide commands tick or untick every selected row and mark the
// change even when no tick moved.
TEST_F(ListsTest, ShowAndHideCommandsActOnTheSelectedRows) {
  // The order matters: hide unticks the rows, the first show ticks them again, and the second show
  // finds them ticked already, which is the case where no tick moves.
  for (VisCase c : {VisCase{"PmnuItemUnvis", false}, VisCase{"PmnuItemVis", true}, VisCase{"PmnuItemVis", true}}) {
    SCOPED_TRACE(c.item);
    // Clears what the previous round left behind, so the checks below prove that this round's
    // command set the flag and enabled OK.
    dlg().PropChanged = false;
    dlg().SetButtonsEnabled(false);
    ASSERT_TRUE(g().PickTab("PageProp", 1));
    ASSERT_TRUE(g().ClickRow("LstvProp2", 1));
    // Ctrl adds row 3 to row 1 and leaves row 2 out. Row 2 must stay ticked even in the hide
    // round, which shows that the command skips unselected rows between selected ones.
    ASSERT_TRUE(g().ClickRow("LstvProp2", 3, {.ctrl = true}));
    ASSERT_TRUE(ItemMenuOn("LstvProp2", 3));
    ASSERT_TRUE(g().ChooseMenuItem(c.item));
    for (int row : {1, 3}) EXPECT_EQ(dlg().LstvProp[1]->Item(row).Checked(), c.ticked) << row;
    EXPECT_TRUE(dlg().LstvProp[1]->Item(2).Checked());
    EXPECT_TRUE(dlg().PropChanged);
    EXPECT_TRUE(OkEnabled());
  }
}

TEST_F(ListsTest, ShowCommandWithNothingSelectedDoesNothing) {
  ASSERT_TRUE(g().PickTab("PageProp", 2));
  ASSERT_EQ(dlg().ActiveList, dlg().LstvProp[2]);
  // The handlers are called directly because ItemMenuOn has to click a row, while this test needs
  // a list where none was clicked.
  dlg().PmnuItemVisClick();
  dlg().PmnuItemUnvisClick();
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_FALSE(OkEnabled());
}

TEST_F(ListsTest, ItemMenuShowsTheAlignmentItemsOnTheDirectoryTabOnly) {
  ASSERT_TRUE(ItemMenuOn("LstvProp1", 0));
  EXPECT_EQ(form().Popups().back().menu, "PmnuItem");
  EXPECT_EQ(form().Popups().back().visibleItems, (std::vector<std::string>{"PmnuItemVis", "PmnuItemUnvis"}));
  EXPECT_EQ(form().Popups().back().screen, form().headlessSystem().CursorPos());

  g().CloseMenu();
  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  ASSERT_TRUE(ItemMenuOn("LstvDir1", 0));
  // The same menu now shows six entries, so index 5 below is PmnuRightJust, the last name in this
  // list.
  EXPECT_EQ(form().Popups().back().visibleItems,
            (std::vector<std::string>{"PmnuItemVis", "PmnuItemUnvis", "PmnuSprt1", "PmnuLeftJust", "PmnuCenter",
                                      "PmnuRightJust"}));
  EXPECT_EQ(form().Menu("PmnuItem").Item(0).Caption(), J("項目を表示する(&V)"));
  EXPECT_EQ(form().Menu("PmnuItem").Item(5).Caption(), J("右揃え(&R)"));
}

// A right click on an inactive tab activates it; beside the tabs the active
// one stays. Either way only the rename item shows.
TEST_F(ListsTest, PageMenuActivatesTheTabUnderThePointer) {
  dialog::Point tab = g().TabPoint("PageProp", 2);
  ASSERT_TRUE(g().RightClick("PageProp", tab.x, tab.y));
  EXPECT_EQ(dlg().PageProp->ActivePageIndex(), 2);
  EXPECT_EQ(dlg().ActiveList, dlg().LstvProp[2]);
  // Popups() keeps closed menus too, so the count goes from 1 here to 2 after the context key.
  ASSERT_EQ(form().Popups().size(), 1u);
  EXPECT_EQ(form().Popups().back().menu, "PmnuPage");
  EXPECT_EQ(form().Popups().back().visibleItems, std::vector<std::string>{"PmnuPageRename"});

  g().CloseMenu();
  ASSERT_TRUE(g().ContextKey("PageProp"));
  EXPECT_EQ(dlg().PageProp->ActivePageIndex(), 2);
  ASSERT_EQ(form().Popups().size(), 2u);
  EXPECT_EQ(form().Popups().back().visibleItems, std::vector<std::string>{"PmnuPageRename"});
  EXPECT_FALSE(dlg().PropChanged);
}

struct KeyCase {
  const char* name;
  int key;
  dialog::ShiftState shift;
  // When false, the selection must stay at the single row clicked beforehand.
  bool selectsAll;
};

TEST_F(ListsTest, CtrlASelectsEveryRowOfTheFocusedList) {
  const KeyCase cases[] = {
      {"Ctrl+A", A, {.ctrl = true}, true},
      {"Ctrl+Shift+A", A, {.shift = true, .ctrl = true}, true},
      {"A alone", A, {}, false},
      {"Ctrl+V", 'V', {.ctrl = true}, false},
      {"Ctrl+U", 'U', {.ctrl = true}, false},
  };
  for (const KeyCase& c : cases) {
    for (const char* list : {"LstvProp1", "LstvPropUnusedItem"}) {
      SCOPED_TRACE(std::string(c.name) + " on " + list);
      ListView& l = form().Get<ListView>(list);
      // Brings the selection back to one row, since an earlier case may have left the whole list
      // selected. The expected count of 1 depends on this.
      ASSERT_TRUE(g().ClickRow(list, 0));
      const bool ticked = l.Item(0).Checked();
      ASSERT_TRUE(g().PressKeyOn(list, c.key, c.shift));
      EXPECT_EQ(l.SelCount(), c.selectsAll ? l.Count() : 1);
      EXPECT_EQ(l.Item(0).Checked(), ticked);
      EXPECT_EQ(form().OpenMenu(), nullptr);
      EXPECT_FALSE(dlg().PropChanged);
    }
  }
}

// A directory list reached by a tab change: the alignment buttons follow
// whether the new list has a selection.
TEST_F(ListsTest, DirectoryTabEnablesAlignmentButtonsByTheSelection) {
  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  EXPECT_EQ(dlg().ActiveList, dlg().LstvDir[0]);
  for (SpeedButton* b : dlg().SbtnDir) EXPECT_FALSE(b->Enabled());
  ASSERT_TRUE(g().ClickRow("LstvDir1", 0));
  for (SpeedButton* b : dlg().SbtnDir) EXPECT_TRUE(b->Enabled());
  // The third directory list has no selected row, so the buttons go off again although a row was
  // just picked in the first.
  ASSERT_TRUE(g().PickTab("PageDir", 2));
  EXPECT_EQ(dlg().ActiveList, dlg().LstvDir[2]);
  for (SpeedButton* b : dlg().SbtnDir) EXPECT_FALSE(b->Enabled());
  EXPECT_FALSE(dlg().DirChanged);
}

}  // namespace
}  // namespace velko::dialog::testing
