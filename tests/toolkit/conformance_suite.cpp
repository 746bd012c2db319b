// The gesture scripts and what each must raise, whatever the toolkit. The
// expected logs are what the real windows (Qt and Win32) raise.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "conformance.h"
#include "dialog/layout.h"
#include "support/list_notifications.h"

namespace velko::conformance {

using dialog::Rect;
using dialog::ShiftState;
using dialog::WidgetKind;
using dialog::WidgetSpec;

namespace {

// Widgets go into the tree in order, children after the page control they name as parent. Bounds
// are left, top, right, bottom, so the Cancel button's {387, 264, 472, 289} is 85 by 25.
dialog::FormTree BuildConformanceForm() {
  dialog::FormTree t;
  t.windowName = "Frm";
  t.caption = "Conformance";
  t.clientWidth = 480;
  t.clientHeight = 300;
  t.outerWidth = 488;
  t.outerHeight = 334;
  t.minOuterWidth = 300;
  t.minOuterHeight = 200;
  t.font = dialog::Font{"Arial", 12, false};
  // The caller sets the remaining fields through the returned reference, so the lambda must return
  // WidgetSpec& and not a copy. Finish with one reference before the next call: in a vector,
  // another push_back may move the elements.
  auto add = [&](WidgetKind kind, const std::string& name, const std::string& parent, Rect bounds) -> WidgetSpec& {
    WidgetSpec w;
    w.kind = kind;
    w.name = name;
    w.parent = parent;
    w.bounds = bounds;
    t.widgets.push_back(w);
    return t.widgets.back();
  };
  WidgetSpec& list = add(WidgetKind::ListView, kList, t.windowName, {8, 8, 238, 248});
  list.checkBoxes = true;
  list.columns = {dialog::ColumnSpec{"Name", 0, 0}};
  const Rect pagesAt{246, 8, 472, 248};
  add(WidgetKind::PageControl, kPages, t.windowName, pagesAt);
  // The sheets' bounds are worked out from the page control's size, here 226 by 240, and the font,
  // so they follow if pagesAt changes.
  const Rect sheet = dialog::TabSheetBounds(pagesAt.Width(), pagesAt.Height(), t.font);
  for (int i = 0; i < 3; ++i) {
    WidgetSpec& s = add(WidgetKind::TabSheet, "Sheet" + std::to_string(i), kPages, sheet);
    // Tags 10, 11 and 12 differ from the page indexes, so a log line can tell which sheet sits at
    // an index after a move.
    s.tag = 10 + i;
    s.caption = std::string("Tab") + static_cast<char>('A' + i);
  }
  WidgetSpec& cancel = add(WidgetKind::PushButton, kCancel, t.windowName, {387, 264, 472, 289});
  cancel.anchors = dialog::Anchors{false, false, true, true};
  cancel.caption = "Cancel";
  // The Escape script needs both this flag and the modal result: it expects "cancel click"
  // followed by "close query".
  cancel.cancel = true;
  cancel.modalResult = dialog::ModalResult::Cancel;
  // The timer scripts count on these 600 ms. Their waits of 300 and 450 ms add up to more than one
  // interval, while 450 alone is less.
  t.timers = {dialog::TimerSpec{kTimer, 600, false}};
  return t;
}

// Each word brings its own leading space, so the result can be appended to any text and is empty
// when neither key is held. Alt is not written.
std::string Mods(ShiftState s) { return std::string(s.shift ? " shift" : "") + (s.ctrl ? " ctrl" : ""); }

std::string ButtonName(dialog::MouseButton b) {
  return b == dialog::MouseButton::Left ? "left" : b == dialog::MouseButton::Right ? "right" : "middle";
}

}  // namespace

// The tree is built on the first call and shared afterwards, so the reference stays good between
// tests and each driver builds from the same description.
const dialog::FormTree& ConformanceForm() {
  static const dialog::FormTree tree = BuildConformanceForm();
  return tree;
}

namespace {

constexpr int kRows = 6;
// The fields are positional, shift first and ctrl second.
constexpr ShiftState kShift{true, false, false};
constexpr ShiftState kCtrl{false, true, false};

// The form of one script, its widgets' notifications logged as text.
struct Scene {
  // Get reads form, so form has to be initialised before the widgets. That order comes from the
  // member declarations below, not from this list.
  explicit Scene(Driver& driver)
      : d(driver),
        form(driver.Form()),
        list(Get<dialog::ListView>(kList)),
        pages(Get<dialog::PageControl>(kPages)),
        cancel(Get<dialog::Button>(kCancel)),
        timer(*form.FindTimer(kTimer)) {}

  template <class W>
  W& Get(const char* name) {
    // A widget of another type gives null here just as a missing one does, so both end in the
    // exception that names the widget.
    W* w = dynamic_cast<W*>(form.Find(name));
    if (!w) throw std::logic_error(std::string("no widget ") + name);
    return *w;
  }

  // Rows "r0" to "r5", rows 0 and 2 ticked, nothing selected; then every
  // notification from here on is logged.
  void Prepare() {
    // The rows are filled before any handler is set, so adding and ticking them leaves nothing in
    // the log.
    for (int i = 0; i < kRows; ++i) {
      dialog::ListItem& row = list.Add();
      row.SetCaption("r" + std::to_string(i));
      row.SetChecked(i == 0 || i == 2);
    }
    // The "changing", "change" and "select" lines of the expected logs come from this recorder;
    // the handlers below write the others. They capture this, so the scene must stay at its
    // address while they are set.
    testing::RecordNotifications(list, log);
    list.OnMouseDown = [this](dialog::ListView& l, dialog::MouseButton b, ShiftState s, int x, int y) {
      // A press below the last row has no item and logs "none", which is how the rubber band
      // scripts show that they began in empty space.
      dialog::ListItem* at = l.ItemAt(x, y);
      Note("down " + ButtonName(b) + Mods(s) + " on " + (at ? std::to_string(at->Index()) : "none"));
    };
    list.OnMouseUp = [this](dialog::ListView&, dialog::MouseButton b, ShiftState, int, int) {
      Note("up " + ButtonName(b));
    };
    list.OnContextPopup = [this](dialog::ListView& l, dialog::Point, bool&) {
      // Focus is read at the moment the menu is asked for, so the log shows whether the right
      // click had already focused the list.
      Note(std::string("context, list focused ") + (l.Focused() ? "yes" : "no"));
    };
    // Shift, ctrl and alt on their own are left out: not every toolkit
    // reports them, and no gesture here is about them.
    list.OnKeyDown = [this](dialog::ListView&, int key, ShiftState s) {
      // The range test leaves out ctrl only because its code lies between those of Shift and Alt.
      if (key < vk::Shift || key > vk::Alt) Note("key " + std::to_string(key) + Mods(s));
    };
    pages.OnChange = [this](dialog::PageControl& p) { Note("tab change to " + std::to_string(p.ActivePageIndex())); };
    pages.OnMouseDown = [this](dialog::PageControl& p, dialog::MouseButton b, ShiftState, int x, int y) {
      // The tab under the pointer and the active page are logged together. When they agree, as in
      // "on 2, active 2", the page had changed before the press was heard.
      Note("tab down " + ButtonName(b) + " on " + std::to_string(p.IndexOfTabAt(x, y)) + ", active " +
           std::to_string(p.ActivePageIndex()));
    };
    cancel.OnClick = [this](dialog::Button&) { Note("cancel click"); };
    // The bool is left as it came, so logging does not alter the answer to the close request.
    form.window().OnCloseQuery = [this](dialog::Window&, bool&) { Note("close query"); };
    timer.OnTimer = [this](dialog::Timer&) { Note("timer"); };
  }

  void Note(const std::string& line) { log.push_back(line); }

  // The rows' state in one line: "ticked 0 2, selected 1, focus 1".
  void NoteRows() {
    // With no matching row the bare word remains, as in "ticked 0 2, selected, focus none". Focus
    // is reported apart from selection because a row can have one without the other.
    std::string ticked = "ticked", selected = "selected";
    for (int i = 0; i < list.Count(); ++i) {
      if (list.Item(i).Checked()) ticked += " " + std::to_string(i);
      if (list.Item(i).Selected()) selected += " " + std::to_string(i);
    }
    dialog::ListItem* focus = list.FocusedItem();
    Note(ticked + ", " + selected + ", focus " + (focus ? std::to_string(focus->Index()) : "none"));
  }
  // The sheets by tag in display order, the active one, the tab each tab's middle hits.
  void NoteSheets() {
    std::string line = "sheets";
    for (int i = 0; i < pages.PageCount(); ++i) line += " " + std::to_string(pages.Page(i).Tag());
    line += ", active " + std::to_string(pages.ActivePageIndex()) + ", tabs hit";
    for (int i = 0; i < pages.PageCount(); ++i) {
      // Each tab's middle is sent back through the hit test, so "tabs hit 0 1 2" means that
      // drawing positions and hit testing agree, also after a sheet has moved.
      const Rect r = pages.TabRect(i);
      line += " " + std::to_string(pages.IndexOfTabAt((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    Note(line);
  }
  void NoteBounds(dialog::Widget& w) {
    const Rect r = w.Bounds();
    Note(w.Name() + " at " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) +
         "x" + std::to_string(r.Height()));
  }

  // The scene owns only the log; the rest is borrowed from the driver, which therefore has to
  // outlive it.
  Driver& d;
  dialog::FormInstance& form;
  dialog::ListView& list;
  dialog::PageControl& pages;
  dialog::Button& cancel;
  dialog::Timer& timer;
  std::vector<std::string> log;
};

// before brings the form to a starting state and run performs the gestures under test. expected is
// compared whole, so an extra, missing or reordered notification fails the script.
struct Script {
  // Also used as the GoogleTest parameter name, so it must be unique and made of letters, digits
  // or underscores.
  const char* name;
  std::function<void(Scene&)> before;  // not logged
  std::function<void(Scene&)> run;
  std::vector<std::string> expected;
};

// For scripts that start straight from the state Prepare leaves.
void Nothing(Scene&) {}

const Script kScripts[] = {
    // A click on a check box ticks the row, then is the list's press.
    {"CheckBoxClickTicksThenIsAPress", Nothing,
     [](Scene& s) {
       // Row 1 starts unticked, and "changing" still reports that old state. The press is logged
       // after the tick, and neither selection nor focus moves.
       s.d.ClickCheckBox(s.list, 1);
       s.NoteRows();
     },
     {"changing 1 unticked", "change 1 state", "down left on 1", "up left", "ticked 0 1 2, selected, focus none"}},
    {"PlainClickSelectsTheRowAlone", [](Scene& s) { s.d.ClickRow(s.list, 0, {}); },
     [](Scene& s) {
       // Row 0 reports twice: first it loses the selection, then the focus, which has no "select"
       // line. Row 3 gains both in a single change.
       s.d.ClickRow(s.list, 3, {});
       s.NoteRows();
     },
     {"changing 0 ticked", "change 0 state", "select 0 off", "changing 0 ticked", "change 0 state",
      "changing 3 unticked", "change 3 state", "select 3 on", "down left on 3", "up left",
      "ticked 0 2, selected 3, focus 3"}},
    {"ShiftClickSelectsTheRangeFromTheLastClick", [](Scene& s) { s.d.ClickRow(s.list, 1, {}); },
     [](Scene& s) {
       // Rows 2 and 3 join first, then the focus leaves row 1, and row 4 takes focus and selection
       // together. Row 1 was already selected, so it gets no "select 1 on".
       s.d.ClickRow(s.list, 4, kShift);
       s.NoteRows();
     },
     {"changing 2 ticked", "change 2 state", "select 2 on", "changing 3 unticked", "change 3 state",
      "select 3 on", "changing 1 unticked", "change 1 state", "changing 4 unticked", "change 4 state",
      "select 4 on", "down left shift on 4", "up left", "ticked 0 2, selected 1 2 3 4, focus 4"}},
    {"CtrlClickTogglesOneRow", [](Scene& s) { s.d.ClickRow(s.list, 1, {}); },
     [](Scene& s) {
       s.d.ClickRow(s.list, 3, kCtrl);
       // The second click takes row 1 out of the selection but still moves the focus there, hence
       // "selected 3, focus 1" at the end.
       s.d.ClickRow(s.list, 1, kCtrl);
       s.NoteRows();
     },
     {"changing 1 unticked", "change 1 state", "changing 3 unticked", "change 3 state", "select 3 on",
      "down left ctrl on 3", "up left", "changing 3 unticked", "change 3 state", "changing 1 unticked",
      "change 1 state", "select 1 off", "down left ctrl on 1", "up left",
      "ticked 0 2, selected 3, focus 1"}},
    {"RubberBandSelectsTheRowsItCrosses", [](Scene& s) { s.d.ClickRow(s.list, 1, {}); },
     [](Scene& s) {
       // The plain press clears row 1 before it is heard, and the band up to row 3 then takes in
       // rows 3, 4 and 5. The focus stays on row 1, and no "up left" is expected after a band.
       s.d.Band(s.list, 3, {});
       s.NoteRows();
     },
     {"changing 1 unticked", "change 1 state", "select 1 off", "down left on none", "changing 3 unticked",
      "change 3 state", "select 3 on", "changing 4 unticked", "change 4 state", "select 4 on",
      "changing 5 unticked", "change 5 state", "select 5 on", "ticked 0 2, selected 3 4 5, focus 1"}},
    {"CtrlRubberBandKeepsTheRowsSelectedBefore", [](Scene& s) { s.d.ClickRow(s.list, 0, {}); },
     [](Scene& s) {
       // With ctrl held the press clears nothing, so row 0 stays selected while the band adds rows
       // 4 and 5.
       s.d.Band(s.list, 4, kCtrl);
       s.NoteRows();
     },
     {"down left ctrl on none", "changing 4 unticked", "change 4 state", "select 4 on",
      "changing 5 unticked", "change 5 state", "select 5 on", "ticked 0 2, selected 0 4 5, focus 0"}},
    {"SpaceTicksTheFocusedRow", [](Scene& s) { s.d.ClickRow(s.list, 1, {}); },
     [](Scene& s) {
       // The key is heard before the tick changes, so "key 32" comes first and "changing" still
       // says unticked.
       s.d.Key(s.list, vk::Space, {});
       s.NoteRows();
     },
     {"key 32", "changing 1 unticked", "change 1 state", "ticked 0 1 2, selected 1, focus 1"}},
    {"DownMovesTheMarkAndSelectsTheNextRowAlone", [](Scene& s) { s.d.ClickRow(s.list, 1, {}); },
     [](Scene& s) {
       // Row 1 reports twice, once for the selection and once for the focus, before row 2 gains
       // both.
       s.d.Key(s.list, vk::Down, {});
       s.NoteRows();
     },
     {"key 40", "changing 1 unticked", "change 1 state", "select 1 off", "changing 1 unticked",
      "change 1 state", "changing 2 ticked", "change 2 state", "select 2 on",
      "ticked 0 2, selected 2, focus 2"}},
    {"ShiftUpExtendsTheSelection", [](Scene& s) { s.d.ClickRow(s.list, 3, {}); },
     [](Scene& s) {
       // The range keeps its fixed end at row 3 while the focus walks up: the first press adds row
       // 2, the second row 1. Each time the row losing the focus reports first.
       s.d.Key(s.list, vk::Up, kShift);
       s.d.Key(s.list, vk::Up, kShift);
       s.NoteRows();
     },
     {"key 38 shift", "changing 3 unticked", "change 3 state", "changing 2 ticked", "change 2 state",
      "select 2 on", "key 38 shift", "changing 2 ticked", "change 2 state", "changing 1 unticked",
      "change 1 state", "select 1 on", "ticked 0 2, selected 1 2 3, focus 1"}},
    // The focused list hears Escape before Cancel takes it.
    {"EscapeOnAFocusedListReachesTheListBeforeCancel", [](Scene& s) { s.d.ClickRow(s.list, 1, {}); },
     [](Scene& s) { s.d.Key(s.list, vk::Escape, {}); }, {"key 27", "cancel click", "close query"}},
    {"RightClickOnAnUnselectedRowSelectsItThenAsksForTheMenu", [](Scene& s) { s.d.ClickRow(s.list, 0, {}); },
     [](Scene& s) {
       // The order matters: the row is selected before the press is heard, and the menu is asked
       // for only after the release, with the list focused.
       s.d.RightClick(s.list, 3);
       s.NoteRows();
     },
     {"changing 0 ticked", "change 0 state", "select 0 off", "changing 0 ticked", "change 0 state",
      "changing 3 unticked", "change 3 state", "select 3 on", "down right on 3", "up right",
      "context, list focused yes", "ticked 0 2, selected 3, focus 3"}},
    {"TabClickPicksTheSheetBeforeThePressIsHeard", Nothing,
     [](Scene& s) {
       // OnChange comes before OnMouseDown, so the press handler already sees sheet 2 as active.
       s.d.ClickTab(s.pages, 2);
       s.NoteSheets();
     },
     {"tab change to 2", "tab down left on 2, active 2", "sheets 10 11 12, active 2, tabs hit 0 1 2"}},
    {"MovedSheetKeepsItsTagAndActiveStateAndItsTabAnswersClicks", [](Scene& s) { s.d.ClickTab(s.pages, 1); },
     [](Scene& s) {
       // Moving the active sheet, tag 11, from index 1 to 2 turns the order into 10 12 11. The
       // active index follows it to 2 without a "tab change" line.
       s.pages.MoveSheet(s.pages.Page(1), 2);
       s.NoteSheets();
       s.d.ClickTab(s.pages, 0);
       s.NoteSheets();
     },
     {"sheets 10 12 11, active 2, tabs hit 0 1 2", "tab change to 0", "tab down left on 0, active 0",
      "sheets 10 12 11, active 0, tabs hit 0 1 2"}},
    // Switching on a running timer keeps its wait: it fires 600 ms after the start.
    {"TimerSwitchedOnAgainWhileRunningKeepsItsWait", Nothing,
     [](Scene& s) {
       s.timer.SetEnabled(true);
       s.d.Wait(300);
       // Were the wait restarted here, at 300 ms, the timer would be due at 900 and "750 ms" would
       // stand alone in the log. Due at 600, it comes first.
       s.timer.SetEnabled(true);
       s.d.Wait(450);
       s.Note("750 ms");
       s.timer.SetEnabled(false);
     },
     {"timer", "750 ms"}},
    // A new interval starts the wait again: 600 ms after the change.
    {"TimerGivenAnIntervalWhileRunningWaitsAfresh", Nothing,
     [](Scene& s) {
       s.timer.SetEnabled(true);
       s.d.Wait(300);
       // The value is the same as before, yet setting it must restart the wait: due at 300 + 600 =
       // 900 ms, the timer is silent at 750 and has fired by 1100.
       s.timer.SetInterval(600);
       s.d.Wait(450);
       s.Note("750 ms");
       s.d.Wait(350);
       s.Note("1100 ms");
       s.timer.SetEnabled(false);
     },
     {"750 ms", "timer", "1100 ms"}},
    {"ResizedWindowMovesTheButtonAnchoredBottomRight", Nothing,
     [](Scene& s) {
       // The client area grows from 480 by 300 by 100 each way, so the button goes from 387,264 to
       // 487,364 and keeps its size.
       s.d.ResizeClient(580, 400);
       s.NoteBounds(s.cancel);
     },
     {"Cancel at 487,364 85x25"}},
    // Once the dialog has placed a widget, the layout leaves it alone.
    {"ButtonPlacedByTheDialogIsLeftAloneOnResize", Nothing,
     [](Scene& s) {
       // The size stays 85 by 25, so only the position in the log can show whether the layout
       // moved the button afterwards.
       s.cancel.SetBounds(Rect{20, 260, 105, 285});
       s.d.ResizeClient(580, 400);
       s.NoteBounds(s.cancel);
     },
     {"Cancel at 20,260 85x25"}},
};

// Names the script in failure messages rather than dumping its bytes.
void PrintTo(const Script& script, std::ostream* os) { *os << script.name; }

class Conformance : public ::testing::TestWithParam<Script> {};

// Every script gets a fresh driver and form, so none depends on what another left behind. The
// scene is declared after the driver and so is destroyed before it, as its references require.
TEST_P(Conformance, RaisesWhatTheRealWindowsRaise) {
  const Script& script = GetParam();
  std::unique_ptr<Driver> driver = MakeDriver();
  Scene scene(*driver);
  scene.Prepare();
  script.before(scene);
  // Handlers are already live during before, so its lines are dropped here and the log starts with
  // the gesture under test.
  scene.log.clear();
  script.run(scene);
  EXPECT_EQ(scene.log, script.expected);
}

INSTANTIATE_TEST_SUITE_P(Gestures, Conformance, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velko::conformance
