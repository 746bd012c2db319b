// Moving property pages by a long press on a tab and a release on another,
// and the tab strip scrolling while the button is held near its ends.
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "store/ini_document.h"

namespace velko::dialog::testing {
namespace {

using headless::HeadlessPageControl;
using testing::PrintTo;  // rows print as their names

constexpr ShiftState kLeftHeld{.left = true};

// Stands in for PageProp: forwards to the real control, fails on one
// operation, and can answer the tab hit test from a script.
class ScriptedPageControl : public PageControl {
 public:
  explicit ScriptedPageControl(PageControl& real) : real_(real) {}
  std::string failOn;
  // Mutable because IndexOfTabAt is const but uses up one answer per call. Once the answers have
  // run out the real control is asked again.
  mutable std::deque<int> tabHits;  // answers of IndexOfTabAt while not empty
  // Holds the arguments of the ScrollTabs calls that were let through, in order. A refused call
  // throws before it gets here and leaves no entry.
  std::vector<int> scrolls;

  WidgetKind Kind() const override { return real_.Kind(); }
  const std::string& Name() const override { return real_.Name(); }
  Widget* Parent() const override { return real_.Parent(); }
  void SetParent(Widget& p) override { real_.SetParent(p); }
  int Tag() const override { return real_.Tag(); }
  void SetTag(int t) override { real_.SetTag(t); }
  std::string Caption() const override { return real_.Caption(); }
  void SetCaption(const std::string& c) override { real_.SetCaption(c); }
  std::string Hint() const override { return real_.Hint(); }
  void SetHint(const std::string& h) override { real_.SetHint(h); }
  bool Enabled() const override { return real_.Enabled(); }
  void SetEnabled(bool e) override { real_.SetEnabled(e); }
  bool Visible() const override { return real_.Visible(); }
  void SetVisible(bool v) override { real_.SetVisible(v); }
  Font GetFont() const override { return real_.GetFont(); }
  void SetFont(const Font& f) override { real_.SetFont(f); }
  void SetFocus() override {
    Fail("SetFocus");
    real_.SetFocus();
  }
  bool Focused() const override { return real_.Focused(); }
  Rect Bounds() const override {
    Fail("Bounds");
    return real_.Bounds();
  }
  void SetBounds(const Rect& b) override { real_.SetBounds(b); }
  int ClientWidth() const override { return real_.ClientWidth(); }
  int ClientHeight() const override { return real_.ClientHeight(); }
  Point ScreenToClient(Point p) const override { return real_.ScreenToClient(p); }
  Point ClientToScreen(Point p) const override { return real_.ClientToScreen(p); }

  int PageCount() const override { return real_.PageCount(); }
  TabSheet& Page(int i) const override { return real_.Page(i); }
  TabSheet* ActivePage() const override { return real_.ActivePage(); }
  int ActivePageIndex() const override { return real_.ActivePageIndex(); }
  void SetActivePageIndex(int i) override { real_.SetActivePageIndex(i); }
  void SetActivePage(TabSheet& s) override { real_.SetActivePage(s); }
  // The refusal comes before the script, so a failing call does not use up an answer. With tabHits
  // = {4, 2} the first call gives 4, the second 2, and the third asks the real control about x and
  // y.
  int IndexOfTabAt(int x, int y) const override {
    Fail("IndexOfTabAt");
    if (tabHits.empty()) return real_.IndexOfTabAt(x, y);
    int hit = tabHits.front();
    tabHits.pop_front();
    return hit;
  }
  Rect TabRect(int i) const override { return real_.TabRect(i); }
  void MoveSheet(TabSheet& s, int i) override { real_.MoveSheet(s, i); }
  void ScrollTabs(int n) override {
    Fail("ScrollTabs");
    scrolls.push_back(n);
    real_.ScrollTabs(n);
  }

 private:
  // Throws before the real control is touched, so a refused operation has no effect there. The
  // failure tests search the message box for "page control refused".
  void Fail(const char* op) const {
    if (failOn == op) throw std::runtime_error(std::string("page control refused ") + op);
  }
  PageControl& real_;
};

// Puts a scripted control in the dialog's place for one scope.
class Substitute {
 public:
  // Remembers the dialog's control before replacing it. Members are initialised in the order of
  // their declaration, so real_ has to be declared ahead of scripted, which is built from it.
  Substitute(TFrmCustom& dialog, headless::HeadlessSystem& system)
      : dialog_(dialog), system_(system), real_(*dialog.PageProp), scripted(real_) {
    dialog_.PageProp = &scripted;
  }
  ~Substitute() {
    dialog_.PageProp = &real_;
    // The scripted control is destroyed right after this body. A capture still held by it would
    // leave the system with a pointer to a dead object, so it is released here, after the dialog
    // has got its own control back.
    if (system_.Captured() == &scripted) system_.ReleaseCapture();
  }
  // Copying is ruled out because a second object would put the control back once more, while the
  // dialog's pointer still refers to the member inside the first one.
  Substitute(const Substitute&) = delete;
  Substitute& operator=(const Substitute&) = delete;

 private:
  TFrmCustom& dialog_;
  headless::HeadlessSystem& system_;
  PageControl& real_;

 public:
  // Declared last on purpose of the initialisation order, and public so that tests can set failOn
  // or tabHits while the substitute is in place.
  ScriptedPageControl scripted;
};

class DragTabsTest : public DialogTest {
 public:  // the case tables reach these
  using DialogTest::dlg;
  using DialogTest::g;
  // Finds the control in the form, not through the dialog's pointer. It therefore yields the real
  // control even while a Substitute is active, and order and scroll position are read from there.
  HeadlessPageControl& Pages() { return form().Get<HeadlessPageControl>("PageProp"); }

  // Captions short enough for all eight tabs to fit into the strip.
  void ShortCaptions() {
    // TabsProp is indexed by the original page number, so page i is called "T" plus i wherever its
    // tab may stand later. The ASSERT catches a strip that is still too narrow.
    for (int i = 0; i < 8; ++i) dlg().TabsProp[i]->SetCaption("T" + std::to_string(i));
    ASSERT_TRUE(Pages().AllTabsFit());
  }

  // The tag of a sheet is its original page number and moves along with it. Read from left to
  // right the tags give the new order: {0, 2, 3, 4, 1, 5, 6, 7} means that page 1 now stands at
  // place 4.
  std::vector<int> Tags() {
    std::vector<int> out;
    for (int i = 0; i < Pages().PageCount(); ++i) out.push_back(Pages().Page(i).Tag());
    return out;
  }

  void Press(Point p, MouseButton b = MouseButton::Left) { ASSERT_TRUE(g().MouseDown("PageProp", b, {}, p.x, p.y)); }
  void Release(Point p, MouseButton b = MouseButton::Left) { g().MouseUp("PageProp", b, {}, p.x, p.y); }
  // The height stays at 10, so the tests vary x alone. x may be negative or beyond the width, as
  // when the pointer leaves the control with the button held.
  void MoveTo(int x, ShiftState s = kLeftHeld) { g().MouseMove("PageProp", s, x, 10); }
  Point Tab(int index) { return g().TabPoint("PageProp", index); }

  // A press on the first tab in view, held long enough to scroll, then a
  // move into a zone.
  void StartScrolling(int zoneX) {
    // Tab 0 may be out of view after an earlier ScrollTabs, so the press goes to whichever tab is
    // the first one visible.
    Press(Tab(Pages().FirstVisibleTab()));
    // A move sooner than 150 ms after the press does not start the scroll, so this wait is the
    // shortest one that works.
    g().Wait(150);
    MoveTo(zoneX);
    ASSERT_TRUE(dlg().TmrImgProp->Enabled());
  }

  headless::CaptureEvent LastCapture() {
    const auto& log = form().headlessSystem().CaptureLog();
    return log.empty() ? headless::CaptureEvent{false, "(nothing yet)"} : log.back();
  }
  Timer& TabTimer() { return *dlg().TmrImgProp; }
};

struct ReorderCase {
  const char* name;
  // Places in the strip before the move. As the pages are still in their original order then, from
  // is also the page number.
  int from, onto;
  std::vector<int> tags;
};

class DragTabsReorder : public DragTabsTest, public ::testing::WithParamInterface<ReorderCase> {};

// Checks that the move concerns the sheet itself: its list, caption, tag and row count must come
// along, and it must stay the active page at its new place.
TEST_P(DragTabsReorder, AHeldPressReleasedOnAnotherTabMovesThePageThere) {
  const ReorderCase& c = GetParam();
  Open();
  ShortCaptions();
  // Taken before the press, while the tabs stand in their old order. The release therefore hits
  // the place that c.onto named at the start.
  const Point onto = Tab(c.onto);
  Press(Tab(c.from));
  // The press alone already makes the list of the pressed page the active one. The same is
  // expected after the drop, so the move must not switch to the list of the tab it landed on.
  ASSERT_EQ(dlg().ActiveList, dlg().LstvProp[c.from]);
  const int rows = dlg().LstvProp[c.from]->Count();
  // Exactly the shortest hold that counts as a drag. No move is sent in between, so the scroll
  // timer does not come into play.
  g().Wait(250);
  Release(onto);

  EXPECT_EQ(Tags(), c.tags);
  TabSheet* active = Pages().ActivePage();
  ASSERT_NE(active, nullptr);
  // The array keeps the original numbering after a move, while PageIndex below gives the new
  // place. For "1 onto 4" the sheet is TabsProp[1] with the index 4.
  EXPECT_EQ(active, dlg().TabsProp[c.from]) << "the moved sheet stays active";
  EXPECT_EQ(active->PageIndex(), c.onto);
  EXPECT_EQ(active->Tag(), c.from);
  EXPECT_EQ(active->Caption(), "T" + std::to_string(c.from));
  EXPECT_EQ(dlg().LstvProp[c.from]->Parent(), active);
  EXPECT_EQ(dlg().LstvProp[c.from]->Count(), rows);
  EXPECT_EQ(dlg().ActiveList, dlg().LstvProp[c.from]);
  EXPECT_TRUE(dlg().PropChanged);
  EXPECT_FALSE(dlg().DirChanged);
  EXPECT_TRUE(OkEnabled());
  EXPECT_EQ(Pages().FirstVisibleTab(), 0) << "all tabs fit: nothing to scroll";
}

INSTANTIATE_TEST_SUITE_P(Moves, DragTabsReorder,
                         ::testing::ValuesIn(std::vector<ReorderCase>{
                             {"1 onto 4", 1, 4, {0, 2, 3, 4, 1, 5, 6, 7}},
                             {"3 onto 0", 3, 0, {3, 0, 1, 2, 4, 5, 6, 7}},
                             {"0 onto 7", 0, 7, {1, 2, 3, 4, 5, 6, 7, 0}},
                             {"7 onto 0", 7, 0, {7, 0, 1, 2, 3, 4, 5, 6}},
                         }),
                         NameOfRow());

struct ReleaseCase {
  const char* name;
  // Set as the system's tick count just before the press, so the time of the release can be
  // calculated and the wrap of the 32-bit counter can be provoked.
  std::uint32_t startTick;
  int holdMs;
  MouseButton button;
  // Evaluated before the press. It takes the test because the points depend on where the tabs are,
  // which is known only once the dialog is open.
  std::function<Point(DragTabsTest&)> where;
  bool moves;
};

Point Tab4(DragTabsTest& t) { return t.Tab(4); }

class DragTabsRelease : public DragTabsTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Both the hold and the place decide: 249 ms on another tab moves nothing, and neither does a full
// second on the pressed tab or off the tabs. The time and the end of the capture are expected in
// each case.
TEST_P(DragTabsRelease, OnlyALeftReleaseAQuarterSecondLaterOnAnotherTabMoves) {
  const ReleaseCase& c = GetParam();
  Open();
  ShortCaptions();
  form().headlessSystem().SetTickCount(c.startTick);
  const Point at = c.where(*this);
  Press(Tab(1), c.button);
  g().Wait(c.holdMs);
  Release(at, c.button);
  g().CloseMenu();

  const std::vector<int> moved{0, 2, 3, 4, 1, 5, 6, 7}, unmoved{0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(Tags(), c.moves ? moved : unmoved);
  EXPECT_EQ(dlg().PropChanged, c.moves);
  EXPECT_EQ(OkEnabled(), c.moves);
  // The time of the release is noted even if nothing moves, also for the right button. The sum
  // wraps like the counter itself: 0xFFFFFFFF - 100 plus 200 gives 99.
  EXPECT_EQ(dlg().PageReleaseTick, c.startTick + static_cast<std::uint32_t>(c.holdMs));
  EXPECT_EQ(LastCapture(), (headless::CaptureEvent{false, ""}));
}

INSTANTIATE_TEST_SUITE_P(Releases, DragTabsRelease,
                         ::testing::ValuesIn(std::vector<ReleaseCase>{
                             {"249 ms", 5000, 249, MouseButton::Left, Tab4, false},
                             {"250 ms", 5000, 250, MouseButton::Left, Tab4, true},
                             {"on the pressed tab", 5000, 1000, MouseButton::Left,
                              [](DragTabsTest& t) { return t.Tab(1); }, false},
                             {"beside the tabs, on the sheet", 5000, 1000, MouseButton::Left,
                              [](DragTabsTest& t) {
                                // The x of tab 4 with a height below the strip. A test of x alone
                                // would wrongly take this for a release on tab 4.
                                return Point{t.Tab(4).x, 100};
                              },
                              false},
                             {"right of the last tab", 5000, 1000, MouseButton::Left,
                              [](DragTabsTest& t) {
                                return Point{t.dlg().PageProp->TabRect(7).right + 5, t.Tab(4).y};
                              },
                              false},
                             {"outside the control", 5000, 1000, MouseButton::Left,
                              [](DragTabsTest& t) {
                                return Point{t.Tab(4).x, -5};
                              },
                              false},
                             {"right button", 5000, 1000, MouseButton::Right, Tab4, false},
                             // The tick count wraps between press and release.
                             {"200 ms across the wrap", 0xFFFFFFFFu - 100, 200, MouseButton::Left, Tab4, false},
                             {"300 ms across the wrap", 0xFFFFFFFFu - 100, 300, MouseButton::Left, Tab4, true},
                         }),
                         NameOfRow());

struct ZoneCase {
  const char* name;
  int afterMs;
  // Measured from the left edge, or from the right edge if fromRight is set. With fromRight the
  // test uses w - x, so 40 means W - 40 and -100 lies 100 pixels beyond the edge.
  int x;  // client x; W is the control's width
  bool fromRight;
  ShiftState shift;
  int tag;  // 0: the timer stays off
};

class DragTabsZone : public DragTabsTest, public ::testing::WithParamInterface<ZoneCase> {};

// Three conditions have to meet: the button is held, at least 150 ms have passed since the press,
// and x is in one of the end zones. The table breaks them one at a time.
TEST_P(DragTabsZone, MovesNearTheEndsStartTheScrollOnlyAfterTheFirst150Ms) {
  const ZoneCase& c = GetParam();
  Open();
  // The width of the bounds and not of the client area, which is what the limits in the table
  // refer to.
  const int w = dlg().PageProp->Bounds().Width();
  Press(Tab(0));
  g().Wait(c.afterMs);
  MoveTo(c.fromRight ? w - c.x : c.x, c.shift);
  EXPECT_EQ(TabTimer().Enabled(), c.tag != 0);
  if (c.tag != 0) {
    EXPECT_EQ(TabTimer().Tag(), c.tag);
  }
}

// The zones differ in size. On the left x = 20 still belongs to the zone and 21 does not; on the
// right it begins at W - 40 and W - 41 is outside. Neither has an outer limit, so -60 and W + 100
// still scroll.
INSTANTIATE_TEST_SUITE_P(Zones, DragTabsZone,
                         ::testing::ValuesIn(std::vector<ZoneCase>{
                             {"149 ms, left end", 149, 0, false, kLeftHeld, 0},
                             {"149 ms, right end", 149, 1, true, kLeftHeld, 0},
                             {"150 ms, x = 20", 150, 20, false, kLeftHeld, -1},
                             {"150 ms, x = 21", 150, 21, false, kLeftHeld, 0},
                             {"150 ms, left of the control", 150, -60, false, kLeftHeld, -1},
                             {"150 ms, W - 41", 150, 41, true, kLeftHeld, 0},
                             {"150 ms, W - 40", 150, 40, true, kLeftHeld, 1},
                             {"beyond the right edge", 800, -100, true, kLeftHeld, 1},
                             {"button not held", 800, 0, false, ShiftState{}, 0},
                         }),
                         NameOfRow());

struct StopCase {
  const char* name;
  void (*stop)(DragTabsTest&);
};

class DragTabsStop : public DragTabsTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(DragTabsStop, AMoveIntoTheMiddlePressOrReleaseStopsTheScroll) {
  Open();
  // The strip already shows its first tab, but the timer runs nevertheless. The stop is thus
  // caused by the step under test and not by reaching the end.
  StartScrolling(0);
  GetParam().stop(*this);
  g().CloseMenu();
  EXPECT_FALSE(TabTimer().Enabled());
}

INSTANTIATE_TEST_SUITE_P(Stops, DragTabsStop,
                         ::testing::Values(StopCase{"move to the middle", [](DragTabsTest& t) { t.MoveTo(100); }},
                                           StopCase{"another press",
                                                    [](DragTabsTest& t) {
                                                      t.Press(t.Tab(t.Pages().FirstVisibleTab()), MouseButton::Right);
                                                    }},
                                           StopCase{"a release anywhere",
                                                    [](DragTabsTest& t) {
                                                      // The point need not be on a tab: the release has to
                                                      // stop the timer wherever it happens.
                                                      t.Release({300, 300});
                                                    }}),
                         NameOfRow());

struct TickCase {
  const char* name;
  int tag;
  int x;  // left: client x; right: pixels right of the client width
  // Milliseconds expected after the first tick. On the right the table fits 310 minus the pixels
  // beyond the edge, held between 100 and 300: 110 beyond gives 200 and 111 gives 199.
  int interval;
};

class DragTabsTick : public DragTabsTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(DragTabsTick, EachTickScrollsOneTabAndSetsTheIntervalFromThePointer) {
  const TickCase& c = GetParam();
  Open();
  ASSERT_FALSE(Pages().AllTabsFit());
  // The intervals for the left side hold for this position only. At x = 0 the expected 268 is 300
  // less the 32 pixels of the left edge, and at x = -100 another 100 are taken off, which gives
  // 168.
  ASSERT_EQ(dlg().PageProp->Bounds().left, 32);
  const int clientWidth = dlg().PageProp->ClientWidth();
  // Scrolling left needs hidden tabs on that side. Eight steps are as many as there are pages, so
  // this reaches the far end.
  if (c.tag == -1) dlg().PageProp->ScrollTabs(8);  // start from the far end
  const int first = Pages().FirstVisibleTab();
  StartScrolling(c.tag == -1 ? 0 : clientWidth - 10);
  ASSERT_EQ(TabTimer().Tag(), c.tag);
  // The run was started from a fixed point in the zone; now the pointer goes to the distance under
  // test. The timer must not stop on the way, as the wait below counts from its start.
  MoveTo(c.tag == -1 ? c.x : clientWidth + c.x);
  ASSERT_TRUE(TabTimer().Enabled()) << "still in its zone";

  g().Wait(300);  // a first run waits the design interval
  // The tag is both the direction and the step: -1 brings the tab before into view, 1 the one
  // after.
  EXPECT_EQ(Pages().FirstVisibleTab(), first + c.tag);
  EXPECT_EQ(TabTimer().Interval(), c.interval);
  EXPECT_EQ(LastCapture(), (headless::CaptureEvent{true, "PageProp"}));
  // The first wait shows that nothing happens 1 ms early, the second that the tick comes on time.
  // The new interval is thus checked by its effect and not only by its value.
  g().Wait(c.interval - 1);
  EXPECT_EQ(Pages().FirstVisibleTab(), first + c.tag);
  g().Wait(1);
  EXPECT_EQ(Pages().FirstVisibleTab(), first + 2 * c.tag);
}

INSTANTIATE_TEST_SUITE_P(Pointers, DragTabsTick,
                         ::testing::ValuesIn(std::vector<TickCase>{
                             {"left, x = 0", -1, 0, 268},
                             {"left, x = 20", -1, 20, 248},
                             {"left, x = -100", -1, -100, 168},
                             {"left, x = -157", -1, -157, 111},
                             {"left, x = -158", -1, -158, 100},
                             {"left, far left", -1, -600, 100},
                             {"right, at W - 40", 1, -40, 300},
                             {"right, 10 beyond", 1, 10, 300},
                             {"right, 110 beyond", 1, 110, 200},
                             {"right, 111 beyond", 1, 111, 199},
                             {"right, 210 beyond", 1, 210, 100},
                             {"right, far beyond", 1, 900, 100},
                         }),
                         NameOfRow());

// Stopping the timer does not restore its design interval. The second run must therefore tick
// after 268 ms, and not after 300 as the first one did.
TEST_F(DragTabsTest, ANewRunWaitsTheIntervalThePreviousRunLeft) {
  Open();
  dlg().PageProp->ScrollTabs(8);
  const int first = Pages().FirstVisibleTab();
  StartScrolling(0);
  g().Wait(300);
  ASSERT_EQ(TabTimer().Interval(), 268);
  MoveTo(100);
  ASSERT_FALSE(TabTimer().Enabled());
  // No new press is needed. The button has been held for longer than 150 ms, so going back into
  // the zone starts the scroll at once.
  MoveTo(0);
  g().Wait(267);
  EXPECT_EQ(Pages().FirstVisibleTab(), first - 1);
  g().Wait(1);
  EXPECT_EQ(Pages().FirstVisibleTab(), first - 2);
}

TEST_F(DragTabsTest, TicksAtTheEndOfTheStripOrWithAllTabsInViewChangeNothing) {
  Open();
  StartScrolling(0);  // already at the first tab
  // Time enough for several ticks. Unlike the row timer, which stops at the first or last row,
  // this one has to keep running until a move, a press or a release ends it.
  g().Wait(2000);
  EXPECT_EQ(Pages().FirstVisibleTab(), 0);
  EXPECT_TRUE(TabTimer().Enabled()) << "the tab timer has no end of its own";

  ShortCaptions();
  // W - 1 lies in the right zone, so the ticks now ask for a scroll to the right. With all tabs in
  // view the first visible one must stay 0.
  StartScrolling(dlg().PageProp->Bounds().Width() - 1);
  g().Wait(2000);
  EXPECT_EQ(Pages().FirstVisibleTab(), 0);
  EXPECT_EQ(Tags(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(dlg().PropChanged);
}

TEST_F(DragTabsTest, TheRowTimerKeepsTheTabGestureFromScrolling) {
  // A tick that finds the row timer running stops itself.
  Open();
  dlg().PageProp->ScrollTabs(8);
  const int first = Pages().FirstVisibleTab();
  StartScrolling(0);
  // The row timer only has to be running, not to tick. The waits until it is switched off add up
  // to 510 ms, far below its 5000.
  dlg().TmrLvItem->SetInterval(5000);
  dlg().TmrLvItem->SetEnabled(true);
  // A tick that gives way to the row timer must not take the capture either. Comparing the length
  // of the log shows that, whatever its last entry was.
  const std::size_t captures = form().headlessSystem().CaptureLog().size();
  g().Wait(300);
  EXPECT_FALSE(TabTimer().Enabled());
  EXPECT_EQ(Pages().FirstVisibleTab(), first);
  EXPECT_EQ(form().headlessSystem().CaptureLog().size(), captures);

  // Moves are ignored while it runs.
  Press(Tab(Pages().FirstVisibleTab()));
  g().Wait(200);
  MoveTo(0);
  EXPECT_FALSE(TabTimer().Enabled());

  // A press only clears the press time and leaves the tab timer alone.
  TabTimer().SetEnabled(true);
  g().Wait(10);
  Press(Tab(Pages().FirstVisibleTab()));
  // Zero stands for no press time. A press made while rows are scrolling is thus not counted as
  // the start of a tab drag.
  EXPECT_EQ(dlg().PagePressTick, 0u);
  EXPECT_TRUE(TabTimer().Enabled());
  TabTimer().SetEnabled(false);
  dlg().TmrLvItem->SetEnabled(false);

  // Once it has stopped, a press takes the time again.
  Press(Tab(Pages().FirstVisibleTab()));
  EXPECT_EQ(dlg().PagePressTick, form().headlessSystem().TickCount());
}

struct FailureCase {
  const char* name;
  // One operation that the handler of this case is known to use: the press sets the focus, the
  // move reads the bounds, the release asks for the tab under the pointer.
  const char* failOn;
  const char* where;
  const char* caption;
  std::function<void(DragTabsTest&)> act;
};

class DragTabsFailure : public DragTabsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DragTabsFailure, EachHandlerReportsItsOwnFailureAndTheDialogGoesOn) {
  const FailureCase& c = GetParam();
  Open();
  ShortCaptions();
  {
    Substitute sub(dlg(), form().headlessSystem());
    sub.scripted.failOn = c.failOn;
    boxes().Clear();
    c.act(*this);
  }
  ExpectOneFailureBox(c.caption, c.where, "page control refused");
  EXPECT_FALSE(window().Closed());
  // The release case fails while looking for the target tab, which comes before the page is moved.
  // The order must therefore be untouched, as it is after the other two failures.
  EXPECT_EQ(Tags(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

INSTANTIATE_TEST_SUITE_P(Handlers, DragTabsFailure,
                         ::testing::ValuesIn(std::vector<FailureCase>{
                             {"press", "SetFocus", "TFrmCustom.PagePropMouseDown: ", "Page Selection Error",
                              [](DragTabsTest& t) { t.Press(t.Tab(1)); }},
                             {"move", "Bounds", "TFrmCustom.PagePropMouseMove: ", "Mouse Moving Error",
                              [](DragTabsTest& t) {
                                t.g().Wait(200);
                                t.MoveTo(0);
                              }},
                             {"release", "IndexOfTabAt", "TFrmCustom.PagePropMouseUp: ", "Page Order Changing Error",
                              [](DragTabsTest& t) {
                                t.Press(t.Tab(1));
                                t.g().Wait(300);
                                t.Release(t.Tab(2));
                              }},
                         }),
                         NameOfRow());

TEST_F(DragTabsTest, AFailedTickStillRenewsTheCaptureAndTheInterval) {
  Open();
  Substitute sub(dlg(), form().headlessSystem());
  StartScrolling(0);
  // Set once the scroll is running, so the press and the move go through and the first call to
  // fail is the one made by the tick.
  sub.scripted.failOn = "ScrollTabs";
  boxes().Clear();
  // With the capture dropped here, a new entry for "PageProp" proves that the tick took it again
  // in spite of its error.
  form().headlessSystem().ReleaseCapture();

  g().Wait(300);
  ASSERT_EQ(boxes().Boxes().size(), 1u);
  EXPECT_EQ(boxes().Boxes()[0].request.caption, "Page Auto Scroll Error");
  EXPECT_EQ(boxes().Boxes()[0].request.text.rfind("TFrmCustom.TmrImgPropTimer: \r", 0), 0u);
  EXPECT_EQ(LastCapture(), (headless::CaptureEvent{true, "PageProp"}));
  EXPECT_TRUE(TabTimer().Enabled());
  // The same 268 as for a tick without an error at x = 0, so the interval is calculated even
  // though the scroll before it was refused.
  EXPECT_EQ(TabTimer().Interval(), 268);
  g().Wait(268);
  EXPECT_EQ(boxes().Boxes().size(), 2u) << "it goes on ticking";
}

struct LineUpCase {
  const char* name;
  int hitAfterMove;  // what lies under the pointer once the tabs are in their new order
  // Expected calls of ScrollTabs after the drop on tab 4. If tab 2 lies under the pointer the
  // strip moves on by 4 - 2 = 2; with the moved tab itself, a higher one or none there, it stays.
  std::vector<int> scrolls;
};

class DragTabsLineUp : public DragTabsTest, public ::testing::WithParamInterface<LineUpCase> {};

TEST_P(DragTabsLineUp, AfterTheMoveTheStripScrollsTheMovedTabBackUnderThePointer) {
  const LineUpCase& c = GetParam();
  Open();
  ShortCaptions();
  Substitute sub(dlg(), form().headlessSystem());
  Press(Tab(1));
  g().Wait(300);
  // The first answer is the target of the drop, the second is what the dialog finds once the page
  // has moved. The script is set after the press, so the press cannot use up an answer.
  sub.scripted.tabHits = {4, c.hitAfterMove};
  Release(Tab(4));
  EXPECT_EQ(Tags(), (std::vector<int>{0, 2, 3, 4, 1, 5, 6, 7}));
  EXPECT_EQ(sub.scripted.scrolls, c.scrolls);
  EXPECT_TRUE(dlg().PropChanged);
}

INSTANTIATE_TEST_SUITE_P(Hits, DragTabsLineUp,
                         ::testing::ValuesIn(std::vector<LineUpCase>{
                             {"a lower tab there", 2, {2}},
                             {"the moved tab there", 4, {}},
                             {"a higher tab there", 6, {}},
                             {"no tab there", -1, {}},
                         }),
                         NameOfRow());

TEST_F(DragTabsTest, SavingAfterMovingTheFirstPageLastWritesThePagesInTheNewOrder) {
  Open();
  ASSERT_FALSE(Pages().AllTabsFit());
  // The person holds the first tab, lets the strip scroll to the far end and
  // drops it on the last tab.
  Press(Tab(0));
  g().Wait(150);
  MoveTo(dlg().PageProp->Bounds().Width() - 10);
  // Eight intervals for eight tabs, enough to reach the far end. The pointer is still inside the
  // control, where the interval stays at 300 ms.
  g().Wait(300 * 8);
  ASSERT_TRUE(TabTimer().Enabled());
  // The place is looked up after the scrolling, when the last tab is in view. Before that the tab
  // would have been elsewhere in the strip.
  Release(Tab(7));
  ASSERT_EQ(Tags(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
  ASSERT_TRUE(dlg().PropChanged);

  ASSERT_TRUE(g().Click("BbtnOk"));
  ASSERT_TRUE(window().Closed());
  store::IniDocument prop(ReadFile(kProp));
  const store::Tables& tables = dlg().Tables;
  std::vector<std::string> defPages, detailPages, itemSections;
  // Walks the pages in their new order, with t as the original number. The captions, lists and
  // tables are still indexed by that number, so the expected lists come out in the order the file
  // must have.
  for (int t : Tags()) {
    const std::string caption = dlg().TabsProp[t]->Caption();
    // Only the pages whose original number is below the size of DefPages belong into the first
    // list. Their number decides and not their new place, so page 0 counts although it now stands
    // last.
    if (t < static_cast<int>(tables.DefPages.size())) defPages.push_back(caption);
    detailPages.push_back(caption);
    // A page without rows is not expected to have an item section in the file, so it is left out
    // of the comparison below.
    if (dlg().LstvProp[t]->Count() > 0) itemSections.push_back(tables.DetailPages.at(t).ItemSection);
  }
  EXPECT_EQ(prop.KeyNames("Def_Pages"), defPages);
  EXPECT_EQ(prop.KeyNames("Detail_Pages"), detailPages);
  EXPECT_EQ(detailPages.back(), dlg().TabsProp[0]->Caption());

  const std::vector<std::string> sections = prop.SectionNames();
  auto detail = std::find(sections.begin(), sections.end(), "Detail_Pages");
  // Without this check detail + 1 would step past the end of the vector if the section were
  // absent.
  ASSERT_NE(detail, sections.end());
  // Compares everything from behind "Detail_Pages" to the end of the file. The item sections must
  // follow the order of the tabs, and no other section may stand between or after them.
  EXPECT_EQ(std::vector<std::string>(detail + 1, sections.end()), itemSections);
  EXPECT_FALSE(dlg().PropChanged);
}

}  // namespace
}  // namespace velko::dialog::testing
