// The dialog from the keyboard alone: the focus order, the page keys, the
// reordering keys against the drags they stand for (the same files byte for
// byte), the menus opened at the focus, and a list taking the focus.
#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace velko::dialog::testing {
namespace {

using headless::HeadlessListView;
using testing::PrintTo;  // rows print as their names

constexpr ShiftState kAlt{.alt = true};
constexpr ShiftState kCtrl{.ctrl = true};
constexpr ShiftState kShift{.shift = true};
// Designators have to follow the order of the members, so shift comes before ctrl.
constexpr ShiftState kCtrlShift{.shift = true, .ctrl = true};
constexpr ShiftState kLeftHeld{.left = true};

// The comparisons with a drag run the keys first and save, then put the default files back, open a
// new dialog, drag and save again. Both runs have to start from the same state, or the bytes would
// differ for another reason.
class KeyboardTest : public DialogTest {
 public:
  std::string FocusName() {
    // With no focus at all the name is "(none)", so a lost focus fails as a readable difference
    // and not as a null access.
    Widget* w = window().FocusedControl();
    return w ? w->Name() : "(none)";
  }
  // The controls Tab (or Shift+Tab) visits, starting from the focus.
  std::vector<std::string> Walk(int presses, bool backwards) {
    // A name is taken after each press, so the control the walk starts from is missing at the
    // front and comes last when the walk goes full circle.
    std::vector<std::string> out;
    for (int i = 0; i < presses; ++i) {
      g().PressKey(key::Tab, backwards ? kShift : ShiftState{});
      out.push_back(FocusName());
    }
    return out;
  }
  // The three files after OK, in order.
  std::vector<std::string> SavedFiles() {
    // OK closes the dialog, so whatever a test wants to know about lists or flags has to be read
    // before this call. The checks are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(g().Click("BbtnOk"));
    EXPECT_TRUE(window().Closed());
    return {ReadFile(kProp), ReadFile(kUnused), ReadFile(kDir)};
  }
  void DragRow(const std::string& list, int from, int onto) {
    // Both points are taken before the press, while the rows still stand where the indices say. A
    // failed ASSERT leaves this helper but not the test that called it.
    Point p = g().RowPoint(list, from), q = g().RowPoint(list, onto);
    ASSERT_TRUE(g().MouseDown(list, MouseButton::Left, {}, p.x, p.y));
    g().MouseMove(list, kLeftHeld, q.x, q.y);
    g().MouseUp(list, MouseButton::Left, {}, q.x, q.y);
  }
  void DragTab(int from, int onto) {
    // Unlike a row drag this one sends no mouse move: a press, a wait and a release over the other
    // tab make the gesture.
    const Point p = g().TabPoint("PageProp", from), q = g().TabPoint("PageProp", onto);
    ASSERT_TRUE(g().MouseDown("PageProp", MouseButton::Left, {}, p.x, p.y));
    g().Wait(250);
    g().MouseUp("PageProp", MouseButton::Left, {}, q.x, q.y);
  }
};

// ---- Tab and Shift+Tab

TEST_F(KeyboardTest, TabVisitsTheControlsInReadingOrderAndShiftTabWalksItBack) {
  PutDefaultFiles();
  Open();
  ASSERT_TRUE(g().Focus("PageCustom"));
  // OK is disabled and Update hidden until there is a change.
  const std::vector<std::string> forward = {"BtnPropDef", "LstvPropUnusedItem", "BbtnPropAdd", "BbtnPropDel",
                                            "PageProp",   "LstvProp1",          "BbtnCancel",  "PageCustom"};
  EXPECT_EQ(Walk(8, false), forward);
  // The way back starts at PageCustom, so the reversed list skips that entry and gets it again at
  // the end: BbtnCancel first, BtnPropDef seventh, PageCustom eighth.
  std::vector<std::string> backward(forward.rbegin() + 1, forward.rend());
  backward.push_back("PageCustom");
  EXPECT_EQ(Walk(8, true), backward);

  // The directory tab: its own controls, the hidden sheet's are no stops.
  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  // The focus is put back on the outer tabs, so that five presses go once round the stops of the
  // directory tab.
  ASSERT_TRUE(g().Focus("PageCustom"));
  EXPECT_EQ(Walk(5, false), (std::vector<std::string>{"BtnDirDef", "PageDir", "LstvDir1", "BbtnCancel", "PageCustom"}));
}

TEST_F(KeyboardTest, TheActivePageListIsTheStopAfterItsTabs) {
  PutDefaultFiles();
  Open();
  ASSERT_TRUE(g().PickTab("PageProp", 2));
  ASSERT_TRUE(g().Focus("PageProp"));
  // Page index 2 holds LstvProp3, as the list names count from 1. The walk back below starts from
  // that list, where this one ended.
  EXPECT_EQ(Walk(1, false), std::vector<std::string>{"LstvProp3"});
  EXPECT_EQ(Walk(1, true), std::vector<std::string>{"PageProp"});
}

// ---- The page keys

struct PageKeyCase {
  const char* name;
  const char* focus;  // where the focus is when the key comes
  int key;
  ShiftState shift;
  // This is the page control expected to react, which need not be the one named in focus.
  const char* pages;  // the page control that switches
  int startPage, expectedPage;
};

class PageKeys : public KeyboardTest, public ::testing::WithParamInterface<PageKeyCase> {};

TEST_P(PageKeys, SwitchThePagesOfThePageControlHoldingTheFocus) {
  const PageKeyCase& c = GetParam();
  PutDefaultFiles();
  Open();
  auto& pages = form().Get<PageControl>(c.pages);
  pages.SetActivePageIndex(c.startPage);
  dlg().PagePropChange();
  // The page is set before the focus, because a list such as LstvProp2 can be reached only while
  // its own page is shown.
  ASSERT_TRUE(g().Focus(c.focus));
  g().PressKey(c.key, c.shift);
  EXPECT_EQ(pages.ActivePageIndex(), c.expectedPage);
  if (std::string(c.pages) == "PageProp") {
    // ActiveList has to follow the page, or the next button press would work on the list of a page
    // no longer shown.
    EXPECT_EQ(dlg().ActiveList, dlg().LstvProp[c.expectedPage]);
  }
  // Looking at another page is not an edit, so OK stays disabled.
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_FALSE(OkEnabled());
}

// With eight pages the keys wrap round: back from 0 gives 7, on from 7 gives 0. The innermost page
// control around the focus reacts, so a page list switches PageProp, while the unused list and the
// button beside it switch PageCustom.
INSTANTIATE_TEST_SUITE_P(Keys, PageKeys,
                         ::testing::ValuesIn(std::vector<PageKeyCase>{
                             {"ctrl tab on the tabs", "PageProp", key::Tab, kCtrl, "PageProp", 0, 1},
                             {"ctrl shift tab round the start", "PageProp", key::Tab, kCtrlShift, "PageProp", 0, 7},
                             {"ctrl tab round the end", "PageProp", key::Tab, kCtrl, "PageProp", 7, 0},
                             {"ctrl page down in a page list", "LstvProp1", key::PageDown, kCtrl, "PageProp", 0, 1},
                             {"ctrl page up in a page list", "LstvProp2", key::PageUp, kCtrl, "PageProp", 1, 0},
                             {"ctrl tab beside the pages", "BtnPropDef", key::Tab, kCtrl, "PageCustom", 0, 1},
                             {"ctrl page down in the unused list", "LstvPropUnusedItem", key::PageDown, kCtrl,
                              "PageCustom", 0, 1},
                         }),
                         NameOfRow());

TEST_F(KeyboardTest, ArrowsOnAFocusedTabStripPickTheTabBeside) {
  PutDefaultFiles();
  Open();
  ASSERT_TRUE(g().Focus("PageProp"));
  g().PressKey(key::Right);
  EXPECT_EQ(dlg().PageProp->ActivePageIndex(), 1);
  EXPECT_EQ(dlg().ActiveList, dlg().LstvProp[1]);
  g().PressKey(key::Left);
  // The first Left goes from 1 to 0 and the second stays there: the arrows do not wrap as Ctrl+Tab
  // does.
  g().PressKey(key::Left);
  EXPECT_EQ(dlg().PageProp->ActivePageIndex(), 0);
  EXPECT_FALSE(OkEnabled());
}

// ---- Reordering: the keys give the files the drag gives

struct RowMoveCase {
  const char* name;
  int customTab;  // 0 properties, 1 directories
  const char* list;
  int row;
  int key;  // key::Up or key::Down with Alt
};

class RowMoveKeys : public KeyboardTest, public ::testing::WithParamInterface<RowMoveCase> {
 public:
  // Runs once for the keys and once for the drag. It puts the default files back each time, since
  // the first run has saved over them, and the click gives the list both the focus and the single
  // selected row that the keys need.
  void Prepare(const RowMoveCase& c) {
    PutDefaultFiles();
    Open();
    ASSERT_TRUE(g().PickTab("PageCustom", c.customTab));
    ASSERT_TRUE(g().ClickRow(c.list, c.row));
  }
};

TEST_P(RowMoveKeys, AltArrowMovesTheSelectedRowAsTheDragOntoItsNeighbour) {
  const RowMoveCase& c = GetParam();
  // Up from row 2 goes onto 1, down from row 1 onto 2. The rows of the table are chosen so that
  // this neighbour exists.
  const int onto = c.row + (c.key == key::Up ? -1 : 1);
  Prepare(c);
  // A pointer and not a reference, because the second dialog has a new list and the variable is
  // set again after the drag.
  auto* list = &form().Get<ListView>(c.list);
  const std::vector<std::string> before = Captions(*list);
  ASSERT_FALSE(OkEnabled());
  g().PressKey(c.key, kAlt);
  const std::vector<std::string> byKeys = Captions(*list);
  EXPECT_NE(byKeys, before);
  EXPECT_EQ(list->SelCount(), 1);
  // Selection and focus mark travel with the row, so pressing the key again would move the same
  // row on.
  EXPECT_TRUE(list->Item(onto).Selected());
  EXPECT_EQ(list->FocusedItem(), &list->Item(onto));
  // The flags are kept for the comparison with the drag, because the dialog they belong to is gone
  // by then.
  const bool propChanged = dlg().PropChanged, dirChanged = dlg().DirChanged;
  EXPECT_EQ(propChanged, c.customTab == 0);
  EXPECT_EQ(dirChanged, c.customTab == 1);
  EXPECT_TRUE(OkEnabled());
  const std::vector<std::string> filesByKeys = SavedFiles();

  // Open would drop the old dialog too, but only after Prepare has rewritten the files. Dropping
  // it here keeps it from being alive while they change.
  dialog_.reset();
  Prepare(c);
  DragRow(c.list, c.row, onto);
  list = &form().Get<ListView>(c.list);
  EXPECT_EQ(Captions(*list), byKeys);
  EXPECT_TRUE(list->Item(onto).Selected());
  EXPECT_EQ(dlg().PropChanged, propChanged);
  EXPECT_EQ(dlg().DirChanged, dirChanged);
  EXPECT_EQ(SavedFiles(), filesByKeys);
}

INSTANTIATE_TEST_SUITE_P(Rows, RowMoveKeys,
                         ::testing::ValuesIn(std::vector<RowMoveCase>{
                             {"property row down", 0, "LstvProp1", 1, key::Down},
                             {"property row up", 0, "LstvProp1", 2, key::Up},
                             {"first row down", 0, "LstvProp1", 0, key::Down},
                             {"directory row down", 1, "LstvDir1", 0, key::Down},
                             {"directory row up", 1, "LstvDir1", 2, key::Up},
                         }),
                         NameOfRow());

struct NoRowMoveCase {
  const char* name;
  const char* list;
  std::vector<int> clicks;  // the first a plain click, the rest ctrl clicks
  int key;
  ShiftState shift;
};

class NoRowMove : public KeyboardTest, public ::testing::WithParamInterface<NoRowMoveCase> {};

TEST_P(NoRowMove, WithoutTheDragsPreconditionNothingMoves) {
  const NoRowMoveCase& c = GetParam();
  PutDefaultFiles();
  Open();
  auto& list = form().Get<HeadlessListView>(c.list);
  // The clicks are made from single presses and releases so that the later ones can carry Ctrl and
  // add to the selection.
  for (std::size_t i = 0; i < c.clicks.size(); ++i) {
    const Point p = g().RowPoint(c.list, c.clicks[i]);
    ASSERT_TRUE(g().MouseDown(c.list, MouseButton::Left, i ? kCtrl : ShiftState{}, p.x, p.y));
    g().MouseUp(c.list, MouseButton::Left, i ? kCtrl : ShiftState{}, p.x, p.y);
  }
  const std::vector<std::string> before = Captions(list);
  // The mark is compared as well, because the captions would not show an arrow key that left the
  // rows alone and moved just the mark.
  const ListItem* mark = list.FocusedItem();
  g().PressKey(c.key, c.shift);
  EXPECT_EQ(Captions(list), before);
  EXPECT_EQ(list.FocusedItem(), mark) << "the reordering keys move no mark";
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_FALSE(OkEnabled());
}

// Each row lacks one condition: a neighbour above, a single selected row, a list that can be
// reordered, or Alt without Ctrl.
INSTANTIATE_TEST_SUITE_P(Keys, NoRowMove,
                         ::testing::ValuesIn(std::vector<NoRowMoveCase>{
                             {"first row up", "LstvProp1", {0}, key::Up, kAlt},
                             {"two rows selected", "LstvProp1", {1, 2}, key::Down, kAlt},
                             {"the unused list", "LstvPropUnusedItem", {0}, key::Down, kAlt},
                             {"ctrl alt down", "LstvProp1", {1}, key::Down, {.ctrl = true, .alt = true}},
                         }),
                         NameOfRow());

struct PageMoveCase {
  const char* name;
  const char* focus;
  int from;
  int key;  // with Ctrl+Shift
};

class PageMoveKeys : public KeyboardTest, public ::testing::WithParamInterface<PageMoveCase> {
 public:
  // A tag stays with its sheet, so the tags in tab order show how the pages were moved: page 0
  // moved right gives 1, 0, 2 and so on.
  std::vector<int> Tags() {
    std::vector<int> out;
    for (int i = 0; i < dlg().PageProp->PageCount(); ++i) out.push_back(dlg().PageProp->Page(i).Tag());
    return out;
  }
};

TEST_P(PageMoveKeys, CtrlShiftPageKeysMoveTheActivePageAsTheTabDrag) {
  const PageMoveCase& c = GetParam();
  const int onto = c.from + (c.key == key::PageUp ? -1 : 1);
  PutDefaultFiles();
  Open();
  ASSERT_TRUE(g().PickTab("PageProp", c.from));
  // The tab is picked first, since the list that takes the focus in the last case is on that page.
  ASSERT_TRUE(g().Focus(c.focus));
  g().PressKey(c.key, kCtrlShift);
  const std::vector<int> tags = Tags();
  // The moved page stays the active one. TabsProp and LstvProp keep their order when tabs move, so
  // they are still indexed by from while the tab position is already onto.
  EXPECT_EQ(dlg().PageProp->ActivePage(), dlg().TabsProp[c.from]);
  EXPECT_EQ(dlg().PageProp->ActivePageIndex(), onto);
  EXPECT_EQ(dlg().ActiveList, dlg().LstvProp[c.from]);
  EXPECT_TRUE(dlg().PropChanged);
  EXPECT_FALSE(dlg().DirChanged);
  EXPECT_TRUE(OkEnabled());
  const std::vector<std::string> byKeys = SavedFiles();

  // The old dialog goes before the default files are put back, so that it is not open over files
  // that change.
  dialog_.reset();
  PutDefaultFiles();
  Open();
  DragTab(c.from, onto);
  EXPECT_EQ(Tags(), tags);
  EXPECT_EQ(SavedFiles(), byKeys);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageMoveKeys,
                         ::testing::ValuesIn(std::vector<PageMoveCase>{
                             {"on the tabs right", "PageProp", 0, key::PageDown},
                             {"on the tabs left", "PageProp", 2, key::PageUp},
                             {"in the page list", "LstvProp2", 1, key::PageDown},
                         }),
                         NameOfRow());

TEST_F(KeyboardTest, PageMoveKeysAtTheEndsOrElsewhereMoveNothing) {
  PutDefaultFiles();
  Open();
  ASSERT_TRUE(g().Focus("PageProp"));
  g().PressKey(key::PageUp, kCtrlShift);  // the first page
  ASSERT_TRUE(g().PickTab("PageProp", 7));
  g().PressKey(key::PageDown, kCtrlShift);  // the last page
  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  ASSERT_TRUE(g().ClickRow("LstvDir1", 1));
  g().PressKey(key::PageDown, kCtrlShift);  // the directory pages are not reordered
  ASSERT_TRUE(g().ClickRow("LstvDir1", 1));
  // Index 7 is the tab picked above. The keys at the two ends neither move the page nor wrap it
  // round to the other end.
  EXPECT_EQ(dlg().PageProp->ActivePageIndex(), 7);
  EXPECT_EQ(dlg().PageDir->ActivePageIndex(), 0);
  // In the default order each page's tag equals its position, so this loop shows that no sheet has
  // moved.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dlg().PageProp->Page(i).Tag(), i);
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_FALSE(dlg().DirChanged);
  EXPECT_FALSE(OkEnabled());
}

// ---- Menus from the keyboard

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheFocusedRowOrTheActiveTab) {
  PutDefaultFiles();
  Open();
  auto& list = form().Get<HeadlessListView>("LstvProp1");
  ASSERT_TRUE(g().ClickRow("LstvProp1", 2));
  // With the pointer far off, a menu opened at the pointer instead of the row would miss the
  // expected point.
  form().headlessSystem().SetCursorPos({5000, 5000});  // the pointer far away
  for (auto [k, shift] : {std::pair{key::F10, kShift}, std::pair{key::Apps, ShiftState{}}}) {
    // Closes the menu of the previous turn, so that the second key is not pressed into an open
    // menu.
    g().CloseMenu();
    ASSERT_TRUE(g().PressKey(k, shift));
    ASSERT_FALSE(form().Popups().empty());
    EXPECT_EQ(form().Popups().back().menu, "PmnuItem");
    const Rect row = list.RowRect(2);
    // The menu's corner is on the row's lower edge, one row height in from the left, given in
    // screen coordinates.
    EXPECT_EQ(form().Popups().back().screen, list.ClientToScreen({row.left + row.Height(), row.bottom})) << k;
  }
  g().CloseMenu();
  ASSERT_TRUE(g().PickTab("PageProp", 3));
  // The pointer is sent away again before the key, so that its place cannot pass for the corner of
  // the tab.
  form().headlessSystem().SetCursorPos({5000, 5000});
  ASSERT_TRUE(g().PressKey(key::F10, kShift));
  EXPECT_EQ(form().Popups().back().menu, "PmnuPage");
  const Rect tab = dlg().PageProp->TabRect(3);
  EXPECT_EQ(form().Popups().back().screen, dlg().PageProp->ClientToScreen({tab.left, tab.bottom}));
  EXPECT_EQ(dlg().PageProp->ActivePageIndex(), 3);

  // The pointer's menu opens where the pointer is, as before.
  g().CloseMenu();
  // LstvProp4 is the list of page index 3, the page picked above, so its rows can be clicked.
  const Point row = g().RowPoint("LstvProp4", 1);
  ASSERT_TRUE(g().RightClick("LstvProp4", row.x, row.y));
  EXPECT_EQ(form().Popups().back().screen, form().headlessSystem().CursorPos());
}

// ---- A list taking the focus

TEST_F(KeyboardTest, AListTabbedIntoWithNoCurrentRowMarksItsFirstRowAndSpaceTicksIt) {
  PutDefaultFiles();
  Open();
  auto& list = form().Get<HeadlessListView>("LstvProp1");
  // The test depends on a list that opens without a current row, as a mark already set would hide
  // what taking the focus does.
  ASSERT_EQ(list.FocusedItem(), nullptr);
  ASSERT_TRUE(g().Focus("PageProp"));
  g().PressKey(key::Tab);
  ASSERT_EQ(FocusName(), "LstvProp1");
  EXPECT_EQ(list.FocusedItem(), &list.Item(0));
  // The row is marked but not selected, so Tab alone gives the buttons no row to act on.
  EXPECT_EQ(list.SelCount(), 0);
  EXPECT_FALSE(OkEnabled()) << "a mark is no change";
  EXPECT_FALSE(dlg().PropChanged);
  // The tick is read first because its starting value comes from the files, and Space is expected
  // to turn it round.
  const bool ticked = list.Item(0).Checked();
  g().PressKey(key::Space);
  EXPECT_EQ(list.Item(0).Checked(), !ticked);
  EXPECT_TRUE(OkEnabled());
}

TEST_F(KeyboardTest, APressOnAnUnfocusedListMarksThePressedRowOnlyAndTheDragStillMovesIt) {
  PutDefaultFiles();
  Open();
  auto& list = form().Get<HeadlessListView>("LstvProp1");
  ASSERT_EQ(list.FocusedItem(), nullptr);
  int marks = 0;
  // The dialog's own handler is copied into inner before it is replaced, and still runs after the
  // count. Counting the changes of row 0 catches a mark that is set and at once moved on, which
  // the final state would not show.
  list.OnChanging = [&, inner = list.OnChanging](ListView& l, ListItem& item) {
    if (item.Index() == 0) ++marks;
    inner(l, item);
  };
  ASSERT_TRUE(g().ClickRow("LstvProp1", 3));
  EXPECT_EQ(list.FocusedItem(), &list.Item(3));
  EXPECT_EQ(marks, 0) << "the first row was never marked";
  const std::string third = list.Item(3).Caption();
  // Dragged down from 3 onto 5, the row ends at index 5, since the rows between move up by one.
  DragRow("LstvProp1", 3, 5);
  EXPECT_EQ(list.Item(5).Caption(), third);
}

TEST_F(KeyboardTest, RowsMovedIntoAListAreScrolledIntoView) {
  PutDefaultFiles();
  Open();
  auto& unused = form().Get<HeadlessListView>("LstvPropUnusedItem");
  auto& page = form().Get<HeadlessListView>("LstvProp1");
  // Enough unused rows that the new ones land below the visible area.
  while (unused.Count() < unused.VisibleRows() + 5) unused.Add().SetCaption("u" + std::to_string(unused.Count()));
  // Filling the list has not scrolled it, so any scrolling seen below comes from the move itself.
  ASSERT_EQ(unused.TopRow(), 0);
  ASSERT_TRUE(g().ClickRow("LstvProp1", 0));
  ASSERT_TRUE(g().Click("BbtnPropDel"));
  const int last = unused.Count() - 1;
  EXPECT_TRUE(unused.Item(last).Selected());
  // The visible rows run from TopRow up to, but not including, TopRow + VisibleRows.
  EXPECT_GE(last, unused.TopRow());
  EXPECT_LT(last, unused.TopRow() + unused.VisibleRows());

  // And back: the page list scrolls to them as well.
  while (page.Count() < page.VisibleRows() + 5) page.Add().SetCaption("p" + std::to_string(page.Count()));
  ASSERT_EQ(page.TopRow(), 0);
  // No row is clicked first: the row just moved is still selected in the unused list, and that is
  // the one Add takes back.
  ASSERT_TRUE(g().Click("BbtnPropAdd"));
  const int added = page.Count() - 1;
  EXPECT_TRUE(page.Item(added).Selected());
  EXPECT_GE(added, page.TopRow());
  EXPECT_LT(added, page.TopRow() + page.VisibleRows());
}

}  // namespace
}  // namespace velko::dialog::testing
