// Tabs: where they lie, what a point hits, scrolling the strip, moving
// sheets, and which operations notify.
#include "test_form.h"

namespace velko::headless {
namespace {

using dialog::Rect;

// PageProp is 230 wide: tabs "PatInfo" 57, "ScanInfo" 64, "ScanoInfo" 71,
// "CtImgInfo" 71 ... do not fit, so the strip ends at 190.
TEST_F(FormTest, TabRectanglesAndHitTest) {
  HeadlessPageControl& pc = Pages("PageProp");
  ASSERT_FALSE(pc.AllTabsFit());
  EXPECT_EQ(pc.StripRight(), 190);
  EXPECT_EQ(pc.TabRect(0), (Rect{2, 2, 59, 22}));
  EXPECT_EQ(pc.TabRect(1), (Rect{59, 2, 123, 22}));
  EXPECT_EQ(pc.TabRect(3), (Rect{194, 2, 265, 22}));

  struct Hit {
    int x, y, tab;
  } hits[] = {{2, 2, 0},    {58, 21, 0},   {59, 10, 1}, {189, 10, 2}, {190, 10, -1}, {210, 10, -1},
              {1, 10, -1},  {30, 22, -1},  {30, 1, -1}, {-5, 10, -1}, {30, 200, -1}};
  for (const Hit& h : hits) EXPECT_EQ(pc.IndexOfTabAt(h.x, h.y), h.tab) << h.x << "," << h.y;

  pc.ScrollTabs(1);
  EXPECT_EQ(pc.TabRect(1), (Rect{2, 2, 66, 22}));
  EXPECT_EQ(pc.TabRect(0).right, 2);
  EXPECT_EQ(pc.IndexOfTabAt(10, 10), 1);
  // The strip stops when the last tab is wholly shown ("ImgInfo" would not fit with the rest).
  pc.ScrollTabs(100);
  EXPECT_EQ(pc.FirstVisibleTab(), 5);
  EXPECT_EQ(pc.IndexOfTabAt(10, 10), 5);
  pc.ScrollTabs(-100);
  EXPECT_EQ(pc.FirstVisibleTab(), 0);
}

TEST_F(FormTest, StripDoesNotScrollWhenAllTabsFit) {
  HeadlessPageControl& pc = Pages("PageProp");
  for (int i = 0; i < 8; ++i) pc.Page(i).SetCaption(std::string(1, static_cast<char>('A' + i)));
  ASSERT_TRUE(pc.AllTabsFit());
  pc.ScrollTabs(3);
  EXPECT_EQ(pc.FirstVisibleTab(), 0);
  EXPECT_EQ(pc.IndexOfTabAt(2 + 15 * 7 + 1, 10), 7);
  EXPECT_EQ(pc.IndexOfTabAt(2 + 15 * 8, 10), -1);
}

TEST_F(FormTest, MoveSheetKeepsTagCaptionContentsAndActiveSheet) {
  HeadlessPageControl& pc = Pages("PageProp");
  pc.SetActivePageIndex(1);
  dialog::TabSheet& moved = pc.Page(1);
  pc.MoveSheet(moved, 4);
  std::vector<int> tags;
  for (int i = 0; i < pc.PageCount(); ++i) tags.push_back(pc.Page(i).Tag());
  EXPECT_EQ(tags, (std::vector<int>{0, 2, 3, 4, 1, 5, 6, 7}));
  EXPECT_EQ(pc.ActivePage(), &moved);
  EXPECT_EQ(pc.ActivePageIndex(), 4);
  EXPECT_EQ(moved.Caption(), "ScanInfo");
  EXPECT_EQ(form.Find("LstvProp2")->Parent(), &moved);

  pc.MoveSheet(pc.Page(3), 0);
  tags.clear();
  for (int i = 0; i < pc.PageCount(); ++i) tags.push_back(pc.Page(i).Tag());
  EXPECT_EQ(tags, (std::vector<int>{4, 0, 2, 3, 1, 5, 6, 7}));
  EXPECT_THROW(pc.MoveSheet(pc.Page(0), 8), dialog::WidgetError);
}

TEST_F(FormTest, OnlyThePersonsPickRaisesOnChange) {
  HeadlessPageControl& pc = Pages("PageProp");
  Events seen;
  pc.OnChange = [&](dialog::PageControl& p) { seen.push_back("change " + std::to_string(p.ActivePageIndex())); };
  pc.OnMouseDown = [&](dialog::PageControl& p, dialog::MouseButton, dialog::ShiftState, int, int) {
    seen.push_back("down " + std::to_string(p.ActivePageIndex()));
  };
  pc.OnMouseUp = [&](dialog::PageControl&, dialog::MouseButton, dialog::ShiftState, int, int) { seen.push_back("up"); };
  pc.SetActivePageIndex(2);
  pc.SetActivePage(pc.Page(3));
  EXPECT_TRUE(seen.empty());

  // The tab is picked before the press is heard; picking the active tab changes nothing.
  ASSERT_TRUE(g.PickTab("PageProp", 1));
  ASSERT_TRUE(g.PickTab("PageProp", 1));
  EXPECT_EQ(seen, (Events{"change 1", "down 1", "up", "down 1", "up"}));
  EXPECT_TRUE(pc.Focused());

  // A tab out of view is scrolled to first.
  seen.clear();
  ASSERT_TRUE(g.PickTab("PageProp", 7));
  EXPECT_EQ(pc.ActivePageIndex(), 7);
  EXPECT_EQ(seen.front(), "change 7");
  EXPECT_GT(pc.FirstVisibleTab(), 0);
}

TEST_F(FormTest, DisabledPageControlTakesNoPick) {
  HeadlessPageControl& pc = Pages("PageProp");
  int changes = 0;
  pc.OnChange = [&](dialog::PageControl&) { ++changes; };
  pc.SetEnabled(false);
  EXPECT_FALSE(g.PickTab("PageProp", 2));
  EXPECT_FALSE(g.MouseDown("PageProp", dialog::MouseButton::Left, {}, 70, 10));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(pc.ActivePageIndex(), 0);
}

TEST_F(FormTest, FocusLeavesASheetThatIsHidden) {
  g.Focus("LstvProp1");
  Pages("PageProp").SetActivePageIndex(3);
  EXPECT_EQ(form.window().FocusedControl(), form.Find("PageProp"));
}

TEST_F(FormTest, ContextRequestsOnThePageControl) {
  HeadlessPageControl& pc = Pages("PageProp");
  std::vector<dialog::Point> asked;
  pc.OnContextPopup = [&](dialog::PageControl&, dialog::Point p, bool& handled) {
    asked.push_back(p);
    handled = true;
  };
  ASSERT_TRUE(g.RightClick("PageProp", 70, 10));
  EXPECT_EQ(pc.ActivePageIndex(), 0);  // a right press picks no tab
  EXPECT_FALSE(g.ContextKey("PageProp"));  // it has not the focus
  g.Focus("PageProp");
  EXPECT_TRUE(g.ContextKey("PageProp"));
  EXPECT_EQ(asked, (std::vector<dialog::Point>{{70, 10}, {-1, -1}}));
}

}  // namespace
}  // namespace velko::headless
