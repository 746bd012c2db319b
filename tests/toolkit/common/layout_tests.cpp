// Placement of the form's widgets at the design size, at the minimum and
// larger, and the splitter's limits.
#include <gtest/gtest.h>

#include "dialog/form_tree.h"
#include "toolkit/common/placement.h"
#include "toolkit/headless/gestures.h"

namespace velko::dialog {
namespace {

using toolkit::ClampSplitterWidth;
using toolkit::ComputeLayout;
using toolkit::LayoutState;

// Runs the layout alone, with no form created. The result maps each widget name to its left, top,
// right and bottom inside its parent. A panel not named in docked keeps its designed width.
std::map<std::string, Rect> LayoutAt(int w, int h, std::map<std::string, int> docked = {}) {
  LayoutState s;
  s.clientWidth = w;
  s.clientHeight = h;
  s.dockedWidths = std::move(docked);
  return ComputeLayout(CustomFormTree(), s);
}

// The size is compared first so that a surplus entry fails too; a missing one makes at() throw.
TEST(Layout, DesignSizeGivesEveryWidgetItsDesignBounds) {
  const FormTree& tree = CustomFormTree();
  auto layout = LayoutAt(tree.clientWidth, tree.clientHeight);
  ASSERT_EQ(layout.size(), tree.widgets.size());
  for (const WidgetSpec& w : tree.widgets) EXPECT_EQ(layout.at(w.name), w.bounds) << w.name;
}

// The numbers are written out because the test above takes its expectations from the tree and
// would follow a mistaken edit there. A list fills its sheet from (0, 0): TabsProp3 is 226 - 4 =
// 222 wide and 393 - 24 = 369 high, just like LstvProp3.
TEST(Layout, SheetsAndTheirListsHaveTheDesignedSizes) {
  auto layout = LayoutAt(440, 558);
  EXPECT_EQ(layout.at("TabImgProp"), (Rect{4, 26, 404, 472}));  // 400 x 446
  EXPECT_EQ(layout.at("TabsProp3"), (Rect{4, 24, 226, 393}));   // 222 x 369
  EXPECT_EQ(layout.at("LstvProp3"), (Rect{0, 0, 222, 369}));
  EXPECT_EQ(layout.at("LstvDir2"), (Rect{0, 0, 375, 369}));
}

// The size is that of the client area, not of the outer window, and the expected rectangle is
// relative to the widget's parent.
struct Placement {
  int clientWidth, clientHeight;
  const char* widget;
  Rect expected;
};

class LayoutPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(LayoutPlacement, Matches) {
  const Placement& p = GetParam();
  EXPECT_EQ(LayoutAt(p.clientWidth, p.clientHeight).at(p.widget), p.expected) << p.widget;
}

// Widening the client from 440 to 640 moves BbtnOk by 200, from 247 to 447, while its top stays 0
// because PnlBtn itself moves down. PnlPropMove keeps its centre in proportion instead: 224 * 588
// / 446 is about 295, and taking off 48, half its height of 97, gives the top of 247.
INSTANTIATE_TEST_SUITE_P(
    MinimumAndLarger, LayoutPlacement,
    ::testing::Values(
        // At the minimum client size 440 x 414 (outer 448 x 448).
        Placement{440, 414, "PnlBtn", {0, 382, 440, 414}},
        Placement{440, 414, "BbtnOk", {247, 0, 336, 25}},
        Placement{440, 414, "BbtnCancel", {343, 0, 432, 25}},
        Placement{440, 414, "GrpbCustom", {8, 8, 433, 374}},
        Placement{440, 414, "PageCustom", {8, 24, 416, 356}},
        Placement{440, 414, "PnlPropItem", {129, 0, 400, 302}},
        Placement{440, 414, "PageProp", {32, 40, 262, 293}},
        Placement{440, 414, "LstvProp1", {0, 0, 222, 225}},
        Placement{440, 414, "LstvPropUnusedItem", {8, 64, 121, 289}},
        Placement{440, 414, "PageDir", {8, 40, 391, 293}},
        // Centre 224 of 446 -> 152 of 302.
        Placement{440, 414, "PnlPropMove", {0, 104, 25, 201}},
        Placement{440, 414, "BbtnPropDel", {0, 72, 25, 97}},
        Placement{440, 414, "PnlPropAlignment", {174, 8, 255, 33}},
        // Below the minimum the window stays at the minimum.
        Placement{300, 200, "PnlBtn", {0, 382, 440, 414}},
        // Larger: buttons and alignment panels follow the right edge.
        Placement{640, 700, "PnlBtn", {0, 668, 640, 700}},
        Placement{640, 700, "BbtnOk", {447, 0, 536, 25}},
        Placement{640, 700, "BbtnCancel", {543, 0, 632, 25}},
        Placement{640, 700, "PageCustom", {8, 24, 616, 642}},
        Placement{640, 700, "PnlPropItem", {129, 0, 600, 588}},
        Placement{640, 700, "PnlPropAlignment", {374, 8, 455, 33}},
        Placement{640, 700, "PnlDirAlignment", {503, 8, 584, 33}},
        Placement{640, 700, "PnlPropMove", {0, 247, 25, 344}},
        Placement{640, 700, "EdtRename", {350, 24, 417, 41}}));

// The limits apply to the width of the pane left of the splitter. Its maximum is what remains of
// the page after the 8 pixel splitter and 120 for the other pane: 400 - 8 - 120 = 272.
TEST(Layout, SplitterKeepsBothPanesAtLeast120) {
  const FormTree& tree = CustomFormTree();
  LayoutState s{440, 558, {}};
  EXPECT_EQ(ClampSplitterWidth(tree, s, "SpltProp", 50), 120);
  EXPECT_EQ(ClampSplitterWidth(tree, s, "SpltProp", 150), 150);
  EXPECT_EQ(ClampSplitterWidth(tree, s, "SpltProp", 390), 400 - 8 - 120);
  // The upper limit follows the client size: 200 more pixels make the page 600 wide and the
  // maximum 472.
  s.clientWidth = 640;
  EXPECT_EQ(ClampSplitterWidth(tree, s, "SpltProp", 1000), 600 - 8 - 120);
}

// One docked width drives a chain: the list panel ends at 200, the splitter takes 200 to 208, and
// the item panel fills the rest up to 400. The unused list stretches with its panel, so its right
// edge is 200 as well.
TEST(Layout, DockedWidthMovesSplitterAndFillingPane) {
  auto layout = LayoutAt(440, 558, {{"PnlPropList", 200}});
  EXPECT_EQ(layout.at("PnlPropList"), (Rect{0, 0, 200, 446}));
  EXPECT_EQ(layout.at("SpltProp"), (Rect{200, 0, 208, 446}));
  EXPECT_EQ(layout.at("PnlPropItem"), (Rect{208, 0, 400, 446}));
  EXPECT_EQ(layout.at("LstvPropUnusedItem"), (Rect{8, 64, 200, 433}));
  // A width the splitter could not give is clamped here as well.
  EXPECT_EQ(LayoutAt(440, 558, {{"PnlPropList", 10}}).at("PnlPropList"), (Rect{0, 0, 120, 446}));
}

}  // namespace
}  // namespace velko::dialog

namespace velko::headless {
namespace {

TEST(HeadlessLayout, ResizeAndSplitterDragMoveTheWidgets) {
  HeadlessToolkit kit;
  auto inst = kit.CreateForm(dialog::CustomFormTree());
  auto& form = static_cast<HeadlessForm&>(*inst);
  Gestures g(form);
  // The dialog lays the editor somewhere else; a resize leaves it there.
  auto& edit = form.Get<HeadlessEdit>("EdtRename");
  edit.SetParent(*form.Find("PnlPropItem"));
  edit.SetBounds({40, 42, 97, 59});

  // The gesture takes the outer size; the frame leaves a client area of 440 x 414, so the expected
  // rectangles are those of the minimum size in the table above.
  g.ResizeWindow(448, 448);
  EXPECT_EQ(form.window().ClientHeight(), 414);
  EXPECT_EQ(form.Find("BbtnCancel")->Bounds(), (dialog::Rect{343, 0, 432, 25}));
  EXPECT_EQ(form.Find("PnlBtn")->Bounds(), (dialog::Rect{0, 382, 440, 414}));
  EXPECT_EQ(form.Find("LstvProp5")->Bounds(), (dialog::Rect{0, 0, 222, 225}));
  EXPECT_EQ(edit.Bounds(), (dialog::Rect{40, 42, 97, 59}));

  // The list panel starts 121 wide, so dragging by -30 asks for 91 and is held at 120. The next
  // drag starts from there, asks for 620 and stops at 272, which leaves the item panel exactly
  // 120.
  EXPECT_TRUE(g.DragSplitter("SpltProp", -30));
  EXPECT_EQ(form.Find("PnlPropList")->Bounds().Width(), 120);
  EXPECT_TRUE(g.DragSplitter("SpltProp", 500));
  EXPECT_EQ(form.Find("PnlPropList")->Bounds().Width(), 272);
  EXPECT_EQ(form.Find("PnlPropItem")->Bounds().Width(), 120);
}

// Whatever the widget's dock or anchors, once the dialog placed it the layout
// leaves it there.
class PlacedByTheDialog : public ::testing::TestWithParam<const char*> {};

// Two resizes run because the second returns to the minimum width; the first also lays the form
// out at a larger width, where widgets tied to the right edge would move.
TEST_P(PlacedByTheDialog, KeepsItsBoundsThroughAResize) {
  HeadlessToolkit kit;
  auto inst = kit.CreateForm(dialog::CustomFormTree());
  auto& form = static_cast<HeadlessForm&>(*inst);
  Gestures g(form);
  dialog::Widget& w = *form.Find(GetParam());
  const dialog::Rect placed{3, 4, 53, 34};
  // Setting the bounds from outside is what takes the widget out of the layout's hands, so it has
  // to happen before the first resize.
  w.SetBounds(placed);
  g.ResizeWindow(560, 520);
  g.ResizeWindow(448, 448);
  EXPECT_EQ(w.Bounds(), placed);
}

// The names mix widgets the layout treats differently, such as a button that follows the right
// edge, a panel kept along the bottom and a list that fills its sheet.
INSTANTIATE_TEST_SUITE_P(Widgets, PlacedByTheDialog,
                         ::testing::Values("BbtnCancel", "PnlBtn", "PageProp", "LstvProp5", "EdtRename"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace velko::headless
