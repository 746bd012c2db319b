// Rows, their notifications in order, the hit test and scrolling of lists,
// and the selection a click makes.
#include <algorithm>
#include <cctype>
#include <functional>

#include "headless/test_form.h"

namespace velko::headless {
namespace {

using dialog::ListItem;
using dialog::ShiftState;
using dialog::WidgetError;

// Checks the rows of a list from two sides: through direct calls on the list and its items, and
// through clicks and keys. Tables of cases share one prepared list per fixture and differ only in
// the action and the expected result, so a new rule is usually one more entry. The notification
// cases compare the whole record, while the place, click and selection tests read the rows back
// afterwards. Geometry is tested with fixed pixel values, so a change of header height, row height
// or border shows up there first.
struct OrderCase {
  const char* what;
  std::function<void(HeadlessListView&)> act;
  Events expected;
};

class ListNotifications : public FormTest, public ::testing::WithParamInterface<OrderCase> {};

// Row 2 starts ticked, selected and marked while rows 0 and 1 start plain, so a case can pick a
// row where its call changes something or one where it changes nothing.
TEST_P(ListNotifications, AreRaisedInOrderAndOnlyOnChange) {
  HeadlessListView& list = Filled("LstvProp1", 3);
  list.Row(2).SetChecked(true);
  list.Row(2).SetSelected(true);
  list.SetFocusedItem(&list.Row(2));
  // Recording starts after the three setup calls, which would otherwise put their own
  // notifications before those of the case.
  Record(list);
  GetParam().act(list);
  EXPECT_EQ(events, GetParam().expected) << GetParam().what;
}

// A tick raises a changing and state pair, a selection adds "select" after the pair, and a caption
// raises "text" in place of "state". When the focus mark moves, the row that loses it is told
// before the row that gains it. Setting a value the row already has raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, ListNotifications,
    ::testing::Values(
        // The before-change notification still sees the old tick.
        OrderCase{"tick", [](auto& l) { l.Row(0).SetChecked(true); }, {"changing r0 tick=0 sel=0", "state r0"}},
        OrderCase{"untick", [](auto& l) { l.Row(2).SetChecked(false); }, {"changing r2 tick=1 sel=1", "state r2"}},
        OrderCase{"same tick", [](auto& l) { l.Row(2).SetChecked(true); }, {}},
        OrderCase{"select",
                  [](auto& l) { l.Row(1).SetSelected(true); },
                  {"changing r1 tick=0 sel=0", "state r1", "select r1=1"}},
        OrderCase{"unselect",
                  [](auto& l) { l.Row(2).SetSelected(false); },
                  {"changing r2 tick=1 sel=1", "state r2", "select r2=0"}},
        OrderCase{"same selection", [](auto& l) { l.Row(2).SetSelected(true); }, {}},
        OrderCase{"caption", [](auto& l) { l.Row(0).SetCaption("x"); }, {"changing r0 tick=0 sel=0", "text x"}},
        OrderCase{"same caption", [](auto& l) { l.Row(0).SetCaption("r0"); }, {}},
        OrderCase{"focus mark moves",
                  [](auto& l) { l.SetFocusedItem(&l.Row(0)); },
                  {"changing r2 tick=1 sel=1", "state r2", "changing r0 tick=0 sel=0", "state r0"}},
        OrderCase{"focus mark removed",
                  [](auto& l) { l.SetFocusedItem(nullptr); },
                  {"changing r2 tick=1 sel=1", "state r2"}},
        OrderCase{"rows added, moved, deleted, cleared; texts changed",
                  [](auto& l) {
                    l.Add();
                    l.Insert(0).AddSubItem("a");
                    // After the insert at 0 the row at 1 is the old r0. SetSubItem throws on a
                    // missing text, so this line relies on the filled rows having a first one.
                    l.Row(1).SetSubItem(0, "b");
                    l.Delete(l.Row(2));
                    l.SortByCaption([](const std::string& a, const std::string& b) { return a.compare(b); });
                    // The old r2 is still here, ticked, selected and marked, and clearing it away
                    // raises nothing either.
                    l.Clear();
                  },
                  {}}));

// The action runs on four rows captioned r0 to r3, and the order lists what must remain from top
// to bottom.
struct PlaceCase {
  const char* what;
  std::function<void(HeadlessListView&)> act;
  std::vector<std::string> order;  // the captions, row 0 first
};

class RowPlaces : public FormTest, public ::testing::WithParamInterface<PlaceCase> {};

// Each row knows its place after rows come, go and are sorted, and a
// notification raised on the way sees the place the row has then.
TEST_P(RowPlaces, FollowTheRows) {
  HeadlessListView& list = Filled("LstvProp1", 4);
  std::vector<std::string> seen;
  list.OnChange = [&seen](dialog::ListView& l, dialog::ListItem& row, dialog::ItemChange) {
    // Looks the row up again by the index it reports and compares addresses, so an index that is
    // stale at the moment of the notification is caught even if it is right again afterwards.
    if (&l.Item(row.Index()) != &row) seen.push_back(row.Caption());
  };
  GetParam().act(list);
  EXPECT_EQ(seen, std::vector<std::string>{}) << "rows whose place was wrong in a notification";
  std::vector<std::string> order;
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Row(i).Index(), i) << list.Row(i).Caption();
    order.push_back(list.Row(i).Caption());
  }
  EXPECT_EQ(order, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RowPlaces,
    ::testing::Values(
        PlaceCase{"appended", [](auto& l) { l.Add().SetCaption("n"); }, {"r0", "r1", "r2", "r3", "n"}},
        PlaceCase{"inserted first", [](auto& l) { l.Insert(0).SetCaption("n"); }, {"n", "r0", "r1", "r2", "r3"}},
        PlaceCase{"inserted between", [](auto& l) { l.Insert(2).SetCaption("n"); }, {"r0", "r1", "n", "r2", "r3"}},
        PlaceCase{"first deleted", [](auto& l) { l.Delete(l.Row(0)); }, {"r1", "r2", "r3"}},
        PlaceCase{"one between deleted", [](auto& l) { l.Delete(l.Row(1)); }, {"r0", "r2", "r3"}},
        PlaceCase{"last deleted", [](auto& l) { l.Delete(l.Row(3)); }, {"r0", "r1", "r2"}},
        PlaceCase{"moved up, as a drag moves it",
                  [](auto& l) {
                    // The insert shifts the rows below it: r0, new, r1, r2, r3. Row 3 is therefore
                    // the old r2, whose caption is copied up and which is then deleted, giving r0,
                    // r2, r1, r3.
                    ListItem& copy = l.Insert(1);
                    copy.SetCaption(l.Row(3).Caption());
                    l.Delete(l.Row(3));
                  },
                  {"r0", "r2", "r1", "r3"}},
        PlaceCase{"sorted",
                  [](auto& l) {
                    l.Row(0).SetCaption("z");
                    l.SortByCaption([](const std::string& a, const std::string& b) { return a.compare(b); });
                    // After the sort z is last, so Row(3) is the row that was first. Its caption
                    // notification checks that the sort renewed its index.
                    l.Row(3).SetCaption("y");
                  },
                  {"r1", "r2", "r3", "y"}},
        PlaceCase{"cleared and filled again",
                  [](auto& l) {
                    l.Clear();
                    for (const char* c : {"a", "b"}) l.Add().SetCaption(c);
                  },
                  {"a", "b"}}),
    [](const auto& info) {
      std::string name = info.param.what;
      // GoogleTest takes only letters, digits and underscores in a test name, so spaces and commas
      // are replaced.
      std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

TEST_F(FormTest, SecondColumnTextMissingFails) {
  HeadlessListView& list = List("LstvDir1");
  ListItem& row = list.Add();
  // A new row has no second column text at all, which is not the same as an empty one: reading or
  // writing it throws until AddSubItem has made it.
  EXPECT_THROW(row.SubItem(0), WidgetError);
  EXPECT_THROW(row.SetSubItem(0, "x"), WidgetError);
  row.AddSubItem("left");
  EXPECT_EQ(row.SubItem(0), "left");
  EXPECT_THROW(row.SubItem(1), WidgetError);
  // With one row, index 1 is already past the end. An insert at 3 would leave a gap and throws as
  // well.
  EXPECT_THROW(list.Item(1), WidgetError);
  EXPECT_THROW(list.Insert(3), WidgetError);
}

TEST_F(FormTest, DeletedRowKeepsItsIdAndRefusesUse) {
  HeadlessListView& list = Filled("LstvProp2", 2);
  // The reference must outlive the row's place in the list: after Delete the item still answers Id
  // and reports index -1, while Caption and a second Delete throw.
  ListItem& gone = list.Row(0);
  std::uint64_t id = gone.Id();
  list.Delete(gone);
  EXPECT_EQ(gone.Id(), id);
  EXPECT_EQ(gone.Index(), -1);
  EXPECT_THROW(gone.Caption(), WidgetError);
  EXPECT_NE(list.Add().Id(), id);  // never reused
  EXPECT_THROW(list.Delete(gone), WidgetError);
}

TEST_F(FormTest, SelectionIsVisitedInListOrder) {
  HeadlessListView& list = Filled("LstvProp1", 5);
  // Selected in the order 3, 1, 4, so a walk that followed the order of selecting would not give
  // 1, 3, 4.
  for (int i : {3, 1, 4}) list.Row(i).SetSelected(true);
  std::vector<int> seen;
  // GetNextSelected returns null after the last selected row, which ends the loop.
  for (ListItem* r = list.Selected(); r; r = list.GetNextSelected(*r)) seen.push_back(r->Index());
  EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(list.SelCount(), 3);
}

TEST_F(FormTest, SortIsStable) {
  HeadlessListView& list = List("LstvPropUnusedItem");
  for (const char* c : {"b1", "a1", "b2", "a2", "a3"}) list.Add().SetCaption(c);
  // Compares the first letter only, so b1 and b2 are equal to the sort, and their digits show
  // whether equal rows kept their order.
  list.SortByCaption([](const std::string& a, const std::string& b) { return a[0] - b[0]; });
  std::vector<std::string> order;
  for (int i = 0; i < list.Count(); ++i) order.push_back(list.Row(i).Caption());
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "a3", "b1", "b2"}));
}

TEST_F(FormTest, UnusedListHasNoTicks) {
  HeadlessListView& list = List("LstvPropUnusedItem");
  // Ticking a row in a list without check boxes is accepted without an error and simply has no
  // effect.
  list.Add().SetChecked(true);
  EXPECT_FALSE(list.Row(0).Checked());
}

TEST_F(FormTest, HitTestAndScrollingByWholeRows) {
  HeadlessListView& list = Filled("LstvProp1", 30);  // 222 x 369: client 218 x 365, 21 whole rows
  EXPECT_EQ(list.ClientHeight(), 365);
  // The header takes 17 of the 365 pixels and a row 16: 348 / 16 = 21.75, and the partly shown row
  // does not count.
  EXPECT_EQ(list.VisibleRows(), 21);
  EXPECT_EQ(list.ItemAt(10, 16), nullptr);  // the header
  EXPECT_EQ(list.ItemAt(10, 17), &list.Row(0));
  // Row 3 covers y from 65 to 80, so this is its last pixel.
  EXPECT_EQ(list.ItemAt(10, 17 + 3 * 16 + 15), &list.Row(3));
  EXPECT_EQ(list.ItemAt(-1, 40), nullptr);
  EXPECT_EQ(list.ItemAt(218, 40), nullptr);
  EXPECT_EQ(list.ItemAt(10, 365), nullptr);

  // A distance is rounded up to whole rows, away from zero: 5 scrolls one row, 40 scrolls three (1
  // to 4), and -24 goes back two (9 to 7). The top row stays between 0 and 30 - 21 = 9, where the
  // 1000 stops.
  struct Step {
    int dy, top;
  } steps[] = {{16, 1}, {5, 2}, {-1, 1}, {40, 4}, {1000, 9}, {-24, 7}, {-1000, 0}};
  for (const Step& s : steps) {
    list.ScrollBy(0, s.dy);
    EXPECT_EQ(list.TopRow(), s.top) << "dy " << s.dy;
  }
  list.ScrollBy(0, 32);
  EXPECT_EQ(list.ItemAt(10, 17), &list.Row(2));

  HeadlessListView& few = Filled("LstvProp2", 3);
  EXPECT_EQ(few.ItemAt(10, 17 + 3 * 16), nullptr);  // below the last row
  // All three rows fit, so the top row has nowhere to go.
  few.ScrollBy(0, 16);
  EXPECT_EQ(few.TopRow(), 0);
}

TEST_F(FormTest, PlainClickSelectsTheRowAloneWithOneNotificationPerRow) {
  HeadlessListView& list = Filled("LstvProp1", 4);
  ASSERT_TRUE(g.ClickRow("LstvProp1", 1));
  Record(list);
  ASSERT_TRUE(g.ClickRow("LstvProp1", 3));
  EXPECT_EQ(events, (Events{"changing r1 tick=0 sel=1", "state r1", "select r1=0",  // loses selection
                            "changing r1 tick=0 sel=0", "state r1",                 // loses the focus mark
                            "changing r3 tick=0 sel=0", "state r3", "select r3=1",  // gains both
                            "down left", "up"}));
  EXPECT_EQ(list.FocusedItem(), &list.Row(3));
  // The click also gives the list the keyboard focus, which is separate from the focus mark on a
  // row.
  EXPECT_TRUE(list.Focused());
}

// The clicks are played in order on six rows, each with its own modifiers. There must be at least
// one, as the test reads the last.
struct ClickCase {
  const char* what;
  std::vector<std::pair<int, ShiftState>> clicks;
  std::vector<int> selected;
};

class ListClicks : public FormTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ListClicks, SelectAsTheListDoes) {
  HeadlessListView& list = Filled("LstvProp1", 6);
  for (auto [row, shift] : GetParam().clicks) ASSERT_TRUE(g.ClickRow("LstvProp1", row, shift));
  std::vector<int> sel;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Row(i).Selected()) sel.push_back(i);
  EXPECT_EQ(sel, GetParam().selected) << GetParam().what;
  // The mark follows the last click even where that click removed the row's selection, as ctrl
  // does on row 3 in the second case.
  EXPECT_EQ(list.FocusedItem(), &list.Row(GetParam().clicks.back().first));
}

// The braces fill shift first and ctrl second.
ShiftState Ctrl() { return {false, true}; }
ShiftState Shift() { return {true, false}; }
ShiftState CtrlShift() { return {true, true}; }

// A plain or ctrl click sets the anchor from which a later shift click selects. In the upwards
// case the ctrl click moves it to 4, so shift on 2 gives 2 to 4 and drops row 0. With ctrl+shift
// the range from 3 to 5 is added and row 0 stays.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ListClicks,
    ::testing::Values(ClickCase{"plain", {{1, {}}, {4, {}}}, {4}},
                      ClickCase{"ctrl adds and removes", {{1, {}}, {3, Ctrl()}, {5, Ctrl()}, {3, Ctrl()}}, {1, 5}},
                      ClickCase{"shift range", {{1, {}}, {4, Shift()}}, {1, 2, 3, 4}},
                      ClickCase{"shift range upwards, from the ctrl anchor", {{0, {}}, {4, Ctrl()}, {2, Shift()}}, {2, 3, 4}},
                      ClickCase{"ctrl+shift adds a range", {{0, {}}, {3, Ctrl()}, {5, CtrlShift()}}, {0, 3, 4, 5}}));

TEST_F(FormTest, ClickBesideTheRowsClearsTheSelection) {
  HeadlessListView& list = Filled("LstvProp1", 3);
  g.ClickRow("LstvProp1", 0);
  g.ClickRow("LstvProp1", 2, Ctrl());
  // The three rows end at y 65 and this press is at 97, so it meets no row and clears the two
  // selected ones.
  ASSERT_TRUE(g.MouseDown("LstvProp1", dialog::MouseButton::Left, {}, 30, 17 + 5 * 16));
  EXPECT_EQ(list.SelCount(), 0);
}

TEST_F(FormTest, RightClickFocusesTheListThenAsksForTheMenu) {
  HeadlessListView& list = Filled("LstvProp1", 3);
  g.ClickRow("LstvProp1", 0);
  g.ClickRow("LstvProp1", 1, Ctrl());
  // Takes the focus off the list, so that focused=1 in the context entry proves the right click
  // brought it back before asking for the menu.
  g.Focus("BbtnCancel");
  Record(list);
  dialog::Point p = g.RowPoint("LstvProp1", 1);
  ASSERT_TRUE(g.RightClick("LstvProp1", p.x, p.y));
  // On a selected row the selection stays; the focus mark was there already.
  EXPECT_EQ(events, (Events{"down right", "up", "context focused=1"}));
  EXPECT_EQ(list.SelCount(), 2);

  events.clear();
  p = g.RowPoint("LstvProp1", 2);
  g.RightClick("LstvProp1", p.x, p.y);
  // Row 2 was not selected, so the right press selects it alone, unlike the press on row 1 that
  // kept both.
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_TRUE(list.Row(2).Selected());
  EXPECT_EQ(events.back(), "context focused=1");
}

TEST_F(FormTest, CheckBoxClickAndSpaceTick) {
  HeadlessListView& list = Filled("LstvProp1", 2);
  Record(list);
  ASSERT_TRUE(g.ToggleCheck("LstvProp1", 1));
  // A click on the box is a press: the tick's pair, then OnMouseDown.
  EXPECT_EQ(events, (Events{"changing r1 tick=0 sel=0", "state r1", "down left", "up"}));
  EXPECT_TRUE(list.Row(1).Checked());
  EXPECT_FALSE(g.ToggleCheck("LstvPropUnusedItem", 0));

  // Gives the list the focus and puts the mark on row 0, the row that Space ticks.
  g.ClickRow("LstvProp1", 0);
  events.clear();
  int keyDowns = 0;
  list.OnKeyDown = [&](dialog::ListView&, int k, ShiftState) { keyDowns += k == key::Space; };
  g.PressKey(key::Space);
  // The dialog hears Space once through OnKeyDown and the list still ticks the row.
  EXPECT_EQ(keyDowns, 1);
  EXPECT_TRUE(list.Row(0).Checked());
}

TEST_F(FormTest, ListOnAHiddenSheetTakesNoGestures) {
  Filled("LstvProp2", 2);
  HeadlessListView& shown = Filled("LstvProp1", 2);
  EXPECT_FALSE(g.ClickRow("LstvProp2", 0));
  // A gesture on a hidden list is merely refused with false, but setting the focus from code
  // throws.
  EXPECT_THROW(List("LstvProp2").SetFocus(), WidgetError);
  EXPECT_TRUE(g.ClickRow("LstvProp1", 0));
  EXPECT_TRUE(shown.Row(0).Selected());
}

TEST_F(FormTest, ColumnClickOnlyWhereHeadersAreClickable) {
  int clicked = -1;
  List("LstvPropUnusedItem").OnColumnClick = [&](dialog::ListView&, int c) { clicked = c; };
  // The 99 would show that the handler of the wrong list ran. It must not, since the headers of
  // that list do not take clicks.
  List("LstvProp1").OnColumnClick = [&](dialog::ListView&, int) { clicked = 99; };
  EXPECT_TRUE(g.ClickColumn("LstvPropUnusedItem", 0));
  EXPECT_EQ(clicked, 0);
  EXPECT_FALSE(g.ClickColumn("LstvProp1", 0));
  EXPECT_EQ(clicked, 0);
}

}  // namespace
}  // namespace velko::headless
