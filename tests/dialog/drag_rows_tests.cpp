// Dragging rows of the page lists into a new order, and the list scrolling
// by itself while a row is held near or beyond its top or bottom edge.
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "store/ini_document.h"

namespace velko::dialog::testing {
namespace {

using headless::Gestures;
using headless::HeadlessListView;
using testing::PrintTo;  // rows print as their names

// The moves of a drag pass this state, since the button is still down then. The presses and
// releases name their button separately and pass an empty state or just ctrl.
constexpr ShiftState kLeftHeld{.left = true};

// A timer that fails on one operation, standing in for the dialog's own.
class FailingTimer : public Timer {
 public:
  // Keeps a reference to the real timer, so that timer has to outlive this one. The name in failOn
  // has to match one of the strings the setters hand to Fail, for example "SetTag"; a name that
  // none of them uses makes this timer a plain pass-through.
  FailingTimer(Timer& real, std::string failOn) : real_(real), failOn_(std::move(failOn)) {}
  const std::string& Name() const override { return real_.Name(); }
  bool Enabled() const override { return real_.Enabled(); }
  void SetEnabled(bool enabled) override {
    // The check runs before the call is forwarded, so a refused operation leaves the real timer as
    // it was. The same order holds in the other two setters.
    Fail("SetEnabled");
    real_.SetEnabled(enabled);
  }
  int Interval() const override { return real_.Interval(); }
  void SetInterval(int ms) override {
    Fail("SetInterval");
    real_.SetInterval(ms);
  }
  int Tag() const override { return real_.Tag(); }
  void SetTag(int tag) override {
    Fail("SetTag");
    real_.SetTag(tag);
  }

 private:
  // Throws a std::runtime_error whose text starts with "timer refused". The failure tests look for
  // those words in the message box, so a change of the text here has to be made there as well.
  void Fail(const char* op) const {
    if (failOn_ == op) throw std::runtime_error(std::string("timer refused ") + op);
  }
  Timer& real_;
  std::string failOn_;
};

// Base of the row tests. A gesture is built from Hold, PointerAt and Drag; the result is then read
// through Order for the sequence of the rows, Focused for the row the mark is on, and LvTimer for
// the scrolling.
class DragRowsTest : public DialogTest {
 public:  // the case tables reach these
  using DialogTest::g;
  // Replaces the rows of a list by "r0" ... with alternating ticks (and, in
  // directory lists, alignment texts) and starts from an unchanged dialog.
  HeadlessListView& Fill(const std::string& name, int count) {
    auto& list = form().Get<HeadlessListView>(name);
    list.Clear();
    // Row i gets the caption "r" plus its number and a tick when i is odd, so r3 is ticked and r4
    // is not. Both travel with the row, which lets a test tell a moved row from a row whose
    // caption alone was changed.
    for (int i = 0; i < count; ++i) {
      ListItem& row = list.Add();
      row.SetCaption("r" + std::to_string(i));
      row.SetChecked(i % 2 == 1);
      if (dlg().IsDirList(&list)) row.AddSubItem(Alignment(i));
    }
    // The reset comes after the loop, so a change flag or an enabled button left by the filling
    // itself cannot be mistaken for the effect of the gesture.
    dlg().PropChanged = dlg().DirChanged = false;
    dlg().SetButtonsEnabled(false);
    return list;
  }
  // The text follows from the row number alone and repeats every three rows: r1 and r4 share
  // texts[1]. A test can therefore work out the text a row started with from its caption.
  static std::string Alignment(int i) {
    static const char* const texts[] = {"左揃え", "中央揃え", "右揃え"};
    return J(texts[i % 3]);
  }

  // Row numbers in display order, read back from the captions.
  std::vector<int> Order(const ListView& list) {
    std::vector<int> out;
    // Drops the leading "r" and converts the rest, so "r12" becomes 12. This works for lists
    // prepared by Fill; std::stoi throws on a caption without a number after its first character.
    for (const std::string& c : Captions(list)) out.push_back(std::stoi(c.substr(1)));
    return out;
  }

  // Both points are taken before the press, so scrolling during the gesture would not shift the
  // place of the release. After the drop the moved row has the index onto, whichever direction it
  // came from.
  void Drag(const std::string& list, int from, int onto) {
    Point p = g().RowPoint(list, from), q = g().RowPoint(list, onto);
    // A failed ASSERT leaves just this helper, not the test that called it. The move and the
    // release are then skipped, and the expectations of the test run on an unmoved list.
    ASSERT_TRUE(g().MouseDown(list, MouseButton::Left, {}, p.x, p.y));
    g().MouseMove(list, kLeftHeld, q.x, q.y);
    g().MouseUp(list, MouseButton::Left, {}, q.x, q.y);
  }

  // Presses a row and moves onto another one, leaving the button held.
  void Hold(const std::string& list, int pressed, int over) {
    // Follows the same steps as Drag but leaves out the release, so the scroll timer may still be
    // running on return. Callers go on with further moves, waits or their own release.
    Point p = g().RowPoint(list, pressed), q = g().RowPoint(list, over);
    ASSERT_TRUE(g().MouseDown(list, MouseButton::Left, {}, p.x, p.y));
    g().MouseMove(list, kLeftHeld, q.x, q.y);
  }

  // The pointer somewhere over or off the list; the move itself may hit no row.
  void PointerAt(const std::string& list, int y) { g().MouseMove(list, kLeftHeld, 40, y); }

  // The focused row serves as the mark of a drag, so this is how the tests follow the auto-scroll.
  // It gives -1 when no row has the focus, which cannot be confused with a row index.
  int Focused(const ListView& list) {
    ListItem* f = list.FocusedItem();
    return f ? f->Index() : -1;
  }

  // Runs act with the row timer failing on one operation.
  void WithFailingTimer(const char* op, const std::function<void()>& act) {
    FailingTimer failing(*dlg().TmrLvItem, op);
    Timer* real = dlg().TmrLvItem;
    dlg().TmrLvItem = &failing;
    act();
    dlg().TmrLvItem = real;
  }

  Timer& LvTimer() { return *dlg().TmrLvItem; }
  headless::CaptureEvent LastCapture() {
    const auto& log = form().headlessSystem().CaptureLog();
    // Calling back() on an empty log would be undefined. The placeholder equals neither {true,
    // "LstvProp1"} nor {false, ""}, so an expectation for either fails with a readable text when
    // nothing was captured.
    return log.empty() ? headless::CaptureEvent{false, "(nothing yet)"} : log.back();
  }
};

struct ReorderCase {
  const char* name;
  int rows;
  // The drags run one after the other, and each index means the place at that moment, not the
  // original row. In {{0, 7}, {7, 0}} the second drag picks up the row that the first one dropped.
  std::vector<std::pair<int, int>> drags;  // (from, onto)
  std::vector<int> order;
};

class DragRowsReorder : public DragRowsTest, public ::testing::WithParamInterface<ReorderCase> {};

// Looks at more than the order: ticks, selection and focus must follow the moved row, just the
// property flag may be set, and afterwards neither the timer nor the mouse capture may be left
// over.
TEST_P(DragRowsReorder, DroppingARowOnAnotherPutsItThereAndMarksTheChange) {
  const ReorderCase& c = GetParam();
  Open();
  HeadlessListView& list = Fill("LstvProp1", c.rows);
  for (auto [from, onto] : c.drags) Drag("LstvProp1", from, onto);

  EXPECT_EQ(Order(list), c.order);
  // The tick expected at place i comes from the row now standing there, not from i. With {0, 1, 3,
  // 4, 5, 2, 6, 7} place 2 holds r3 and has to be ticked, although an even place started unticked.
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Item(i).Checked(), c.order[i] % 2 == 1) << "row " << i;
  // The dropped row takes the index of the row it was released on, so the last target is where
  // selection and focus are expected. For "first onto last and back" that is 0.
  const int landed = c.drags.back().second;
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_TRUE(list.Item(landed).Selected());
  EXPECT_EQ(Focused(list), landed);
  EXPECT_TRUE(dlg().PropChanged);
  EXPECT_FALSE(dlg().DirChanged);
  EXPECT_TRUE(OkEnabled());
  EXPECT_FALSE(LvTimer().Enabled());
  EXPECT_EQ(form().headlessSystem().Captured(), nullptr);
}

// Dragging down closes the gap from below: with 2 onto 5 the rows 3, 4 and 5 move up by one and r2
// takes place 5. Dragging up pushes rows down: with 5 onto 2 the rows 2, 3 and 4 make room.
INSTANTIATE_TEST_SUITE_P(Drags, DragRowsReorder,
                         ::testing::ValuesIn(std::vector<ReorderCase>{
                             {"row 2 onto row 5", 8, {{2, 5}}, {0, 1, 3, 4, 5, 2, 6, 7}},
                             {"row 5 onto row 2", 8, {{5, 2}}, {0, 1, 5, 2, 3, 4, 6, 7}},
                             {"first onto last", 8, {{0, 7}}, {1, 2, 3, 4, 5, 6, 7, 0}},
                             {"last onto first", 8, {{7, 0}}, {7, 0, 1, 2, 3, 4, 5, 6}},
                             {"first onto last and back", 8, {{0, 7}, {7, 0}}, {0, 1, 2, 3, 4, 5, 6, 7}},
                             {"two rows swap", 2, {{1, 0}}, {1, 0}},
                         }),
                         NameOfRow());

TEST_F(DragRowsTest, OnTheDirectoryTabTheRowKeepsItsAlignmentAndOnlyDirChangedIsSet) {
  Open();
  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  HeadlessListView& list = Fill("LstvDir1", 6);
  Drag("LstvDir1", 1, 4);

  EXPECT_EQ(Order(list), (std::vector<int>{0, 2, 3, 4, 1, 5}));
  for (int i = 0; i < list.Count(); ++i) {
    // n is the number the row had when the list was filled, so both expectations below describe
    // the row and not its place. At place 4 stands r1, which must still show Alignment(1) and its
    // tick.
    int n = Order(list)[i];
    EXPECT_EQ(list.Item(i).SubItems(), std::vector<std::string>{Alignment(n)}) << "row " << i;
    EXPECT_EQ(list.Item(i).Checked(), n % 2 == 1) << "row " << i;
  }
  EXPECT_EQ(list.SelCount(), 1);
  EXPECT_TRUE(list.Item(4).Selected());
  EXPECT_TRUE(dlg().DirChanged);
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_TRUE(OkEnabled());
}

// The gestures in the case tables are lambdas without captures, so the list name and the helper
// below have to be reachable at namespace scope.
const char* const kList = "LstvProp1";
Point At(Gestures& g, int row) { return g.RowPoint(kList, row); }

struct NoMoveCase {
  const char* name;
  int rows;
  // True only permits the timer to run during the gesture; the test does not demand it. False
  // makes a single sighting of the running timer a failure.
  bool mayScroll;  // whether the auto-scroll may have run on the way
  void (*gesture)(Gestures&);
};

class DragRowsNoMove : public DragRowsTest, public ::testing::WithParamInterface<NoMoveCase> {};

// Besides the order this compares the row ids, since removing a row and inserting an equal one at
// the same place would leave the captions unchanged but still be a needless rebuild.
TEST_P(DragRowsNoMove, GesturesThatMoveNothing) {
  const NoMoveCase& c = GetParam();
  Open();
  HeadlessListView& list = Fill(kList, c.rows);
  std::vector<int> before = Order(list);
  bool sawTimer = false;
  // Watch the timer after every step of the gesture, not only at its end.
  list.OnMouseMove = [&, inner = list.OnMouseMove](ListView& l, ShiftState s, int x, int y) {
    inner(l, s, x, y);
    sawTimer = sawTimer || LvTimer().Enabled();
  };
  std::vector<std::uint64_t> ids;
  for (int i = 0; i < list.Count(); ++i) ids.push_back(list.Item(i).Id());
  c.gesture(g());
  EXPECT_EQ(Order(list), before);
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Item(i).Id(), ids[i]) << "row " << i << " was rebuilt";
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_FALSE(OkEnabled());
  EXPECT_FALSE(LvTimer().Enabled());
  // The final check for a stopped timer is not enough here: a scroll that started on a move and
  // ended with the release would pass it. sawTimer keeps the memory of such a run.
  if (!c.mayScroll) {
    EXPECT_FALSE(sawTimer) << "no scrolling either";
  }
}

INSTANTIATE_TEST_SUITE_P(Gestures, DragRowsNoMove,
                         ::testing::ValuesIn(std::vector<NoMoveCase>{
                             {"release on the pressed row", 8, true,
                              [](Gestures& g) {
                                g.MouseDown(kList, MouseButton::Left, {}, At(g, 3).x, At(g, 3).y);
                                g.MouseUp(kList, MouseButton::Left, {}, At(g, 3).x, At(g, 3).y);
                              }},
                             {"away and back to the pressed row", 8, true,
                              [](Gestures& g) {
                                g.MouseDown(kList, MouseButton::Left, {}, At(g, 3).x, At(g, 3).y);
                                g.MouseMove(kList, kLeftHeld, At(g, 6).x, At(g, 6).y);
                                g.MouseMove(kList, kLeftHeld, At(g, 3).x, At(g, 3).y);
                                g.MouseUp(kList, MouseButton::Left, {}, At(g, 3).x, At(g, 3).y);
                              }},
                             {"release above the list", 8, true,
                              [](Gestures& g) {
                                g.MouseDown(kList, MouseButton::Left, {}, At(g, 3).x, At(g, 3).y);
                                g.MouseMove(kList, kLeftHeld, At(g, 1).x, At(g, 1).y);
                                g.MouseUp(kList, MouseButton::Left, {}, 40, -20);
                              }},
                             {"release beside the list", 8, true,
                              [](Gestures& g) {
                                g.MouseDown(kList, MouseButton::Left, {}, At(g, 3).x, At(g, 3).y);
                                // The height is that of row 5, but x = 500 lies to the side of the
                                // list. A release is therefore judged by both coordinates, not by
                                // the row height alone.
                                g.MouseUp(kList, MouseButton::Left, {}, 500, At(g, 5).y);
                              }},
                             {"release below the last row", 8, true,
                              [](Gestures& g) {
                                g.MouseDown(kList, MouseButton::Left, {}, At(g, 3).x, At(g, 3).y);
                                g.MouseMove(kList, kLeftHeld, At(g, 7).x, At(g, 7).y);
                                g.MouseUp(kList, MouseButton::Left, {}, At(g, 7).x, At(g, 7).y + 40);
                              }},
                             {"right button", 8, true,
                              [](Gestures& g) {
                                g.MouseDown(kList, MouseButton::Right, {}, At(g, 3).x, At(g, 3).y);
                                // The move carries the right button in its state, matching the
                                // press. The menu that a right click can bring up is closed at the
                                // end, so it does not stay open behind the expectations.
                                g.MouseMove(kList, ShiftState{.right = true}, At(g, 5).x, At(g, 5).y);
                                g.MouseUp(kList, MouseButton::Right, {}, At(g, 5).x, At(g, 5).y);
                                g.CloseMenu();
                              }},
                             {"two rows selected", 8, false,
                              [](Gestures& g) {
                                g.ClickRow(kList, 1);
                                // The ctrl press adds row 4 to the selected row 1. With two rows
                                // selected no drag may begin, so the following move over row 0
                                // must not start the scroll, and the release on row 6 must move
                                // neither of them.
                                g.MouseDown(kList, MouseButton::Left, {.ctrl = true}, At(g, 4).x, At(g, 4).y);
                                g.MouseMove(kList, kLeftHeld, At(g, 0).x, At(g, 0).y);  // the top zone, too
                                g.MouseUp(kList, MouseButton::Left, {}, At(g, 6).x, At(g, 6).y);
                              }},
                             {"release on the pressed row after a ctrl press unselected it", 8, true,
                              [](Gestures& g) {
                                g.ClickRow(kList, 1);
                                g.ClickRow(kList, 4, {.ctrl = true});
                                // Row 4 is already selected, so this ctrl press takes it out of
                                // the selection. The pressed row and the selected row are now
                                // different ones, and a release on the pressed row still has to do
                                // nothing.
                                g.MouseDown(kList, MouseButton::Left, {.ctrl = true}, At(g, 4).x,
                                            At(g, 4).y);  // r1 alone stays selected
                                g.MouseUp(kList, MouseButton::Left, {}, At(g, 4).x, At(g, 4).y);
                              }},
                             {"release on the selected row that was not pressed", 8, true,
                              [](Gestures& g) {
                                g.ClickRow(kList, 1);
                                g.ClickRow(kList, 4, {.ctrl = true});
                                g.MouseDown(kList, MouseButton::Left, {.ctrl = true}, At(g, 4).x, At(g, 4).y);
                                // The reverse of the case before: the pointer goes to r1, which is
                                // selected but was not the row pressed. Neither r4 nor r1 may
                                // change its place.
                                g.MouseMove(kList, kLeftHeld, At(g, 1).x, At(g, 1).y);
                                g.MouseUp(kList, MouseButton::Left, {}, At(g, 1).x, At(g, 1).y);
                              }},
                             {"a list of one row", 1, false,
                              [](Gestures& g) {
                                g.MouseDown(kList, MouseButton::Left, {}, At(g, 0).x, At(g, 0).y);
                                g.MouseMove(kList, kLeftHeld, At(g, 0).x, At(g, 0).y);
                                g.MouseUp(kList, MouseButton::Left, {}, At(g, 0).x, At(g, 0).y + 16);
                              }},
                         }),
                         NameOfRow());

struct IntervalCase {
  const char* name;
  bool upwards;
  int beyondEdge;  // pixels beyond the top or bottom edge of the client area (negative: inside)
  // Milliseconds the timer is expected to have after its first tick. The table fits 100 minus the
  // distance upwards and 110 minus the distance downwards, held between 10 and 100: 30 above gives
  // 70, 50 below gives 60, 400 above gives 10.
  int interval;
};

class DragRowsInterval : public DragRowsTest, public ::testing::WithParamInterface<IntervalCase> {};

// Each case first brings the pointer into a zone over a row, so that the mark is set, and then
// moves it to the distance under test. After that it checks the first tick and the exact time of
// the second.
TEST_P(DragRowsInterval, ScrollIntervalFollowsTheDistanceBeyondTheEdge) {
  const IntervalCase& c = GetParam();
  Open();
  HeadlessListView& list = Fill("LstvProp1", 40);
  const int h = list.ClientHeight();
  int first;  // the row the mark is on once the pointer sits in the zone
  if (c.upwards) {
    list.ScrollBy(0, 16 * 40);  // rows 19 ... 39 in view
    // In the top zone the mark sits one row further in than the pointer. With row 19 on top the
    // mark is on row 20, and the first tick brings it to row 19 while row 18 becomes the new top.
    first = list.TopRow() + 1;
    Hold("LstvProp1", 30, list.TopRow());
    // The sign turns the distance into a client coordinate: 30 above the edge is y = -30, and the
    // case with -10 is y = 10, still inside the list.
    PointerAt("LstvProp1", -c.beyondEdge);
  } else {
    int last = list.TopRow() + list.VisibleRows();  // the row cut off at the bottom
    Point p = g().RowPoint("LstvProp1", 5);
    ASSERT_TRUE(g().MouseDown("LstvProp1", MouseButton::Left, {}, p.x, p.y));
    g().MouseMove("LstvProp1", kLeftHeld, 40, h - 5);
    // Makes sure that the move really hit the cut-off row. The expected mark, one row above it,
    // depends on that and would be meaningless if the list had another height.
    ASSERT_EQ(list.ItemAt(40, h - 5), &list.Item(last));
    first = last - 1;
    PointerAt("LstvProp1", h + c.beyondEdge);
  }
  ASSERT_TRUE(LvTimer().Enabled());
  ASSERT_EQ(Focused(list), first);
  const int step = c.upwards ? -1 : 1;
  const int top = list.TopRow();

  g().Wait(100);  // the first run waits the design interval
  EXPECT_EQ(Focused(list), first + step);
  EXPECT_EQ(list.TopRow(), top + step);
  EXPECT_EQ(LvTimer().Interval(), c.interval);
  EXPECT_EQ(LastCapture(), (headless::CaptureEvent{true, "LstvProp1"}));

  // The next tick comes that long after this one.
  g().Wait(c.interval - 1);
  EXPECT_EQ(Focused(list), first + step);
  g().Wait(1);
  EXPECT_EQ(Focused(list), first + 2 * step);
  EXPECT_EQ(Order(list), [] {
    std::vector<int> v(40);
    for (int i = 0; i < 40; ++i) v[i] = i;
    return v;
  }()) << "scrolling moves no row";
}

INSTANTIATE_TEST_SUITE_P(Distances, DragRowsInterval,
                         ::testing::ValuesIn(std::vector<IntervalCase>{
                             {"up, over the header", true, -10, 100},
                             {"up, on the edge", true, 0, 100},
                             {"up, 30 above", true, 30, 70},
                             {"up, 50 above", true, 50, 50},
                             {"up, 89 above", true, 89, 11},
                             {"up, 90 above", true, 90, 10},
                             {"up, far above", true, 400, 10},
                             {"down, 5 below", false, 5, 100},
                             {"down, 10 below", false, 10, 100},
                             {"down, 50 below", false, 50, 60},
                             {"down, 99 below", false, 99, 11},
                             {"down, 100 below", false, 100, 10},
                             {"down, far below", false, 500, 10},
                         }),
                         NameOfRow());

TEST_F(DragRowsTest, HoldingThirtyPixelsAboveScrollsEverySeventyMilliseconds) {
  Open();
  HeadlessListView& list = Fill("LstvProp1", 40);
  list.ScrollBy(0, 16 * 40);
  Hold("LstvProp1", 35, list.TopRow());
  PointerAt("LstvProp1", -30);
  // Read after the pointer has left the list, and before any tick, so the loop counts from the row
  // the mark was on when the scroll began.
  const int start = Focused(list);
  g().Wait(100);
  // The first tick has already run when the loop starts, so the check comes before the wait. In
  // round 3 the mark has moved three rows: one after 100 ms and two more after 70 ms each.
  for (int tick = 1; tick <= 5; ++tick) {
    EXPECT_EQ(Focused(list), start - tick);
    g().Wait(70);
  }
  // Dropping on the row under the mark is what the person sees; the release
  // happens above the list, so nothing moves and the scroll stops.
  g().MouseUp("LstvProp1", MouseButton::Left, {}, 40, -30);
  EXPECT_FALSE(LvTimer().Enabled());
  EXPECT_FALSE(dlg().PropChanged);
  EXPECT_EQ(LastCapture(), (headless::CaptureEvent{false, ""}));
}

TEST_F(DragRowsTest, ScrollingEndsWhenTheMarkReachesTheFirstOrLastRow) {
  // Three rows or more, top zone over the first row: the first tick gives
  // the mark back to it, the second stops.
  {
    Open();
    HeadlessListView& list = Fill("LstvProp1", 8);
    // The pointer is over row 0 but the mark goes to row 1, one row inwards. The first tick then
    // moves it to row 0, and only the tick after that finds no row left and switches the timer
    // off.
    Hold("LstvProp1", 4, 0);
    ASSERT_TRUE(LvTimer().Enabled());
    EXPECT_EQ(Focused(list), 1);
    g().Wait(100);
    EXPECT_EQ(Focused(list), 0);
    EXPECT_TRUE(LvTimer().Enabled());
    // The tick has just set a new interval, so the wait asks the timer for it instead of repeating
    // the 100 ms of the first run.
    g().Wait(LvTimer().Interval());
    EXPECT_FALSE(LvTimer().Enabled());
    EXPECT_EQ(Focused(list), 0);
  }
  // Two rows: the first tick finds the mark on the last row and stops.
  {
    Open();
    HeadlessListView& list = Fill("LstvProp1", 2);
    // With two rows the mark one row inwards is already the last row. The first tick treats that
    // as an end and stops, so the mark stays on row 1 and does not go back to row 0 as in the
    // longer list.
    Hold("LstvProp1", 1, 0);
    ASSERT_TRUE(LvTimer().Enabled());
    g().Wait(100);
    EXPECT_FALSE(LvTimer().Enabled());
    EXPECT_EQ(Focused(list), 1);
  }
  // Downwards until the last row.
  {
    Open();
    HeadlessListView& list = Fill("LstvProp1", 40);
    Point p = g().RowPoint("LstvProp1", 2);
    ASSERT_TRUE(g().MouseDown("LstvProp1", MouseButton::Left, {}, p.x, p.y));
    g().MouseMove("LstvProp1", kLeftHeld, 40, list.ClientHeight() - 5);
    PointerAt("LstvProp1", list.ClientHeight() + 200);
    ASSERT_TRUE(LvTimer().Enabled());
    // Far more than the scroll needs: 200 pixels below the edge the interval is 10 ms, so even 40
    // ticks take about half a second. The timer must have stopped by itself, since there is no
    // release.
    g().Wait(5000);
    EXPECT_FALSE(LvTimer().Enabled());
    EXPECT_EQ(Focused(list), 39);
    EXPECT_EQ(list.TopRow(), list.MaxTopRow());
  }
}

TEST_F(DragRowsTest, MovesBackIntoTheMiddleStopTheScroll) {
  Open();
  HeadlessListView& list = Fill("LstvProp1", 8);
  Hold("LstvProp1", 5, 0);
  ASSERT_TRUE(LvTimer().Enabled());
  Point mid = g().RowPoint("LstvProp1", 3);
  g().MouseMove("LstvProp1", kLeftHeld, mid.x, mid.y);
  EXPECT_FALSE(LvTimer().Enabled());
  // Outside the zones the mark is on the very row under the pointer, without the shift of one row
  // that applies in the top zone.
  EXPECT_EQ(Focused(list), 3);
}

struct PressCase {
  const char* name;
  MouseButton button;
};

class DragRowsPress : public DragRowsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(DragRowsPress, AnyPressOnAListStopsARunningScroll) {
  Open();
  Fill("LstvProp1", 8);
  Hold("LstvProp1", 5, 0);
  ASSERT_TRUE(LvTimer().Enabled());
  Point p = g().RowPoint("LstvProp1", 6);
  // The first press has not been released yet. A second one, with whatever button, must still end
  // the scroll instead of leaving the timer running beside a new gesture.
  g().MouseDown("LstvProp1", GetParam().button, {}, p.x, p.y);
  EXPECT_FALSE(LvTimer().Enabled());
  g().CloseMenu();
}

INSTANTIATE_TEST_SUITE_P(Buttons, DragRowsPress,
                         ::testing::Values(PressCase{"left", MouseButton::Left}, PressCase{"right", MouseButton::Right},
                                           PressCase{"middle", MouseButton::Middle}),
                         NameOfRow());

TEST_F(DragRowsTest, TheTabTimerKeepsTheRowGestureFromScrolling) {
  // A move while the tab timer runs is ignored.
  Open();
  HeadlessListView& list = Fill("LstvProp1", 8);
  dlg().TmrImgProp->SetEnabled(true);
  Hold("LstvProp1", 5, 0);
  EXPECT_FALSE(LvTimer().Enabled());
  // The press put the focus on row 5, and the ignored move left it there. A move that was carried
  // out would have set the mark to row 1.
  EXPECT_EQ(Focused(list), 5);
  dlg().TmrImgProp->SetEnabled(false);

  // A tick that finds the tab timer running stops itself and scrolls nothing.
  Hold("LstvProp1", 5, 0);
  ASSERT_TRUE(LvTimer().Enabled());
  dlg().TmrImgProp->SetEnabled(true);  // due after the row timer's tick
  g().Wait(100);
  EXPECT_FALSE(LvTimer().Enabled());
  // Row 1 is where the move placed the mark. Had the tick scrolled before stopping, the mark would
  // now be on row 0.
  EXPECT_EQ(Focused(list), 1);
  dlg().TmrImgProp->SetEnabled(false);
}

struct FailureCase {
  const char* name;
  // The start of the message text, naming the handler that has to report the failure. It differs
  // per case, so an error caught by some other handler is noticed.
  const char* where;
  const char* caption;
  void (*act)(DragRowsTest&);
};

class DragRowsFailure : public DragRowsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DragRowsFailure, EachHandlerReportsItsOwnFailureAndTheDialogGoesOn) {
  const FailureCase& c = GetParam();
  Open();
  Fill(kList, 8);
  // Boxes from opening the dialog or filling the list would spoil the count, so they are cleared
  // right before the failing step.
  boxes().Clear();
  c.act(*this);
  ExpectOneFailureBox(c.caption, c.where, "timer refused");
  EXPECT_FALSE(window().Closed());
}

INSTANTIATE_TEST_SUITE_P(Handlers, DragRowsFailure,
                         ::testing::ValuesIn(std::vector<FailureCase>{
                             {"press", "TFrmCustom.LstvProp1MouseDown: ", "ListView Selection Error",
                              [](DragRowsTest& t) {
                                // The press itself switches the scroll timer off, so refusing
                                // SetEnabled is enough to make this handler fail.
                                t.WithFailingTimer("SetEnabled", [&] {
                                  Point p = t.g().RowPoint(kList, 2);
                                  t.g().MouseDown(kList, MouseButton::Left, {}, p.x, p.y);
                                });
                              }},
                             {"move", "TFrmCustom.LstvProp1MouseMove: ", "ListItem Focus Error",
                              [](DragRowsTest& t) {
                                Point p = t.g().RowPoint(kList, 4);
                                t.g().MouseDown(kList, MouseButton::Left, {}, p.x, p.y);
                                t.WithFailingTimer("SetTag", [&] { t.PointerAt(kList, t.g().RowPoint(kList, 0).y); });
                              }},
                             {"release", "TFrmCustom.LstvProp1MouseUp: ", "ListItem Order Changing Error",
                              [](DragRowsTest& t) {
                                t.Hold(kList, 2, 5);
                                // Press and move are finished before the swap, so the refusal
                                // meets the release, which has to switch the timer off.
                                t.WithFailingTimer("SetEnabled", [&] {
                                  Point q = t.g().RowPoint(kList, 5);
                                  t.g().MouseUp(kList, MouseButton::Left, {}, q.x, q.y);
                                });
                              }},
                         }),
                         NameOfRow());

TEST_F(DragRowsTest, AFailedTickStillRenewsTheCaptureAndTheInterval) {
  Open();
  HeadlessListView& list = Fill("LstvProp1", 8);
  Hold("LstvProp1", 5, 0);
  PointerAt("LstvProp1", -30);
  // Installed after the press and the moves, which would otherwise fail as well. The next tick
  // runs into it when it tries to put the mark on another row.
  list.OnChanging = [](ListView&, ListItem&) { throw std::runtime_error("row refused"); };
  boxes().Clear();
  // Drops the capture by hand, so the entry expected after the tick can only come from the tick
  // renewing it.
  form().headlessSystem().ReleaseCapture();

  g().Wait(100);
  ASSERT_EQ(boxes().Boxes().size(), 1u);
  EXPECT_EQ(boxes().Boxes()[0].request.caption, "ListView Auto Scroll Error");
  // rfind with position 0 looks at the start of the text and nowhere else, so the result 0 means
  // that the text begins with this prefix.
  EXPECT_EQ(boxes().Boxes()[0].request.text.rfind("TFrmCustom.TmrLvItemTimer: \r", 0), 0u);
  EXPECT_EQ(LastCapture(), (headless::CaptureEvent{true, "LstvProp1"}));
  EXPECT_TRUE(LvTimer().Enabled());
  EXPECT_EQ(LvTimer().Interval(), 70);
  g().Wait(70);
  EXPECT_EQ(boxes().Boxes().size(), 2u) << "it goes on ticking";
}

TEST_F(DragRowsTest, SavingAfterAMoveWritesTheItemsInTheNewOrder) {
  Open();
  // Uses the rows the dialog loaded and not those of Fill, because the captions are compared with
  // the keys in the written file.
  ListView& list = *dlg().LstvProp[0];
  ASSERT_GE(list.Count(), 6);
  const std::vector<std::string> before = Captions(list);
  Drag("LstvProp1", 1, 4);
  std::vector<std::string> expected = before;
  expected.erase(expected.begin() + 1);
  // The row is taken out first, so index 4 already counts in the shortened list and is also its
  // final place: a b c d e f becomes a c d e b f.
  expected.insert(expected.begin() + 4, before[1]);
  ASSERT_EQ(Captions(list), expected);

  ASSERT_TRUE(g().Click("BbtnOk"));
  ASSERT_TRUE(window().Closed());
  // The file is read after the dialog has closed, so this sees what was stored on disk. Each row
  // has to appear as a key of the section, in the order shown before the click.
  store::IniDocument prop(ReadFile(kProp));
  const std::string section = dlg().Tables.DetailPages.at(0).ItemSection;
  EXPECT_EQ(prop.KeyNames(section), expected);
  EXPECT_FALSE(dlg().PropChanged);
}

TEST_F(DragRowsTest, SavingAfterAMoveWritesTheColumnsInTheNewOrder) {
  Open();
  ASSERT_TRUE(g().PickTab("PageCustom", 1));
  ListView& list = *dlg().LstvDir[0];
  ASSERT_GE(list.Count(), 4);
  const std::string moved = list.Item(3).Caption();
  Drag("LstvDir1", 3, 0);
  // Guards the comparison below: expected is read back from the list after the drag, so without
  // this check a drag that did nothing would pass unnoticed.
  ASSERT_EQ(list.Item(0).Caption(), moved);
  const std::vector<std::string> expected = Captions(list);

  ASSERT_TRUE(g().Click("BbtnOk"));
  ASSERT_TRUE(window().Closed());
  store::IniDocument dir(ReadFile(kDir));
  const std::string section = dlg().Tables.DirPages.at(0).ItemSection;
  EXPECT_EQ(dir.KeyNames(section), expected);
  EXPECT_FALSE(dlg().DirChanged);
}

}  // namespace
}  // namespace velko::dialog::testing
