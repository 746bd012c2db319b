// The list's own keys, one function of the shared rows that every toolkit
// calls: where the focus mark goes, what becomes selected, what is ticked.
#include <string>
#include <vector>

#include "headless/test_form.h"

namespace velko::headless {
namespace {

using dialog::ShiftState;

// Exercises the list's key handling mostly below the form: Navigate is called on the shared rows
// with a key, its modifiers and a page size, and the rows are read back afterwards. Each table
// entry starts from a plain click or from no mark at all, plays its keys in order and checks
// selection, mark, ticks and the result of the last key. The last two tests send keys through the
// form instead, to check the notifications and the scrolling that follow from the same rules.
struct Press {
  int key;
  bool shift = false, ctrl = false;
};

// The entries are filled by position, so a new field belongs at the end with a default, as with
// ticked and used. At least one press is needed, because the test reads the last one.
struct KeyCase {
  const char* name;
  int start;  // a plain click on this row first; -1: no mark, nothing selected
  std::vector<Press> presses;
  std::vector<int> selected;
  int mark;                     // -1: none
  std::vector<int> ticked = {};  // rows ticked afterwards (none are before)
  bool used = true;             // the last key is the list's
};

constexpr int kRows = 10;
// Small against ten rows, so a page can land between the ends (2 to 5) as well as run into one (8
// to 9).
constexpr int kPage = 3;

class ListKeys : public FormTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeys, MoveMarkAndSelectionAsTheListControlDoes) {
  const KeyCase& c = GetParam();
  HeadlessListView& list = Filled("LstvProp1", kRows);
  // The click selects and marks the row and also sets the anchor for the shift keys.
  if (c.start >= 0) list.rows().Click(&list.Row(c.start), false, false);
  toolkit::KeyResult last;
  // Each call overwrites the result, so used and moved are checked for the last key only.
  for (const Press& p : c.presses) last = list.rows().Navigate(p.key, p.shift, p.ctrl, kPage);

  std::vector<int> selected, ticked;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Row(i).Selected()) selected.push_back(i);
    if (list.Row(i).Checked()) ticked.push_back(i);
  }
  EXPECT_EQ(selected, c.selected);
  EXPECT_EQ(ticked, c.ticked);
  dialog::ListItem* mark = list.FocusedItem();
  EXPECT_EQ(mark ? mark->Index() : -1, c.mark);
  EXPECT_EQ(last.used, c.used);
  // A key that moved the mark names the row to scroll to; Space and foreign keys name none.
  const int k = c.presses.back().key;
  // A row is named even when the mark could not go further: Up on row 0 returns row 0.
  const bool moves = c.used && k != key::Space;
  EXPECT_EQ(last.moved, moves ? &list.Row(c.mark) : nullptr);
}

// Shift keeps the anchor and selects from it to the mark: from 5, Down gives 5 and 6, Up gives 5
// alone, and the next Up gives 4 and 5. Ctrl moves the mark and leaves the selection, so Down
// after ctrl+Down from 2 goes from 3 to 4. Without a mark PageDown counts from -1, and -1 + 3 is
// row 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, ListKeys,
    ::testing::Values(
        KeyCase{"DownSelectsTheNextRowAlone", 2, {{key::Down}}, {3}, 3},
        KeyCase{"UpSelectsThePreviousRowAlone", 2, {{key::Up}}, {1}, 1},
        KeyCase{"UpOnTheFirstRowStays", 0, {{key::Up}}, {0}, 0},
        KeyCase{"DownOnTheLastRowStays", 9, {{key::Down}}, {9}, 9},
        KeyCase{"DownWithoutAMarkTakesTheFirstRow", -1, {{key::Down}}, {0}, 0},
        KeyCase{"UpWithoutAMarkTakesTheFirstRow", -1, {{key::Up}}, {0}, 0},
        KeyCase{"HomeTakesTheFirstRow", 5, {{key::Home}}, {0}, 0},
        KeyCase{"EndTakesTheLastRow", 5, {{key::End}}, {9}, 9},
        KeyCase{"PageDownMovesAPage", 2, {{key::PageDown}}, {5}, 5},
        KeyCase{"PageDownStopsAtTheLastRow", 8, {{key::PageDown}}, {9}, 9},
        KeyCase{"PageUpMovesAPage", 7, {{key::PageUp}}, {4}, 4},
        KeyCase{"PageUpStopsAtTheFirstRow", 2, {{key::PageUp}}, {0}, 0},
        KeyCase{"PageUpWithoutAMarkTakesTheFirstRow", -1, {{key::PageUp}}, {0}, 0},
        KeyCase{"PageDownWithoutAMarkCountsFromAboveTheFirstRow", -1, {{key::PageDown}}, {2}, 2},
        KeyCase{"ShiftDownExtendsFromTheAnchor", 2, {{key::Down, true}}, {2, 3}, 3},
        KeyCase{"ShiftUpTwiceKeepsTheAnchor", 5, {{key::Up, true}, {key::Up, true}}, {3, 4, 5}, 3},
        KeyCase{"ShiftBackOverTheAnchorFlipsTheRange", 5, {{key::Down, true}, {key::Up, true}, {key::Up, true}},
                {4, 5}, 4},
        KeyCase{"ShiftEndSelectsToTheLastRow", 7, {{key::End, true}}, {7, 8, 9}, 9},
        KeyCase{"ShiftHomeSelectsToTheFirstRow", 2, {{key::Home, true}}, {0, 1, 2}, 0},
        KeyCase{"ShiftPageDownSelectsAPage", 1, {{key::PageDown, true}}, {1, 2, 3, 4}, 4},
        KeyCase{"CtrlDownMovesOnlyTheMark", 2, {{key::Down, false, true}}, {2}, 3},
        KeyCase{"CtrlEndMovesOnlyTheMark", 2, {{key::End, false, true}}, {2}, 9},
        KeyCase{"CtrlShiftDownSelectsTheRange", 2, {{key::Down, true, true}}, {2, 3}, 3},
        KeyCase{"PlainDownAfterCtrlMovesSelectsAlone", 2, {{key::Down, false, true}, {key::Down}}, {4}, 4},
        KeyCase{"SpaceTicksTheMarkedRow", 2, {{key::Space}}, {2}, 2, {2}},
        KeyCase{"CtrlSpaceTogglesTheMarkedRowsSelection", 2, {{key::Space, false, true}}, {}, 2},
        KeyCase{"CtrlSpaceSelectsARowTheMarkWasMovedTo", 2, {{key::Down, false, true}, {key::Space, false, true}},
                {2, 3}, 3},
        KeyCase{"SpaceWithoutAMarkDoesNothing", -1, {{key::Space}}, {}, -1},
        KeyCase{"OtherKeysAreNotTheLists", 2, {{key::A}}, {2}, 2, {}, false},
        KeyCase{"LeftIsNotTheLists", 2, {{key::Left}}, {2}, 2, {}, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(FormTest, KeyOnAnEmptyListIsTheListsAndMovesNothing) {
  // Not filled, so there is no row to mark. The keys still count as used, so an empty list does
  // not pass them on.
  HeadlessListView& list = List("LstvProp1");
  Record(list);
  for (int k : {key::Down, key::Up, key::Home, key::End, key::PageDown, key::Space}) {
    toolkit::KeyResult r = list.rows().Navigate(k, false, false, kPage);
    EXPECT_TRUE(r.used) << k;
    EXPECT_EQ(r.moved, nullptr) << k;
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(FormTest, DownRaisesWhatAClickOnTheNextRowRaises) {
  HeadlessListView& list = Filled("LstvProp1", 4);
  // Gives the list the focus, which PressKey needs to reach it, and leaves row 1 selected and
  // marked before recording starts.
  ASSERT_TRUE(g.ClickRow("LstvProp1", 1));
  Record(list);
  ASSERT_TRUE(g.PressKey(key::Down));
  EXPECT_EQ(events, (Events{"changing r1 tick=0 sel=1", "state r1", "select r1=0",  // loses selection
                            "changing r1 tick=0 sel=0", "state r1",                 // loses the focus mark
                            "changing r2 tick=0 sel=0", "state r2", "select r2=1"}));
}

TEST_F(FormTest, PageKeysMoveByTheRowsShownAndScrollTheMarkIntoView) {
  // A page is one row less than the rows shown, so the last row of one page stays in view as the
  // first of the next.
  HeadlessListView& list = Filled("LstvProp1", 30);  // 21 whole rows shown: a page is 20
  ASSERT_EQ(list.VisibleRows(), 21);
  ASSERT_TRUE(g.ClickRow("LstvProp1", 0));
  ASSERT_TRUE(g.PressKey(key::PageDown));
  EXPECT_EQ(list.FocusedItem(), &list.Row(20));
  EXPECT_EQ(list.TopRow(), 0);  // row 20 is the last one shown
  ASSERT_TRUE(g.PressKey(key::PageDown, ShiftState{.shift = true}));
  // 20 + 20 would be row 40, so the mark stops at the last row.
  EXPECT_EQ(list.FocusedItem(), &list.Row(29));
  EXPECT_EQ(list.SelCount(), 10);  // 20 to 29, from the anchor the page key left
  // Scrolls just far enough for row 29 to be the last whole row shown, which makes row 9 the top.
  EXPECT_EQ(list.TopRow(), 29 - 21 + 1);
  // Ctrl moves the mark alone: the ten rows stay selected, and the view follows the mark to the
  // top, away from them.
  ASSERT_TRUE(g.PressKey(key::Home, ShiftState{.ctrl = true}));
  EXPECT_EQ(list.FocusedItem(), &list.Row(0));
  EXPECT_EQ(list.SelCount(), 10);
  EXPECT_EQ(list.TopRow(), 0);
}

}  // namespace
}  // namespace velko::headless
