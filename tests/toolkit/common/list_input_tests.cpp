// The person's gestures on a list as the shared list-input core delivers
// them: what a press does before OnMouseDown, the rubber band, and a focused
// list hearing Esc before the Cancel button takes it.
#include <cctype>
#include <functional>
#include <string>

#include "headless/test_form.h"

namespace velko::headless {
namespace {

using dialog::MouseButton;
using dialog::Point;
using dialog::ShiftState;

// Plays mouse and key gestures on a headless list and compares what it raises, word for word and
// in order, with an expected record. The parameterized cases start from one prepared list, so an
// extra, missing or reordered notification fails. Two tests then follow state over several
// gestures: a rubber band from press to release, and Escape on its way from the list to the Cancel
// button. Recording or counting starts only after the list is prepared, so setup leaves no trace
// in the results.
struct PressCase {
  const char* what;
  std::function<void(Gestures&, HeadlessListView&)> act;
  Events expected;
};

class ListPresses : public FormTest, public ::testing::WithParamInterface<PressCase> {};

// Row 0 is selected and marked before each gesture.
TEST_P(ListPresses, DoTheListsPartThenRaiseOnMouseDown) {
  HeadlessListView& list = Filled("LstvProp1", 3);
  list.Row(0).SetSelected(true);
  list.SetFocusedItem(&list.Row(0));
  Record(list);
  GetParam().act(g, list);
  EXPECT_EQ(events, GetParam().expected) << GetParam().what;
}

// One pixel in from the box's top left corner, in the list's own coordinates, which MouseDown
// takes too.
Point BoxOf(HeadlessListView& list, int row) {
  const dialog::Rect box = list.CheckBoxRect(row);
  return {box.left + 1, box.top + 1};
}

// A "changing" entry shows the row as it was before the change, so a row about to be selected
// still reads sel=0. A moved focus mark raises the changing and state pair without a "select"
// entry.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ListPresses,
    ::testing::Values(
        // The tick's pair, then the press: the selection stays.
        PressCase{"check box clicked",
                  [](Gestures& g, auto&) { g.ToggleCheck("LstvProp1", 1); },
                  {"changing r1 tick=0 sel=0", "state r1", "down left", "up"}},
        PressCase{"check box pressed",
                  [](Gestures& g, auto& l) {
                    // Only a press, so no "up" follows, yet the tick has already changed: it does
                    // not wait for the release. Row 0 raises nothing, so it keeps both its
                    // selection and the focus mark.
                    const Point p = BoxOf(l, 2);
                    g.MouseDown("LstvProp1", MouseButton::Left, {}, p.x, p.y);
                  },
                  {"changing r2 tick=0 sel=0", "state r2", "down left"}},
        // With ctrl the box is part of the row: the click toggles the selection.
        PressCase{"check box ctrl-pressed",
                  [](Gestures& g, auto& l) {
                    // Row 0 raises one pair and no "select": it loses the mark but stays selected.
                    // Row 1 then gains the mark and the selection in a single pair.
                    const Point p = BoxOf(l, 1);
                    g.MouseDown("LstvProp1", MouseButton::Left, ShiftState{.ctrl = true}, p.x, p.y);
                  },
                  {"changing r0 tick=0 sel=1", "state r0", "changing r1 tick=0 sel=0", "state r1", "select r1=1",
                   "down left"}},
        PressCase{"caption pressed",
                  [](Gestures& g, auto& l) {
                    const Point p = g.RowPoint("LstvProp1", 1);
                    // Guards the case itself: if the row point fell on the box, the press would
                    // tick the row instead of selecting it.
                    EXPECT_FALSE(l.CheckBoxRect(1).Contains(p));
                    g.MouseDown("LstvProp1", MouseButton::Left, {}, p.x, p.y);
                  },
                  {"changing r0 tick=0 sel=1", "state r0", "select r0=0", "changing r0 tick=0 sel=0", "state r0",
                   "changing r1 tick=0 sel=0", "state r1", "select r1=1", "down left"}},
        PressCase{"right press on the check box",
                  [](Gestures& g, auto& l) {
                    // The events match those of the caption press except for the button, so a
                    // right press treats the box as part of the row and ticks nothing.
                    const Point p = BoxOf(l, 1);
                    g.MouseDown("LstvProp1", MouseButton::Right, {}, p.x, p.y);
                  },
                  {"changing r0 tick=0 sel=1", "state r0", "select r0=0", "changing r0 tick=0 sel=0", "state r0",
                   "changing r1 tick=0 sel=0", "state r1", "select r1=1", "down right"}}),
    [](const ::testing::TestParamInfo<PressCase>& info) {
      std::string name = info.param.what;
      // GoogleTest allows only letters, digits and underscores here, so "check box ctrl-pressed"
      // becomes check_box_ctrl_pressed. Names must also stay unique after the replacement. The
      // cast matters because isalnum is undefined for negative char values.
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(FormTest, ABandBesideTheRowsSelectsWhatItCrossesAndKeepsThePointer) {
  HeadlessListView& list = Filled("LstvProp1", 3);
  list.SetBounds({0, 0, 200, 200});
  int moves = 0, ups = 0;
  list.OnMouseMove = [&](dialog::ListView&, ShiftState, int, int) { ++moves; };
  list.OnMouseUp = [&](dialog::ListView&, MouseButton, ShiftState, int, int) { ++ups; };
  const int below = list.RowRect(2).bottom + 20;
  ASSERT_TRUE(g.MouseDown("LstvProp1", MouseButton::Left, {}, 60, below));
  EXPECT_TRUE(list.input().BandActive());
  // The pointer goes up to just inside row 1, so the band crosses rows 1 and 2 and leaves row 0
  // out.
  g.MouseMove("LstvProp1", ShiftState{.left = true}, 70, list.RowRect(1).top + 2);
  EXPECT_EQ(list.SelCount(), 2);
  EXPECT_TRUE(list.Row(1).Selected() && list.Row(2).Selected());
  g.MouseUp("LstvProp1", MouseButton::Left, {}, 70, list.RowRect(1).top + 2);
  EXPECT_FALSE(list.input().BandActive());
  // The list keeps the drag's move and its release for the band, so neither handler has run
  // although both gestures were made on the list.
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(ups, 0);
  // The next move and release are the dialog's again.
  g.MouseMove("LstvProp1", {}, 70, below);
  g.MouseUp("LstvProp1", MouseButton::Left, {}, 70, below);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(ups, 1);
}

TEST_F(FormTest, AFocusedListHearsEscapeBeforeCancelTakesIt) {
  HeadlessListView& list = Filled("LstvProp1", 2);
  Events seen;
  list.OnKeyDown = [&](dialog::ListView&, int k, ShiftState) { seen.push_back("key " + std::to_string(k)); };
  form.Get<HeadlessButton>("BbtnCancel").OnClick = [&](dialog::Button&) { seen.push_back("cancel"); };
  // Refusing the close keeps the form open, so the second Escape below still has a focused list to
  // reach.
  form.window().OnCloseQuery = [](dialog::Window&, bool& can) { can = false; };
  ASSERT_TRUE(g.Focus("LstvProp1"));
  g.PressKey(key::Escape);
  EXPECT_EQ(seen, (Events{"key 27", "cancel"}));
  // With a modifier the list hears it and Cancel does not take it.
  seen.clear();
  g.PressKey(key::Escape, ShiftState{.shift = true});
  EXPECT_EQ(seen, (Events{"key 27"}));
}

}  // namespace
}  // namespace velko::headless
