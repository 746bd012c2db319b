// The real window driven only as a person drives it: key and mouse events
// sent to the widgets (never the interface's own operations), answered boxes
// and menus included. What a test sets up beforehand (captions, the clock)
// may use the interface; every step under test is an event.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QToolButton>
#include <utility>

#include "qt_form_fixture.h"
#include "report/message_box.h"
#include "text/codec.h"
#include "toolkit/qt/qt_text.h"

using namespace velko;
using namespace velko::qt_test;

namespace {

// Adds the steps that several tests share: opening and filling the rename editor, moving the focus
// by Tab, and getting hold of an open message box.
class RealInputTest : public QtFormTest {
 protected:
  QLineEdit* Editor() { return static_cast<QLineEdit*>(form_->Node("EdtRename")->qwidget()); }

  // A right click on the active property tab and M in the page menu.
  void OpenRenameEditor() {
    qt::QtPageControl& p = Pages("PageProp");
    // The answer is scheduled before the menu is asked for, because the menu runs its own loop
    // inside sendEvent. The timer fires within that loop; scheduled afterwards, it would never be
    // reached.
    Soon([] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) QTest::keyClick(menu, Qt::Key_M);
    });
    const QPoint tab = TabCentre(p, p.ActivePageIndex());
    QTest::mouseClick(p.tabBar(), Qt::RightButton, {}, tab);
    // A simulated right click gives only press and release. The request for a context menu
    // normally comes from the platform, so it is sent separately, with the position both in the
    // tab bar's coordinates and on the screen.
    QContextMenuEvent request(QContextMenuEvent::Mouse, tab, p.tabBar()->mapToGlobal(tab));
    QApplication::sendEvent(p.tabBar(), &request);
    QApplication::processEvents();
    // A failed assertion here leaves only this helper, not the test that called it; the failure is
    // still recorded.
    ASSERT_TRUE(Editor()->isVisible());
    ASSERT_TRUE(Editor()->hasFocus());
  }
  void TypeNewName(const char* utf8) {
    // With the old name selected, the committed text replaces it instead of being added to it.
    QTest::keyClick(Editor(), Qt::Key_A, Qt::ControlModifier);  // the editor's own select-all
    Type(Editor(), QString::fromUtf8(utf8));
  }
  // Tab until the widget has the focus; false when the focus order never reaches it.
  bool TabTo(QWidget* target) {
    // The limit of 40 presses ends the search when the target is disabled or no focus stop. While
    // nothing has the focus, the key goes to the dialog.
    for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form_->dialog(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
  }
  // Null when no modal window is open or when it is not a message box, so callers test the result
  // before sending it a key.
  QMessageBox* Box() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }
};

// ---- Lists

TEST_F(RealInputTest, TickByMouseAndBySpaceAndSelectWithShiftAndCtrl) {
  qt::QtListView& l = List("LstvProp1");
  QWidget* vp = Tree(l)->viewport();
  const bool first = l.Item(0).Checked();
  const dialog::Rect box = l.CheckBoxRect(0);
  QTest::mouseClick(vp, Qt::LeftButton, {}, OnViewport(l, {(box.left + box.right) / 2, (box.top + box.bottom) / 2}));
  EXPECT_EQ(l.Item(0).Checked(), !first);
  // Space works on the marked row. That it undoes the click shows that a click on the check box
  // also moves the mark to row 0.
  QTest::keyClick(Tree(l), Qt::Key_Space);
  EXPECT_EQ(l.Item(0).Checked(), first);

  // The plain click sets the start of the range, Shift extends it to rows 1 to 3, Ctrl adds row 5
  // and the last Ctrl click takes row 2 out again, which leaves 1, 3 and 5.
  QTest::mouseClick(vp, Qt::LeftButton, {}, RowText(l, 1));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, RowText(l, 3));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, RowText(l, 5));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, RowText(l, 2));
  std::vector<int> selected;
  for (int i = 0; i < l.Count(); ++i)
    if (l.Item(i).Selected()) selected.push_back(i);
  EXPECT_EQ(selected, (std::vector<int>{1, 3, 5}));
  QTest::keyClick(Tree(l), Qt::Key_Down, Qt::ShiftModifier);
  // The Ctrl click on row 2 removed its selection but left the mark there, so one step down leads
  // to row 3.
  EXPECT_EQ(l.FocusedItem(), &l.Item(3));
}

// A list whose sheet has not been shown has no view yet; the first click on
// its tab makes it, with the rows, ticks and selection the dialog gave the
// list meanwhile, in the list's place of the focus order, and taking input.
TEST_F(RealInputTest, AListFirstShownLaterBehavesAsOneShownAtOnce) {
  qt::QtPageControl& pages = Pages("PageProp");
  qt::QtListView& shown = List("LstvProp1");
  qt::QtListView& later = List("LstvProp3");
  EXPECT_TRUE(shown.ViewMade());
  EXPECT_TRUE(List("LstvPropUnusedItem").ViewMade());
  for (const char* name : {"LstvProp2", "LstvProp3", "LstvProp8", "LstvDir1", "LstvDir3"})
    EXPECT_FALSE(List(name).ViewMade()) << name;
  ASSERT_GE(later.Count(), 3);
  // Set while there is no view to hold it, so the selection has to be kept by the list and handed
  // over when the view is made.
  later.Item(1).SetSelected(true);
  const bool ticked = later.Item(0).Checked();
  // The size can be asked for before the view exists. It is compared later with the size of the
  // real view, since code that measured early must not get another answer afterwards.
  const dialog::Point client{later.ClientWidth(), later.ClientHeight()};

  // The focus order from each sheet's tab, by real Tab presses.
  auto tabsFrom = [&](int page, const std::string& list) {
    QTest::mouseClick(pages.tabBar(), Qt::LeftButton, {}, TabCentre(pages, page));
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      qt::QtNode* n = form_->NodeOf(QApplication::focusWidget());
      names.push_back(!n ? "?" : n->desc().name == list ? "the list" : n->desc().name);
    }
    return names;
  };
  const std::vector<std::string> fromFirst = tabsFrom(0, "LstvProp1");
  const std::vector<std::string> fromThird = tabsFrom(2, "LstvProp3");
  // The click inside tabsFrom is what made this view; nothing else in the test shows the third
  // page.
  ASSERT_TRUE(later.ViewMade());
  EXPECT_EQ(fromThird, fromFirst);
  EXPECT_EQ(later.ClientWidth(), client.x);
  EXPECT_EQ(later.ClientHeight(), client.y);

  QTreeView* view = Tree(later);
  EXPECT_EQ(view->model()->rowCount(), later.Count());
  EXPECT_EQ(view->model()->index(2, 0).data().toString(), qt::ToQt(later.Item(2).Caption()));
  EXPECT_TRUE(view->selectionModel()->isRowSelected(1, {}));
  EXPECT_EQ(view->accessibleName(), qt::ToQt(pages.Page(2).Caption()));
  // The view has to fill the widget that held its place until now.
  EXPECT_EQ(view->geometry(), later.qwidget()->rect());

  const dialog::Rect box = later.CheckBoxRect(0);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    OnViewport(later, {(box.left + box.right) / 2, (box.top + box.bottom) / 2}));
  EXPECT_EQ(later.Item(0).Checked(), !ticked);
  EXPECT_TRUE(later.Focused());
}

// A tab bar gets its tabs when its page control is first shown: then they
// carry the captions and the active sheet the program gave it meanwhile, and
// real clicks pick its tabs.
TEST_F(RealInputTest, TabsFirstMadeWhenShownCarryTheCaptionsAndTheActiveSheet) {
  qt::QtPageControl& top = Pages("PageCustom");
  qt::QtPageControl& props = Pages("PageProp");
  qt::QtPageControl& dirs = Pages("PageDir");
  // Compares the number, texts and current index of the tabs with the sheets. The count is
  // asserted first, so the loop never asks for a tab that is not there.
  auto expectTabsAsSheets = [](qt::QtPageControl& pages) {
    const QTabBar* bar = pages.tabBar();
    ASSERT_EQ(bar->count(), pages.PageCount());
    for (int i = 0; i < pages.PageCount(); ++i)
      EXPECT_EQ(bar->tabText(i), qt::ToQtLiteral(pages.Page(i).Caption())) << i;
    EXPECT_EQ(bar->currentIndex(), pages.ActivePageIndex());
  };
  EXPECT_TRUE(props.TabsMade());
  expectTabsAsSheets(props);
  ASSERT_FALSE(dirs.TabsMade());
  ASSERT_EQ(dirs.PageCount(), 3);

  // Both changes are made while the tab bar is still empty. The tabs built by the click on the top
  // tab must show them, although no change is announced after they exist.
  dirs.SetActivePageIndex(1);
  dirs.Page(2).SetCaption(Sjis("改名した頁"));
  QTest::mouseClick(top.tabBar(), Qt::LeftButton, {}, TabCentre(top, 1));
  ASSERT_EQ(top.ActivePageIndex(), 1);
  EXPECT_TRUE(dirs.TabsMade());
  expectTabsAsSheets(dirs);
  EXPECT_EQ(dirs.tabBar()->tabText(2), QString::fromUtf8("改名した頁"));

  QTest::mouseClick(dirs.tabBar(), Qt::LeftButton, {}, TabCentre(dirs, 2));
  EXPECT_EQ(dirs.ActivePageIndex(), 2);
  EXPECT_EQ(dirs.ActivePage(), &dirs.Page(2));
  // The page control reports a tab in its own coordinates and the tab bar in those of the bar, so
  // the bar's left edge has to be added.
  EXPECT_EQ(dirs.TabRect(2).left, dirs.tabBar()->tabRect(2).left() + dirs.tabBar()->geometry().left());
}

TEST_F(RealInputTest, DragARowAndATab) {
  qt::QtListView& l = List("LstvProp1");
  QWidget* vp = Tree(l)->viewport();
  const std::vector<std::string> before = Captions(l);
  QTest::mousePress(vp, Qt::LeftButton, {}, RowText(l, 1));
  // The pointer passes over each row in turn, beginning with the one it pressed, as a hand would
  // move it, instead of jumping to the target.
  for (int r = 1; r <= 3; ++r) QTest::mouseMove(vp, RowText(l, r));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, RowText(l, 3));
  // The dragged row takes the index of the row it is dropped on: the caption from row 1 is now at
  // row 3.
  EXPECT_EQ(Captions(l)[3], before[1]);

  qt::QtPageControl& p = Pages("PageProp");
  const std::vector<int> tags = SheetTags(p);
  QTest::mousePress(p.tabBar(), Qt::LeftButton, {}, TabCentre(p, 1));
  // No move is sent between press and release: the button is held on tab 1 for 300 ms and let go
  // over tab 0, which puts that sheet first.
  QTest::qWait(300);
  QTest::mouseRelease(p.tabBar(), Qt::LeftButton, {}, TabCentre(p, 0));
  EXPECT_EQ(SheetTags(p)[0], tags[1]);
  EXPECT_TRUE(frm_->PropChanged);
}

TEST_F(RealInputTest, TypeAheadFindsTheNextCaptionAndTimesOut) {
  qt::QtListView& l = List("LstvProp1");
  ASSERT_GE(l.Count(), 6);
  const char* captions[] = {"Beta", "alpha", "Apex", "beach", "Alps", "gamma"};
  for (int i = 0; i < 6; ++i) l.Item(i).SetCaption(captions[i]);
  // Cleared after the captions are set, so that the check at the end speaks only of the search.
  frm_->PropChanged = false;
  std::uint32_t now = 1000;
  // The form reads its time from this variable, so the time-out can be passed by adding to a
  // number and the test does not have to wait.
  form_->qtSystem().SetTickSource([&] { return now; });
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 5));

  struct Step {
    const char* keys;
    int wait;  // ms before the keys
    int row;   // the marked and only selected row after them
  };
  // The mark starts at row 5, "gamma". "a" goes round to "alpha" (1), "ap" finds "Apex" (2), and
  // after the pause "a" finds "Alps" (4). "aa" then goes round to "alpha" and on to "Apex" (2),
  // and "B" finds "beach" (3).
  const Step steps[] = {
      {"a", 0, 1},     // the next row from the mark that starts with a, round past the end
      {"p", 100, 2},   // "ap": the search goes on from the mark
      {"s", 100, 2},   // "aps" matches nothing: the mark stays
      {"a", 2000, 4},  // a fresh search after the time-out starts after the mark
      {"aa", 2000, 2}, // the same letter again steps to the next match
      {"B", 2000, 3},  // either case
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.keys);
    // The pause comes before the keys and 50 ms pass after each key. So "p" follows the first "a"
    // by 150 ms and still belongs to the same search, while 2000 ms begin a new one.
    now += s.wait;
    for (const char* k = s.keys; *k; ++k) {
      QTest::keyClick(Tree(l), *k);
      now += 50;
    }
    EXPECT_EQ(l.FocusedItem(), &l.Item(s.row));
    EXPECT_EQ(l.SelCount(), 1);
    EXPECT_TRUE(l.Item(s.row).Selected());
  }
  EXPECT_FALSE(frm_->PropChanged);  // searching marks nothing
}

TEST_F(RealInputTest, LeftAndRightScrollAColumnWiderThanTheList) {
  PickTopTab(1);
  qt::QtListView& l = List("LstvDir1");
  QTreeView* tree = Tree(l);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, RowText(l, 0));
  // Makes the second column twice as wide as the visible area, so that there is something to
  // scroll whatever the size of the window.
  tree->header()->resizeSection(1, tree->viewport()->width() * 2);
  QApplication::processEvents();
  QScrollBar* bar = tree->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  QTest::keyClick(tree, Qt::Key_Right);
  QTest::keyClick(tree, Qt::Key_Right);
  EXPECT_GT(bar->value(), 0);
  // The position reached is kept, so that Left can be seen to move back by some amount. How far
  // one press scrolls is not fixed here.
  const int right = bar->value();
  QTest::keyClick(tree, Qt::Key_Left);
  EXPECT_LT(bar->value(), right);
  EXPECT_EQ(l.FocusedItem(), &l.Item(0));  // the mark stays
}

TEST_F(RealInputTest, RubberBandFromEmptySpaceSelectsTheRowsItCrossesAndCtrlAdds) {
  qt::QtListView& l = List("LstvProp1");
  QTreeView* tree = Tree(l);
  // Room below the rows.
  while (l.Count() > 6) l.Delete(l.Item(l.Count() - 1));
  // Removing rows changes the layout; it has to settle before the height of the viewport is used.
  QApplication::processEvents();
  QWidget* vp = tree->viewport();
  const QPoint empty(40, vp->height() - 4);
  // Makes sure that the chosen point, 4 pixels above the lower edge, really lies on no row.
  // Otherwise the press would start dragging a row instead of a band.
  ASSERT_EQ(l.ItemAt(l.ViewportToClient(empty).x(), l.ViewportToClient(empty).y()), nullptr);

  QTest::mouseClick(vp, Qt::LeftButton, {}, RowText(l, 0));
  QTest::mousePress(vp, Qt::LeftButton, {}, empty);
  EXPECT_EQ(l.SelCount(), 0);  // a press beside the rows clears the selection
  // The band grows upwards from below the last row. At row 4 it covers 4 and 5, at row 3 it covers
  // 3 to 5, and the selection after the release is that of the last position.
  QTest::mouseMove(vp, RowText(l, 4));
  QTest::mouseMove(vp, RowText(l, 3));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, RowText(l, 3));
  std::vector<int> selected;
  for (int i = 0; i < l.Count(); ++i)
    if (l.Item(i).Selected()) selected.push_back(i);
  EXPECT_EQ(selected, (std::vector<int>{3, 4, 5}));

  QTest::mouseClick(vp, Qt::LeftButton, {}, RowText(l, 0));
  // With Ctrl the press on empty space keeps row 0 selected, and the band adds row 5 to it, giving
  // 0 and 5.
  QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, empty);
  QTest::mouseMove(vp, RowText(l, 5));
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, RowText(l, 5));
  selected.clear();
  for (int i = 0; i < l.Count(); ++i)
    if (l.Item(i).Selected()) selected.push_back(i);
  EXPECT_EQ(selected, (std::vector<int>{0, 5}));
  EXPECT_FALSE(frm_->PropChanged);  // no row moved
}

// ---- The rename editor

enum class Leave { Enter, List, Button, TopTab, PropertyTab, WindowDeactivated, Escape };

// One way of leaving the editor and what must hold afterwards. The two flags are separate because
// an unfinished rename can leave the window open or go away with it.
struct LeaveCase {
  const char* name;
  Leave how;
  bool renamed;      // the new name is on the tab and the editor closed
  bool windowOpen;   // the dialog still shows
};

// Lets a failed case be reported by its name; without it the test library would print the bytes of
// the structure.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class RenameLeaveTest : public RealInputTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RenameLeaveTest, EndsAsThePlatformWindowDoesWithoutAnErrorBox) {
  const LeaveCase& c = GetParam();
  BoxRecorder boxes;
  // For as long as this object lives, boxes go to the recorder, so an unexpected one is noted
  // instead of stopping the test in a modal loop.
  report::ScopedMessageBoxPort port(&boxes);
  qt::QtPageControl& p = Pages("PageProp");
  const std::string old = p.Page(0).Caption();
  OpenRenameEditor();
  TypeNewName("新しい名前");
  // Made for each case but shown only where the dialog has to lose its activation.
  QWidget other;

  switch (c.how) {
    case Leave::Enter: QTest::keyClick(Editor(), Qt::Key_Return); break;
    case Leave::List: {
      qt::QtListView& unused = List("LstvPropUnusedItem");
      QTest::mouseClick(Tree(unused)->viewport(), Qt::LeftButton, {}, QPoint(40, 8));
      break;
    }
    case Leave::Button: QTest::mouseClick(PushButton("BbtnPropDel"), Qt::LeftButton); break;
    case Leave::TopTab: PickTopTab(1); break;
    case Leave::PropertyTab: QTest::mouseClick(p.tabBar(), Qt::LeftButton, {}, TabCentre(p, 1)); break;
    case Leave::WindowDeactivated:
      other.resize(100, 100);
      other.show();
      other.activateWindow();
      // Activation is granted by the window system and may come late, so it is waited for before
      // the result is looked at.
      ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
      break;
    case Leave::Escape: QTest::keyClick(Editor(), Qt::Key_Escape); break;
  }
  QApplication::processEvents();

  // The caption is read only when there is a box, as the message would otherwise reach into an
  // empty vector.
  EXPECT_TRUE(boxes.shown.empty()) << (boxes.shown.empty() ? "" : boxes.shown[0].caption);
  EXPECT_EQ(p.Page(0).Caption(), c.renamed ? Sjis("新しい名前") : old);
  EXPECT_EQ(form_->dialog()->isVisible(), c.windowOpen);
  // After Escape the dialog is gone, so the state of its editor and tabs says nothing more.
  if (!c.windowOpen) return;
  EXPECT_EQ(Editor()->isVisible(), !c.renamed);
  // The tab bar is disabled as long as the editor is open, so it must be enabled exactly when the
  // rename has ended.
  EXPECT_EQ(p.tabBar()->isEnabled(), c.renamed);
  if (c.how == Leave::WindowDeactivated) {
    // Back in the window the editor has the focus again and Enter confirms.
    form_->dialog()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_->dialog()));
    EXPECT_TRUE(Editor()->hasFocus());
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(p.Page(0).Caption(), Sjis("新しい名前"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, RenameLeaveTest,
    ::testing::Values(LeaveCase{"Enter", Leave::Enter, true, true}, LeaveCase{"AList", Leave::List, true, true},
                      LeaveCase{"AButton", Leave::Button, true, true},
                      LeaveCase{"TheOtherTopTab", Leave::TopTab, true, true},
                      // The page control is disabled: its tabs do not answer.
                      LeaveCase{"APropertyTab", Leave::PropertyTab, false, true},
                      // Another window's activation takes no focus from the control.
                      LeaveCase{"TheWindowLosingActivation", Leave::WindowDeactivated, false, true},
                      // Esc is the Cancel button's: the window closes, unchanged.
                      LeaveCase{"Escape", Leave::Escape, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealInputTest, WhileRenamingTheListKeepsItsLookAndOnlyTheTabsStopAnswering) {
  qt::QtListView& l = List("LstvProp1");
  // A picture of the list is taken before the editor opens and compared pixel by pixel after it. A
  // list drawn greyed out along with its disabled page control would differ.
  const QImage before = Tree(l)->grab().toImage();
  OpenRenameEditor();
  EXPECT_EQ(Tree(l)->grab().toImage(), before);
  EXPECT_FALSE(Pages("PageProp").tabBar()->isEnabled());
  // The list takes no click while its page control is disabled.
  const bool ticked = l.Item(0).Checked();
  const dialog::Rect box = l.CheckBoxRect(0);
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {},
                    OnViewport(l, {(box.left + box.right) / 2, (box.top + box.bottom) / 2}));
  // The click on the check box must have no effect at all: the tick stays, and the focus does not
  // leave the editor, which would end the rename.
  EXPECT_EQ(l.Item(0).Checked(), ticked);
  EXPECT_TRUE(Editor()->hasFocus());
}

TEST_F(RealInputTest, EditorMenuIsInJapaneseWithThePlatformsCommands) {
  OpenRenameEditor();
  QStringList shown;
  Soon([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Separators are left out, and a shortcut shown after a tab character is cut off, so that only
    // the command texts are compared. Their order counts too.
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) shown << a->text().section(QChar('\t'), 0, 0);
    menu->close();
  });
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), Editor()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(Editor(), &request);
  // Longer than the 50 ms of the scheduled step, so the list of commands is filled before it is
  // compared even if the menu did not hold up sendEvent.
  QTest::qWait(100);
  EXPECT_EQ(shown, (QStringList{QString::fromUtf8("元に戻す(&U)"), QString::fromUtf8("切り取り(&T)"),
                                QString::fromUtf8("コピー(&C)"), QString::fromUtf8("貼り付け(&P)"),
                                QString::fromUtf8("削除(&D)"), QString::fromUtf8("すべて選択(&A)")}));
  EXPECT_TRUE(Editor()->isVisible());  // the menu did not confirm the editor
}

// ---- Buttons and the two questions

TEST_F(RealInputTest, EnterAndSpaceClickTheFocusedButtonAndEscIsCancel) {
  struct Case {
    const char* button;
    Qt::Key key;
    dialog::ModalResult result;  // None: the window stays
  };
  const Case cases[] = {
      {"BbtnCancel", Qt::Key_Return, dialog::ModalResult::Cancel},
      {"BbtnCancel", Qt::Key_Space, dialog::ModalResult::Cancel},
      {"BbtnOk", Qt::Key_Enter, dialog::ModalResult::Ok},
      {"BbtnOk", Qt::Key_Escape, dialog::ModalResult::Cancel},
      {"BbtnPropDel", Qt::Key_Escape, dialog::ModalResult::Cancel},
      {"BbtnPropDel", Qt::Key_Return, dialog::ModalResult::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + QTest::toString(c.key));
    // A case may close the window, so each one gets a new form. The fixture calls are made by hand
    // for this; the current directory belongs to the fixture object and stays the same throughout.
    TearDown();
    SetUp();
    // A tick first, so that OK can be reached; the change asks nothing on OK.
    qt::QtListView& l = List("LstvProp1");
    QTest::keyClick(Tree(l), Qt::Key_Space);
    QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 1));
    QTest::keyClick(Tree(l), Qt::Key_Space);
    // Reaches the button by Tab, which works for OK only because the ticks above enabled it.
    ASSERT_TRUE(TabTo(PushButton(c.button)));
    bool asked = false;
    Soon([&] {
      // Esc after a change asks before closing: Y closes.
      if (QMessageBox* box = Box()) {
        asked = true;
        QTest::keyClick(box, Qt::Key_Y);
      }
    });
    // Qt tells the two keys apart: Return is the one of the main block, Enter the one of the
    // keypad, which a real keyboard sends with the keypad modifier.
    if (c.key == Qt::Key_Space)
      QTest::keyClick(PushButton(c.button), c.key);
    else
      QTest::keyClick(PushButton(c.button), c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Outlasts the 50 ms of the scheduled answer, so "asked" is final when it is read.
    QTest::qWait(300);
    // A change was made in each case, so every way out by Cancel has to ask, while OK and the
    // button that leaves the window open must not.
    EXPECT_EQ(asked, c.result == dialog::ModalResult::Cancel);
    EXPECT_EQ(form_->dialog()->isVisible(), c.result == dialog::ModalResult::None);
    // The result is compared only when the window was closed, since only then is there one to
    // expect.
    if (c.result != dialog::ModalResult::None) {
      EXPECT_EQ(form_->qtWindow().Result(), c.result);
    }
  }
}

TEST_F(RealInputTest, QuestionsHaveJapaneseButtonsAndAnswerToYAndN) {
  struct Case {
    const char* name;
    Qt::Key answer;
  };
  qt::QtListView& l = List("LstvProp1");
  const bool byDefault = l.Item(0).Checked();
  // N comes first: it leaves the changed tick in place, so the second round starts with the change
  // already made and goes on to restore it with Y.
  for (const Case c : {Case{"restore, N", Qt::Key_N}, Case{"restore, Y", Qt::Key_Y}}) {
    SCOPED_TRACE(c.name);
    QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 0));
    // Space is pressed only if the tick still has its default value. Pressing it regardless would
    // put the default back in the second round and leave nothing to restore.
    if (l.Item(0).Checked() == byDefault) QTest::keyClick(Tree(l), Qt::Key_Space);
    QStringList buttons;
    Soon([&] {
      QMessageBox* box = Box();
      ASSERT_NE(box, nullptr);
      // The texts are collected before the key is sent, because the answer closes the box.
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      QTest::keyClick(box, c.answer);
    });
    QTest::mouseClick(PushButton("BtnPropDef"), Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_EQ(buttons, (QStringList{QString::fromUtf8("はい(&Y)"), QString::fromUtf8("いいえ(&N)")}));
    // Yes puts the default tick back.
    EXPECT_EQ(l.Item(0).Checked(), c.answer == Qt::Key_Y ? byDefault : !byDefault);
  }
  // The last answer restored the default, so a new change is needed for the close question to
  // appear.
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 0));
  QTest::keyClick(Tree(l), Qt::Key_Space);  // a change, so that closing asks

  // The close question: N keeps the window, Y closes it.
  for (Qt::Key answer : {Qt::Key_N, Qt::Key_Y}) {
    // Works for both rounds because N is asked first: it keeps the window open, so the second Esc
    // still has a window to close.
    Soon([&] {
      if (QMessageBox* box = Box()) QTest::keyClick(box, answer);
    });
    QTest::keyClick(Tree(List("LstvProp1")), Qt::Key_Escape);
    QTest::qWait(300);
    EXPECT_EQ(form_->dialog()->isVisible(), answer == Qt::Key_N);
  }
}

// The box a load shows when another program holds the folder: R retries,
// Esc cancels, as a person answers it from the keyboard.
TEST_F(RealInputTest, TheFolderInUseBoxAnswersToRAndEsc) {
  const report::MessageBoxRequest request{text::Utf8ToCp932("設定ファイルが他のプログラムで使用中です。"),
                                          text::Utf8ToCp932("設定ファイル使用中"), report::Buttons::RetryCancel,
                                          report::Icon::Warning, 0};
  for (const auto& [key, answer] : {std::pair{Qt::Key_R, report::Answer::Retry},
                                    std::pair{Qt::Key_Escape, report::Answer::Cancel}}) {
    // The copy of the key is made by name because a structured binding cannot be captured directly
    // in C++17. The step must be scheduled first, since Show returns only when the box has been
    // answered.
    Soon([&, key = key] {
      QMessageBox* box = Box();
      ASSERT_NE(box, nullptr);
      QTest::keyClick(box, key);
    });
    EXPECT_EQ(frm_->system().MessageBoxes().Show(request), answer) << key;
  }
}

// ---- Focus order, icon, accessibility

TEST_F(RealInputTest, TabVisitsNoScrollArrowOfTheTabStrip) {
  QTest::mouseClick(Tree(List("LstvProp1"))->viewport(), Qt::LeftButton, {}, RowText(List("LstvProp1"), 0));
  std::vector<QWidget*> visited;
  // On this page the reading-order test finds eight stops, so 40 presses go round the whole window
  // several times.
  for (int i = 0; i < 40; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  for (QWidget* w : visited) {
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(qobject_cast<QToolButton*>(w), nullptr) << w->metaObject()->className();
    // Every stop must be a widget the form knows. A helper widget that Qt makes for itself would
    // show up here without a node.
    EXPECT_NE(form_->NodeOf(w), nullptr) << "a focus stop of no widget of the form";
  }
}

TEST_F(RealInputTest, WindowHasAnIconOfItsOwnWithoutTheHostsIconFile) {
  // If that file were in the current directory, the icon could come from it and the test would
  // prove nothing about the built-in one.
  ASSERT_FALSE(fs::exists("Lumaro.ico"));
  EXPECT_FALSE(form_->dialog()->windowIcon().isNull());
  const QIcon icon = form_->dialog()->windowIcon();
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
  // Drawn, not blank: a title bar over a white list.
  const QImage small = icon.pixmap(16, 16).toImage();
  // At 16 by 16 the point (8, 3) lies in the title bar and (8, 8) in the list below it. Different
  // colours there rule out an empty or single-coloured picture.
  EXPECT_NE(small.pixel(8, 3), small.pixel(8, 8));
  EXPECT_EQ(qAlpha(small.pixel(8, 8)), 255);
}

TEST_F(RealInputTest, AssistiveToolsSeeTicksSelectionNamesAndMenus) {
  qt::QtListView& l = List("LstvProp1");
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Tree(l));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->tableInterface(), nullptr);
  // Named by its page; a directory page of the same name is on the other top tab.
  EXPECT_TRUE(list->text(QAccessible::Name).startsWith(qt::ToQt(Pages("PageProp").Page(0).Caption())));
  // Asks for the cell again at each use, so the checks after a key or an action read the present
  // state.
  auto cell = [&](int row) { return list->tableInterface()->cellAt(row, 0); };
  ASSERT_NE(cell(1), nullptr);
  EXPECT_TRUE(cell(1)->state().checkable);
  EXPECT_EQ(bool(cell(1)->state().checked), l.Item(1).Checked());

  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 1));
  QTest::keyClick(Tree(l), Qt::Key_Space);
  EXPECT_TRUE(cell(1)->state().selected);
  EXPECT_FALSE(cell(2)->state().selected);
  // Space changed the tick after the first comparison, so this shows that the accessible state
  // follows the row and is not a copy from the time the view was made.
  EXPECT_EQ(bool(cell(1)->state().checked), l.Item(1).Checked());

  // Toggling through the tool ticks the row, as its check box does, and leaves the selection.
  ASSERT_NE(cell(2)->actionInterface(), nullptr);
  const bool ticked = l.Item(2).Checked();
  cell(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(l.Item(2).Checked(), !ticked);
  EXPECT_EQ(bool(cell(2)->state().checked), !ticked);
  EXPECT_FALSE(l.Item(2).Selected());
  EXPECT_TRUE(l.Item(1).Selected());

  QAccessibleInterface* cancel = QAccessible::queryAccessibleInterface(PushButton("BbtnCancel"));
  EXPECT_EQ(cancel->text(QAccessible::Name), QString::fromUtf8("キャンセル"));
  QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(Pages("PageCustom").tabBar());
  ASSERT_GT(tabs->childCount(), 1);
  EXPECT_EQ(tabs->child(0)->text(QAccessible::Name), qt::ToQt(Pages("PageCustom").Page(0).Caption()));

  // An open menu is found under the window, its items named.
  QStringList items;
  // Runs while the menu is open, as its items are looked for among the window's children only
  // then. The index check makes sure that going down to a child and back up agree.
  Soon([&] {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_->dialog());
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* w = window->child(i);
      if (w->role() != QAccessible::PopupMenu) continue;
      EXPECT_EQ(window->indexOfChild(w), i);
      for (int k = 0; k < w->childCount(); ++k)
        if (!w->child(k)->state().invisible) items << w->child(k)->text(QAccessible::Name);
    }
    // Without this the menu's loop would go on and sendEvent below would not return.
    if (auto* menu = QApplication::activePopupWidget()) menu->close();
  });
  const QPoint at = RowText(l, 1);
  QTest::mouseClick(Tree(l)->viewport(), Qt::RightButton, {}, at);
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, Tree(l)->viewport()->mapToGlobal(at));
  QApplication::sendEvent(Tree(l)->viewport(), &request);
  EXPECT_EQ(items.filter(QString::fromUtf8("項目を表示する")).size(), 1) << items.join(", ").toStdString();
}

// ---- The keyboard alone

class KeyboardTest : public RealInputTest {
 protected:
  std::string FocusName() {
    qt::QtNode* n = form_->NodeOf(QApplication::focusWidget());
    return n ? n->desc().name : "?";
  }
  // Each press goes to the widget that has the focus at that moment. Going backwards uses Backtab
  // together with Shift, which is what Qt delivers for Shift+Tab.
  std::vector<std::string> Walk(int presses, bool backwards) {
    std::vector<std::string> out;
    for (int i = 0; i < presses; ++i) {
      QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                      backwards ? Qt::ShiftModifier : Qt::NoModifier);
      out.push_back(FocusName());
    }
    return out;
  }
  // OK by a click; the three files it wrote, then none left for the next run.
  std::vector<std::string> SaveAndReopen() {
    QTest::mouseClick(PushButton("BbtnOk"), Qt::LeftButton);
    QTest::qWait(50);
    std::vector<std::string> files;
    for (const char* name : {"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"}) {
      QFile f(name);
      EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
      files.push_back(f.readAll().toStdString());
      f.close();
      // The new form is opened in the same directory and would otherwise start from the files just
      // saved instead of the defaults.
      QFile::remove(name);
    }
    TearDown();
    SetUp();
    return files;
  }
};

TEST_F(KeyboardTest, TabAndShiftTabVisitTheControlsInReadingOrder) {
  qt::QtPageControl& top = Pages("PageCustom");
  QTest::mouseClick(top.tabBar(), Qt::LeftButton, {}, TabCentre(top, 0));
  ASSERT_EQ(FocusName(), "PageCustom");
  // OK is missing from the order because nothing has been changed yet and it is still disabled.
  // The walk ends where it began, on the top tabs.
  const std::vector<std::string> forward = {"BtnPropDef", "LstvPropUnusedItem", "BbtnPropAdd", "BbtnPropDel",
                                            "PageProp",   "LstvProp1",          "BbtnCancel",  "PageCustom"};
  EXPECT_EQ(Walk(8, false), forward);
  // Starting from the top tabs, the first stop backwards is Cancel. So the final entry is skipped
  // when the order is reversed, and the top tabs are added at the end, where the round closes.
  std::vector<std::string> backward(forward.rbegin() + 1, forward.rend());
  backward.push_back("PageCustom");
  EXPECT_EQ(Walk(8, true), backward);
  // On the directory tab its own controls; the hidden sheet's lists are no stops.
  QTest::keyClick(top.tabBar(), Qt::Key_Right);
  ASSERT_EQ(top.ActivePageIndex(), 1);
  EXPECT_EQ(Walk(5, false), (std::vector<std::string>{"BtnDirDef", "PageDir", "LstvDir1", "BbtnCancel", "PageCustom"}));
}

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysSwitchThePagesOfThePagesHoldingTheFocus) {
  qt::QtListView& l = List("LstvProp1");
  qt::QtPageControl& pages = Pages("PageProp");
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 0));
  QTest::keyClick(Tree(l), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(pages.ActivePageIndex(), 1);
  // The dialog's idea of the active list has to follow the page, whichever way the page was
  // switched.
  EXPECT_EQ(frm_->ActiveList, frm_->LstvProp[1]);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(pages.ActivePageIndex(), 0);
  // From the first page backwards goes round to the last of the eight, index 7.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(pages.ActivePageIndex(), 7);
  // The tab strip takes the focus; its arrows pick the tab beside.
  QTest::keyClick(pages.tabBar(), Qt::Key_Left);
  EXPECT_EQ(pages.ActivePageIndex(), 6);
  EXPECT_EQ(frm_->ActiveList, frm_->LstvProp[6]);
  // Looking at other pages is no change, so nothing is marked and OK stays disabled.
  EXPECT_FALSE(frm_->PropChanged);
  EXPECT_FALSE(PushButton("BbtnOk")->isEnabled());
}

TEST_F(KeyboardTest, AltArrowsAndCtrlShiftPageKeysWriteTheFilesTheDragsWrite) {
  // By the keys: row 1 one down, then the first page one right.
  qt::QtListView* l = &List("LstvProp1");
  QTest::mouseClick(Tree(*l)->viewport(), Qt::LeftButton, {}, RowText(*l, 1));
  const std::vector<std::string> before = Captions(*l);
  QTest::keyClick(Tree(*l), Qt::Key_Down, Qt::AltModifier);
  const std::vector<std::string> byKeys = Captions(*l);
  ASSERT_NE(byKeys, before);
  // The selection travels with the row from index 1 to index 2, so a second press would move the
  // same row again.
  EXPECT_TRUE(l->Item(2).Selected());
  QTest::keyClick(Tree(*l), Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
  const std::vector<int> tags = SheetTags(Pages("PageProp"));
  // The sheet that was first carries tag 0 and is now second. Tags stay with their sheets, so they
  // show the new order.
  EXPECT_EQ(tags[1], 0);
  // Saves the result of the keys and starts over from the defaults, so that the drags below begin
  // from the same state.
  const std::vector<std::string> keyFiles = SaveAndReopen();

  // By the drags.
  l = &List("LstvProp1");
  QWidget* vp = Tree(*l)->viewport();
  QTest::mousePress(vp, Qt::LeftButton, {}, RowText(*l, 1));
  QTest::mouseMove(vp, RowText(*l, 2));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, RowText(*l, 2));
  EXPECT_EQ(Captions(*l), byKeys);
  qt::QtPageControl& p = Pages("PageProp");
  QTest::mousePress(p.tabBar(), Qt::LeftButton, {}, TabCentre(p, 0));
  QTest::qWait(300);
  QTest::mouseRelease(p.tabBar(), Qt::LeftButton, {}, TabCentre(p, 1));
  EXPECT_EQ(SheetTags(p), tags);
  // The contents of all three files are compared in full, so a key and a drag may not differ even
  // in what they write beside the order.
  EXPECT_EQ(SaveAndReopen(), keyFiles);
}

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyOpenTheMenuAtTheFocusedRow) {
  qt::QtListView& l = List("LstvProp1");
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 3));
  // Moves the pointer away from the row, so a menu opened at the pointer would appear in the wrong
  // place and be noticed.
  QCursor::setPos(0, 0);
  const dialog::Rect row = l.RowRect(3);
  // The menu belongs at the lower edge of the focused row, moved in from the left by the height of
  // one row.
  const dialog::Point expected = l.ClientToScreen({row.left + row.Height(), row.bottom});
  for (auto [key, mods] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                           std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
    // Stays at this value when no menu opens, which cannot equal the expected place.
    QPoint shownAt(-1, -1);
    Soon([&] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        shownAt = menu->pos();
        menu->close();
      }
    });
    QTest::keyClick(Tree(l), key, mods);
    if (key == Qt::Key_Menu) {  // the platform's own request, as the menu key gives it
      // The position in this request is the corner of the list. For a request from the keyboard it
      // must be ignored in favour of the focused row.
      QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), Tree(l)->mapToGlobal(QPoint(0, 0)));
      Soon([&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
          shownAt = menu->pos();
          menu->close();
        }
      });
      QApplication::sendEvent(Tree(l), &request);
    }
    QApplication::processEvents();
    EXPECT_EQ(shownAt, QPoint(expected.x, expected.y)) << QTest::toString(key);
  }
}

TEST_F(KeyboardTest, AListTabbedIntoWithNoCurrentRowMarksItsFirstRowAndSpaceTicksIt) {
  qt::QtListView& l = List("LstvPropUnusedItem");
  ASSERT_GT(l.Count(), 0);
  // The case depends on this: the list has rows but no mark, so a key would have no row to work on
  // until the focus gives it one.
  ASSERT_EQ(l.FocusedItem(), nullptr);
  PushButton("BtnPropDef")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(PushButton("BtnPropDef"), Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "LstvPropUnusedItem");
  EXPECT_EQ(l.FocusedItem(), &l.Item(0));
  // The mark set by the focus is not a change of the settings, so it must not enable OK.
  EXPECT_FALSE(PushButton("BbtnOk")->isEnabled());
  EXPECT_TRUE(Tree(l)->currentIndex().isValid()) << "the focus mark shows";

  qt::QtListView& page = List("LstvProp1");
  ASSERT_EQ(page.FocusedItem(), nullptr);
  // Four presses lead from the unused list over the two move buttons and the page tabs to the list
  // of the first page.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the move buttons
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the page tabs
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(FocusName(), "LstvProp1");
  const bool ticked = page.Item(0).Checked();
  QTest::keyClick(Tree(page), Qt::Key_Space);
  // No row was clicked before, so the tick can only have landed on row 0 because tabbing into the
  // list marked it.
  EXPECT_EQ(page.Item(0).Checked(), !ticked);
  EXPECT_TRUE(PushButton("BbtnOk")->isEnabled());
}

}  // namespace

int main(int argc, char** argv) { return RunWithQApplication(argc, argv); }
