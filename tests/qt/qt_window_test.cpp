// The dialog on the real Qt widgets, offscreen: gestures made with QTest
// reach the dialog's handlers with the notifications in the order the
// handlers rely on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QRawFont>
#include <QTabBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <qdrawutil.h>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialog/frm_custom.h"
#include "dialog/layout.h"
#include "report/message_box.h"
#include "support/list_notifications.h"
#include "text/codec.h"
#include "toolkit/qt/qt_frame_patch.h"
#include "toolkit/qt/qt_group_box.h"
#include "toolkit/qt/qt_header_section.h"
#include "toolkit/qt/qt_paint_pieces.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_toolkit.h"

#include "qt_form_fixture.h"

namespace fs = std::filesystem;
using namespace velko;
using namespace velko::qt_test;

namespace {

using QtWindowTest = QtFormTest;

// A menu item as the menu draws it: its text, then its shortcut after a tab.
QString ShownText(const QAction& a) {
  // QKeySequence::toString without a format gives the portable form, so the shortcut reads
  // "Ctrl+M" in whatever language the application runs. The rename item thus yields its text, a
  // tab and "Ctrl+M", which the menu tests compare literally.
  return a.shortcut().isEmpty() ? a.text() : a.text() + QChar('\t') + a.shortcut().toString();
}

// Nothing has been touched yet, so the rows already in the lists must not count as an edit:
// PropChanged is still false and OK still disabled.
TEST_F(QtWindowTest, ShownDialogIsUnchangedWithOkDisabledAndJapaneseTexts) {
  EXPECT_FALSE(PushButton("BbtnOk")->isEnabled());
  EXPECT_FALSE(form_->Node("BbtnUpdate")->qwidget()->isVisible());
  EXPECT_FALSE(frm_->PropChanged);
  EXPECT_EQ(form_->dialog()->windowTitle(), QString::fromUtf8("ウィンドウカスタマイズ"));
  EXPECT_EQ(PushButton("BbtnCancel")->text(), QString::fromUtf8("キャンセル"));
  EXPECT_GT(List("LstvProp1").Count(), 2);
  // The shared layout's geometry: a 2 px frame, a 17 px header, 16 px rows.
  qt::QtListView& l = List("LstvProp1");
  // Row rectangles count from the top of the list with the header included. With a 17 px header
  // and 16 px rows, row 0 starts at y 17 and row 1 at y 33.
  EXPECT_EQ(l.RowRect(0).top, qt::kHeaderHeight);
  EXPECT_EQ(l.RowRect(1).top - l.RowRect(0).top, qt::kRowHeight);
  // y 18 is inside row 0 and y 5 is still in the header. ItemAt hands out the address of the
  // list's own row object, so pointers can be compared for identity.
  EXPECT_EQ(l.ItemAt(40, qt::kHeaderHeight + 1), &l.Item(0));
  EXPECT_EQ(l.ItemAt(40, 5), nullptr);  // the header holds no row
}

// A click on the box changes the tick and the focus mark but not the selection. The log holds two
// pairs because these two changes are notified separately, and the first "changing" still reads
// the old tick.
TEST_F(QtWindowTest, ClickOnCheckBoxUnticksWithOldTickReadableAndEnablesOk) {
  qt::QtListView& l = List("LstvProp1");
  ASSERT_TRUE(l.Item(0).Checked());
  // Recording starts only now, so the log holds just what the click raises. The reference keeps
  // growing while events arrive.
  auto& log = Record(l);
  // The box rectangle is in the list's coordinates, so its centre goes through OnViewport before
  // it is used as a point on the viewport, which is the widget that gets the mouse events.
  dialog::Rect box = l.CheckBoxRect(0);
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {},
                    OnViewport(l, {(box.left + box.right) / 2, (box.top + box.bottom) / 2}));
  EXPECT_FALSE(l.Item(0).Checked());
  // The tick first; then the press handler gives the row the focus mark.
  EXPECT_EQ(log, (std::vector<std::string>{"changing 0 ticked", "change 0 state", "changing 0 unticked",
                                           "change 0 state"}));
  EXPECT_EQ(l.FocusedItem(), &l.Item(0));
  EXPECT_FALSE(l.Item(0).Selected());
  // The lists keep separate marks for their edits: a change in a Prop list sets PropChanged and
  // must leave DirChanged alone.
  EXPECT_TRUE(frm_->PropChanged);
  EXPECT_FALSE(frm_->DirChanged);
  EXPECT_TRUE(PushButton("BbtnOk")->isEnabled());
}

TEST_F(QtWindowTest, ClickOnRowSelectsWithoutMarkingAndSpaceTogglesTheFocusedRow) {
  qt::QtListView& l = List("LstvProp1");
  auto& log = Record(l);
  // RowText gives a point on the row away from its check box, so this click selects and leaves the
  // tick as it was.
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 2));
  EXPECT_TRUE(l.Item(2).Selected());
  EXPECT_EQ(l.FocusedItem(), &l.Item(2));
  EXPECT_EQ(l.SelCount(), 1);
  EXPECT_FALSE(frm_->PropChanged);  // selecting marks nothing
  // Selection and focus mark change together: one pair, then the select notification.
  EXPECT_EQ(log, (std::vector<std::string>{"changing 2 ticked", "change 2 state", "select 2 on"}));

  // Emptied so that the next comparison sees only what the key raises.
  log.clear();
  // Space acts on row 2 because the click before left the focus mark there. The mark does not move
  // now, so there is one pair of notifications, not the two that a click on a box of an unfocused
  // row gives.
  QTest::keyClick(Tree(l), Qt::Key_Space);
  EXPECT_FALSE(l.Item(2).Checked());
  EXPECT_EQ(log, (std::vector<std::string>{"changing 2 ticked", "change 2 state"}));
  EXPECT_TRUE(frm_->PropChanged);
}

TEST_F(QtWindowTest, ListWithoutCheckBoxesKeepsNoTickAndRaisesNothing) {
  qt::QtListView& l = List("LstvPropUnusedItem");
  dialog::ListItem& row = l.Add();
  // The row is added before recording starts, so an empty log speaks for SetChecked alone.
  auto& log = Record(l);
  // In a list without check boxes the request is dropped: the row stays unticked and no handler
  // hears of it, so code that ticks rows in such a list cannot mark the dialog as changed.
  row.SetChecked(true);
  EXPECT_FALSE(row.Checked());
  EXPECT_TRUE(log.empty());
}

TEST_F(QtWindowTest, ShiftAndCtrlClicksSelectRangesAndCtrlASelectsAll) {
  qt::QtListView& l = List("LstvProp1");
  QWidget* vp = Tree(l)->viewport();
  // The plain click sets the anchor of the range. Shift on row 3 then selects rows 1, 2 and 3,
  // which makes three, and Ctrl on row 2 takes that row out again, which leaves rows 1 and 3.
  QTest::mouseClick(vp, Qt::LeftButton, {}, RowText(l, 1));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, RowText(l, 3));
  EXPECT_EQ(l.SelCount(), 3);
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, RowText(l, 2));
  EXPECT_EQ(l.SelCount(), 2);
  EXPECT_FALSE(l.Item(2).Selected());
  // Keys go to the tree itself, mouse events to its viewport.
  QTest::keyClick(Tree(l), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(l.SelCount(), l.Count());
  EXPECT_FALSE(frm_->PropChanged);
}

TEST_F(QtWindowTest, KeysMoveTheMarkAsTheSharedRowsDoAndScrollItIntoView) {
  qt::QtListView& l = List("LstvProp1");
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 0));
  // Shift+End stretches the selection from the clicked row 0 to the last row, so every row is
  // selected and the focus mark sits on the last one.
  QTest::keyClick(Tree(l), Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(l.SelCount(), l.Count());
  EXPECT_EQ(l.FocusedItem(), &l.Item(l.Count() - 1));
  // Read after the key, since row rectangles follow the scroll position. The last row must lie
  // wholly between the header and the bottom of the client area.
  const dialog::Rect last = l.RowRect(l.Count() - 1);
  EXPECT_GE(last.top, qt::kHeaderHeight);
  EXPECT_LE(last.bottom, l.ClientHeight());
  QTest::keyClick(Tree(l), Qt::Key_Home, Qt::ControlModifier);  // the mark alone
  EXPECT_EQ(l.FocusedItem(), &l.Item(0));
  EXPECT_EQ(l.SelCount(), l.Count());
  EXPECT_EQ(l.TopRow(), 0);
  // A plain arrow key drops the full selection and selects the row next to the mark. That it is
  // row 1 shows that the move started from the mark on row 0, not from the last row.
  QTest::keyClick(Tree(l), Qt::Key_Down);
  EXPECT_EQ(l.SelCount(), 1);
  EXPECT_TRUE(l.Item(1).Selected());
  EXPECT_FALSE(frm_->PropChanged);
}

// Rows are changed only through the list's own items here, and the model is asked after each
// change. The view has to follow without being told to refresh.
TEST_F(QtWindowTest, ViewShowsTheRowsThroughOneModelAsTheyChange) {
  qt::QtListView& l = List("LstvProp1");
  QAbstractItemModel* m = Tree(l)->model();
  ASSERT_NE(m, nullptr);
  // Checks every signal against what the model then reports; aborts on a fault.
  QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The index is made anew at each call, because an insertion or a deletion in between would make
  // a kept one point to another row.
  auto shown = [&](int row) { return m->index(row, 0).data().toString(); };
  auto ticked = [&](int row) { return m->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked; };
  const int rows = l.Count();
  ASSERT_EQ(m->rowCount(), rows);
  EXPECT_EQ(shown(1), qt::ToQt(l.Item(1).Caption()));
  EXPECT_EQ(ticked(1), l.Item(1).Checked());

  l.Item(1).SetCaption(Sjis("患者"));
  // The tick is turned to the opposite of whatever the row had, so the check works whether or not
  // row 1 starts ticked.
  l.Item(1).SetChecked(!l.Item(1).Checked());
  EXPECT_EQ(shown(1), QString::fromUtf8("患者"));
  EXPECT_EQ(ticked(1), l.Item(1).Checked());

  // Inserting at 0 pushes the renamed row from 1 to 2, and deleting the new row brings it back to
  // 1. The row count goes up by one and down again.
  dialog::ListItem& added = l.Insert(0);
  added.SetCaption("first");
  EXPECT_EQ(m->rowCount(), rows + 1);
  EXPECT_EQ(shown(0), "first");
  EXPECT_EQ(shown(2), QString::fromUtf8("患者"));
  l.Delete(added);
  EXPECT_EQ(m->rowCount(), rows);
  EXPECT_EQ(shown(1), QString::fromUtf8("患者"));

  // The comparison returns a sign as std::string::compare does, not a bool. Swapping a and b sorts
  // in descending order, which makes it likely that rows really move. What is checked is that the
  // model and the list agree on each row afterwards.
  l.SortByCaption([](const std::string& a, const std::string& b) { return b.compare(a); });
  for (int i = 0; i < l.Count(); ++i) EXPECT_EQ(shown(i), qt::ToQt(l.Item(i).Caption())) << i;
  // The rows keep the selection; Qt's own selection mirrors it for assistive tools.
  l.Item(2).SetSelected(true);
  EXPECT_EQ(Tree(l)->selectionModel()->selectedRows(), QModelIndexList{m->index(2, 0)});
  EXPECT_EQ(l.SelCount(), 1);
}

TEST_F(QtWindowTest, MenuShortcutKeysDoNothingWhileTheMenusAreClosed) {
  qt::QtListView& l = List("LstvProp1");
  // The click gives the list the focus and a selected row, so the shortcuts would have something
  // to act on if they were live.
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 0));
  QTest::keyClick(Tree(l), Qt::Key_U, Qt::ControlModifier);  // would hide the item
  QTest::keyClick(Tree(l), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(Tree(l), Qt::Key_M, Qt::ControlModifier);  // would rename
  // Row 0 is still ticked, so Ctrl+U did not hide it. The rename editor below stays out of sight,
  // so Ctrl+M did nothing either.
  EXPECT_TRUE(l.Item(0).Checked());
  EXPECT_FALSE(frm_->PropChanged);
  EXPECT_FALSE(form_->Node("EdtRename")->qwidget()->isVisible());
}

TEST_F(QtWindowTest, CancelAfterAnEditAsksAndNoKeepsTheDialog) {
  qt::QtListView& l = List("LstvProp1");
  // Unticking from code reaches the same handlers as a click does, so it is enough to mark the
  // dialog as changed.
  l.Item(0).SetChecked(false);
  ASSERT_TRUE(frm_->PropChanged);

  QString text, title;
  bool yesNo = false, noIsDefault = false, information = false;
  // The answer has to be queued before the click: the message box runs its own event loop, so the
  // click returns only once the box is closed. The captured locals outlive the lambda for the same
  // reason.
  Soon([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // An ASSERT in a lambda leaves only the lambda. The flags then keep their initial false, so
    // the expectations after the click fail as well.
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    // QMessageBox::button returns null for a button the box does not have, so this holds for Yes
    // and No without OK.
    yesNo = box->button(QMessageBox::Yes) && box->button(QMessageBox::No) && !box->button(QMessageBox::Ok);
    noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
    information = box->icon() == QMessageBox::Information;
    EXPECT_EQ(box->parentWidget(), form_->dialog());  // owned by the dialog
    box->button(QMessageBox::No)->click();
  });
  QTest::mouseClick(PushButton("BbtnCancel"), Qt::LeftButton);
  EXPECT_EQ(text, QString::fromUtf8("変更内容を保存せずに終了してもよろしいですか？"));
  EXPECT_EQ(title, QString::fromUtf8("終了確認"));
  EXPECT_TRUE(yesNo);
  EXPECT_TRUE(noIsDefault);
  EXPECT_TRUE(information);
  // With No the dialog stays open and the edit stays in the list, so the second question below
  // starts from the same changed state.
  EXPECT_TRUE(form_->dialog()->isVisible());
  EXPECT_FALSE(l.Item(0).Checked());  // the edit is still there

  // Esc asks the same; Yes closes and writes nothing.
  Soon([] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Yes)->click();
  });
  // The key goes to the list, not to the dialog, as it would with the focus in the list. It has to
  // find its way up to the dialog and raise the same question as the Cancel button.
  QTest::keyClick(Tree(l), Qt::Key_Escape);
  EXPECT_FALSE(form_->dialog()->isVisible());
  EXPECT_EQ(form_->qtWindow().Result(), dialog::ModalResult::Cancel);
  // The fixture's directory still has no settings file: closing with Yes after an edit leaves the
  // disk untouched.
  EXPECT_FALSE(fs::exists(cwd_.dir() / "VelkoProp.ini"));
}

// The retry question: Retry and Cancel in the platform's words, Retry the
// default, Esc cancels; the answer is the button pressed.
TEST_F(QtWindowTest, RetryCancelBoxAnswersTheButtonPressed) {
  // The request carries its text in code page 932, so the UTF-8 literals are converted first. The
  // same request is shown twice, once for each answer.
  const report::MessageBoxRequest request{text::Utf8ToCp932("設定ファイルが他のプログラムで使用中です。"),
                                          text::Utf8ToCp932("設定ファイル使用中"), report::Buttons::RetryCancel,
                                          report::Icon::Warning, 0};
  QString retryText, cancelText;
  bool retryIsDefault = false, noOtherButton = false, warning = false;
  Soon([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget(), form_->dialog());
    // Both pointers are checked before their texts are read. Together with the count of two
    // further down this proves that the box has Retry and Cancel and nothing else.
    ASSERT_TRUE(box->button(QMessageBox::Retry) && box->button(QMessageBox::Cancel));
    retryText = box->button(QMessageBox::Retry)->text();
    cancelText = box->button(QMessageBox::Cancel)->text();
    retryIsDefault = box->defaultButton() == box->button(QMessageBox::Retry);
    noOtherButton = box->buttons().size() == 2;
    warning = box->icon() == QMessageBox::Warning;
    box->button(QMessageBox::Retry)->click();
  });
  // Show blocks until the queued lambda presses Retry, so the captured values are complete when
  // the lines below read them.
  EXPECT_EQ(frm_->system().MessageBoxes().Show(request), report::Answer::Retry);
  EXPECT_EQ(retryText, QString::fromUtf8("再試行(&R)"));
  EXPECT_EQ(cancelText, QString::fromUtf8("キャンセル"));
  EXPECT_TRUE(retryIsDefault);
  EXPECT_TRUE(noOtherButton);
  EXPECT_TRUE(warning);

  Soon([] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Esc is sent to the box itself. QMessageBox maps it to its Cancel button, so Show has to
    // answer Cancel although no button was clicked.
    QTest::keyClick(box, Qt::Key_Escape);
  });
  EXPECT_EQ(frm_->system().MessageBoxes().Show(request), report::Answer::Cancel);
}

// Each case drags one row with the left button held, then compares the new order with the one just
// before. The cases run on the same list, so each starts from the order the last one left.
TEST_F(QtWindowTest, RowDraggedWithPressMovesAndReleaseLandsOnTheDropRow) {
  struct Case {
    int from, onto;
    std::vector<int> order;  // old indexes in the new order, first seven rows
  };
  // Dragging row 2 onto row 5 lifts rows 3, 4 and 5 by one and puts the dragged row at 5, which
  // gives 0 1 3 4 5 2 6. Dragging row 5 onto row 2 puts it at 2 and pushes rows 2, 3 and 4 down.
  const Case cases[] = {
      {2, 5, {0, 1, 3, 4, 5, 2, 6}},
      {5, 2, {0, 1, 5, 2, 3, 4, 6}},
      {3, 3, {0, 1, 2, 3, 4, 5, 6}},  // released on the pressed row
  };
  qt::QtListView& l = List("LstvProp1");
  QWidget* vp = Tree(l)->viewport();
  // The orders name rows 0 to 6, so this guard keeps the indexing of both caption lists in range.
  ASSERT_GE(l.Count(), 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " onto " + std::to_string(c.onto));
    // Taken anew in each case, because the drags before have already reordered the list.
    const std::vector<std::string> before = Captions(l);
    QTest::mousePress(vp, Qt::LeftButton, {}, RowText(l, c.from));
    // The pointer passes over each row on the way, up or down. The loop stops short of the target,
    // and the move after it makes the last step. For the case 3 onto 3 that is the only move.
    for (int r = c.from; r != c.onto; r += (c.onto > c.from ? 1 : -1)) QTest::mouseMove(vp, RowText(l, r));
    QTest::mouseMove(vp, RowText(l, c.onto));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, RowText(l, c.onto));
    const std::vector<std::string> after = Captions(l);
    for (std::size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(after[i], before[c.order[i]]) << "row " << i;
    EXPECT_EQ(l.SelCount(), 1);
    // The row at the drop place is the dragged one, and it is the only row selected.
    EXPECT_TRUE(l.Item(c.onto).Selected());
  }
  EXPECT_TRUE(frm_->PropChanged);
  EXPECT_FALSE(form_->qtSystem().Captured());  // the release gave the pointer back
}

// The same press and release is made twice, and only the time between them differs. A quick click
// must just pick the tab, while a held one must also carry its sheet to the tab under the release.
TEST_F(QtWindowTest, TabHeldAtLeastAQuarterSecondAndDroppedMoves) {
  struct Case {
    int holdMs;
    bool moves;
  };
  // 300 ms is above the quarter second that the test's name gives, and with 0 the release follows
  // at once.
  for (const Case c : {Case{0, false}, Case{300, true}}) {
    SCOPED_TRACE(c.holdMs);
    // Reset for each case, so that the flag read at the end tells of this gesture alone.
    frm_->PropChanged = false;
    qt::QtPageControl& p = Pages("PageProp");
    p.SetActivePageIndex(0);
    // The tags identify the sheets whatever their place, so the order before and after can be
    // compared.
    const std::vector<int> before = SheetTags(p);
    QTabBar* bar = p.tabBar();
    QTest::mousePress(bar, Qt::LeftButton, {}, TabCentre(p, 1));
    EXPECT_EQ(p.ActivePageIndex(), 1);  // pressing a tab picks it
    if (c.holdMs) QTest::qWait(c.holdMs);
    // No move is sent in between: the place of the release decides where the sheet goes.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, TabCentre(p, 0));
    std::vector<int> expected = before;
    // Carrying the sheet at place 1 to place 0 pushes the first one to place 1, so for neighbours
    // the move equals a swap.
    if (c.moves) std::swap(expected[0], expected[1]);
    EXPECT_EQ(SheetTags(p), expected);
    EXPECT_EQ(frm_->PropChanged, c.moves);
    // The moved sheet stays the active one, with its own list.
    EXPECT_EQ(p.ActivePage()->Tag(), before[1]);
    // LstvProp is indexed by the sheet's tag, not by its place in the strip, so ActiveList must
    // still be the list of the pressed sheet after the sheet has moved.
    EXPECT_EQ(frm_->ActiveList, frm_->LstvProp[before[1]]);
  }
}

TEST_F(QtWindowTest, ScrollTabsMovesTheStripByWholeTabs) {
  qt::QtPageControl& p = Pages("PageProp");
  ASSERT_TRUE(p.ScrollButtonsShown());  // eight tabs do not fit
  const int firstLeft = p.TabRect(0).left;
  // One step forward shifts the strip to the left, so the first tab's left edge gets smaller.
  p.ScrollTabs(1);
  EXPECT_LT(p.TabRect(0).left, firstLeft);
  // A tab that is scrolled out still has a rectangle, but a hit test inside that rectangle must
  // find no tab.
  EXPECT_EQ(p.IndexOfTabAt(p.TabRect(0).left + 2, p.TabRect(0).top + 5), -1);  // scrolled out
  // Five steps back are more than the one step made forward. The strip stops at its start instead
  // of running past it.
  p.ScrollTabs(-5);
  EXPECT_EQ(p.TabRect(0).left, firstLeft);
}

TEST_F(QtWindowTest, RenameFromThePageMenuAndEnterRenamesTheTab) {
  qt::QtPageControl& p = Pages("PageProp");
  QStringList shown;
  // Queued before the request is sent, because the menu is handled while it is open and the list
  // of texts is compared right after the request returns.
  Soon([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // Hidden actions are left out, so comparing with a list of one entry also proves that the menu
    // offers nothing else on a page tab.
    for (QAction* a : menu->actions())
      if (a->isVisible()) shown << ShownText(*a);
    QTest::keyClick(menu, Qt::Key_M);  // the access key
  });
  const QPoint tab = TabCentre(p, 0);
  QTest::mouseClick(p.tabBar(), Qt::RightButton, {}, tab);
  // The test sends the context request itself after the click, with the same point in the tab
  // bar's coordinates and in global ones.
  QContextMenuEvent request(QContextMenuEvent::Mouse, tab, p.tabBar()->mapToGlobal(tab));
  QApplication::sendEvent(p.tabBar(), &request);

  EXPECT_EQ(shown, QStringList{QString::fromUtf8("名前の変更(&M)\tCtrl+M")});
  auto* edit = static_cast<QLineEdit*>(form_->Node("EdtRename")->qwidget());
  ASSERT_TRUE(edit->isVisible());
  EXPECT_TRUE(edit->hasFocus());
  // The page control is disabled while the editor is open, so the tabs cannot be changed under it,
  // and it is enabled again once Enter has confirmed the name.
  EXPECT_FALSE(p.qwidget()->isEnabled());
  // Selected first so that the typed text replaces the old name instead of being added to it.
  edit->selectAll();
  Type(edit, QString::fromUtf8("患者"));
  QTest::keyClick(edit, Qt::Key_Return);
  // The sheet keeps its caption in code page 932 while the tab bar shows it as a QString, so the
  // two are compared in their own forms.
  EXPECT_EQ(p.Page(0).Caption(), Sjis("患者"));
  EXPECT_EQ(p.tabBar()->tabText(0), QString::fromUtf8("患者"));
  // Assistive tools know the sheet's list by the new name, the others' by theirs.
  EXPECT_EQ(Tree(List("LstvProp1"))->accessibleName(), QString::fromUtf8("患者"));
  EXPECT_EQ(Tree(List("LstvProp2"))->accessibleName(), qt::ToQt(p.Page(1).Caption()));
  EXPECT_FALSE(edit->isVisible());
  EXPECT_TRUE(p.qwidget()->isEnabled());
  EXPECT_TRUE(frm_->PropChanged);
}

TEST_F(QtWindowTest, TopSheetShownByTheProgramWhileRenamingConfirmsWithoutABox) {
  // Declared before the port that points to it, so it is destroyed after the port. While the port
  // is in scope, boxes are recorded instead of being shown, and the test is not held up by a modal
  // window.
  BoxRecorder boxes;
  report::ScopedMessageBoxPort port(&boxes);
  // The menu command's handler is called directly, since here only what follows the opening of the
  // editor matters.
  frm_->PmnuPageRenameClick();
  auto* edit = static_cast<QLineEdit*>(form_->Node("EdtRename")->qwidget());
  ASSERT_TRUE(edit->hasFocus());
  edit->selectAll();
  Type(edit, QString::fromUtf8("患者"));
  // The sheet that holds the editor hides with the focus on it.
  Pages("PageCustom").SetActivePageIndex(1);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(Pages("PageProp").Page(0).Caption(), Sjis("患者"));
  EXPECT_FALSE(edit->isVisible());
}

TEST_F(QtWindowTest, TextCodePage932CannotHoldIsRefusedWithABox) {
  BoxRecorder boxes;
  report::ScopedMessageBoxPort port(&boxes);
  frm_->PmnuPageRenameClick();
  auto* edit = static_cast<QLineEdit*>(form_->Node("EdtRename")->qwidget());
  ASSERT_TRUE(edit->isVisible());
  const QString before = edit->text();
  // The character is refused as it arrives: one warning is recorded, and both the widget's text
  // and the dialog's own copy in code page 932 stay as they were.
  Type(edit, QString::fromUtf8("ĉ"));  // no code page 932 form
  // A hard assertion, because the next line reads the first recorded box.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, report::Icon::Warning);
  EXPECT_EQ(edit->text(), before);
  EXPECT_EQ(frm_->EdtRename->Text(), qt::FromQt(before));
  EXPECT_TRUE(edit->isVisible());  // the box did not confirm the editor
}

// One handler serves the lists of both top tabs. The alignment commands and the separator before
// them are visible only for the Dir list, so comparing the whole visible list checks what is
// hidden too.
TEST_F(QtWindowTest, ItemMenuShowsTheItemsOfTheActiveTab) {
  struct Case {
    int topTab;
    const char* list;
    QStringList items;
  };
  const Case cases[] = {
      {0, "LstvProp1",
       {QString::fromUtf8("項目を表示する(&V)\tCtrl+V"), QString::fromUtf8("項目を非表示にする(&U)\tCtrl+U")}},
      {1, "LstvDir1",
       {QString::fromUtf8("項目を表示する(&V)\tCtrl+V"), QString::fromUtf8("項目を非表示にする(&U)\tCtrl+U"),
        QString("-"), QString::fromUtf8("左揃え(&L)\tCtrl+L"), QString::fromUtf8("中央揃え(&C)\tCtrl+C"),
        QString::fromUtf8("右揃え(&R)\tCtrl+R")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    // The list has to be on the visible sheet before it is clicked, so the top tab is picked
    // first.
    PickTopTab(c.topTab);
    qt::QtListView& l = List(c.list);
    QStringList shown;
    Soon([&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions())
        if (a->isVisible()) shown << (a->isSeparator() ? QString("-") : ShownText(*a));
      // The menu is closed without a choice, so the request sent below returns and the next case
      // starts with the rows unchanged.
      menu->close();
    });
    const QPoint at = RowText(l, 1);
    QTest::mouseClick(Tree(l)->viewport(), Qt::RightButton, {}, at);
    EXPECT_TRUE(Tree(l)->hasFocus());  // a right click focuses the list first
    EXPECT_TRUE(l.Item(1).Selected());
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, Tree(l)->viewport()->mapToGlobal(at));
    QApplication::sendEvent(Tree(l)->viewport(), &request);
    EXPECT_EQ(shown, c.items);
  }
}

// The dialog's own handlers are wrapped to note when they run, and they still run inside the
// wrappers, so the order is observed with the real menu opening.
TEST_F(QtWindowTest, ContextRequestOfARightClickComesAfterTheRelease) {
  qt::QtListView& l = List("LstvProp1");
  QWidget* vp = Tree(l)->viewport();
  std::vector<std::string> events;
  // The handlers are copied before the members are replaced, and the lambdas hold them by value. A
  // wrapper that called the member instead would call itself.
  auto up = l.OnMouseUp;
  auto popup = l.OnContextPopup;
  l.OnMouseUp = [&, up](dialog::ListView& v, dialog::MouseButton b, dialog::ShiftState s, int x, int y) {
    events.push_back("up");
    up(v, b, s, x, y);
  };
  l.OnContextPopup = [&, popup](dialog::ListView& v, dialog::Point p, bool& handled) {
    events.push_back("request");
    // The closing of the menu is queued before the dialog's handler runs, because that handler
    // opens the menu and returns only when it has closed.
    Soon([] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
    });
    popup(v, p, handled);
  };
  const QPoint at = RowText(l, 1);
  QTest::mousePress(vp, Qt::RightButton, {}, at);
  // Qt raises the request on the press here; the list holds it for the release.
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
  QApplication::sendEvent(vp, &request);
  // Noted between the request and the release. "sent" coming first in the log proves that the list
  // did not pass the request on while the button was still down.
  events.push_back("sent");
  QTest::mouseRelease(vp, Qt::RightButton, {}, at);
  EXPECT_EQ(events, (std::vector<std::string>{"sent", "up", "request"}));
}

TEST_F(QtWindowTest, HideCommandOfTheItemMenuUnticksTheSelectedRows) {
  qt::QtListView& l = List("LstvProp1");
  QWidget* vp = Tree(l)->viewport();
  QTest::mouseClick(vp, Qt::LeftButton, {}, RowText(l, 0));
  // Rows 0 and 1 are selected now. The right click further down lands on row 1, inside the
  // selection, and has to keep both rows selected for the command to reach both.
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, RowText(l, 1));
  Soon([] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // U is the access key in the item's text, so the open menu runs the command as if it had been
    // chosen.
    QTest::keyClick(menu, Qt::Key_U);
  });
  const QPoint at = RowText(l, 1);
  QTest::mouseClick(vp, Qt::RightButton, {}, at);
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
  QApplication::sendEvent(vp, &request);
  EXPECT_FALSE(l.Item(0).Checked());
  EXPECT_FALSE(l.Item(1).Checked());
  // Row 2 was not selected and keeps its tick, so the command works on the selection and not on
  // the whole list.
  EXPECT_TRUE(l.Item(2).Checked());
  EXPECT_TRUE(PushButton("BbtnOk")->isEnabled());
}

// The widgets ask for the form's face, unhinted; when the face is not
// installed they ask for one installed substitute alone, so that Qt never
// has fontconfig sort every font for a fallback before a character is
// missing. A character the substitute lacks still comes from another font.
TEST_F(QtWindowTest, TextsAskForTheFaceUnhintedOrOneInstalledSubstitute) {
  const QString face = qt::ToQt(form_->tree().font.face);
  ASSERT_FALSE(face.isEmpty());
  // One widget of each kind: a button, a group box, a page control, a list and an edit box.
  for (const char* name : {"BbtnCancel", "GrpbCustom", "PageProp", "LstvPropUnusedItem", "EdtRename"}) {
    const QFont font = form_->Node(name)->qwidget()->font();
    EXPECT_EQ(font.hintingPreference(), QFont::PreferNoHinting) << name;
    EXPECT_TRUE(font.styleStrategy() & QFont::PreferNoShaping) << name;
    const QStringList families = font.families();
    // A second family in the list would be a fallback, so exactly one must be named, whether it is
    // the face itself or its substitute.
    ASSERT_EQ(families.size(), 1) << name;
    if (QFontDatabase::hasFamily(face)) {
      EXPECT_EQ(families.first(), face) << name;
    } else {
      EXPECT_TRUE(QFont::substitutes(face).contains(families.first())) << name;
      EXPECT_TRUE(QFontDatabase::hasFamily(families.first())) << name << ": " << families.first().toStdString();
      // QFontInfo tells which font was really matched, not which was asked for, so this shows that
      // the substitute itself is in use. Case is ignored because only the spelling of the name may
      // differ.
      EXPECT_EQ(QFontInfo(font).family().compare(families.first(), Qt::CaseInsensitive), 0) << name;
    }
  }
  // Another face for a later form is looked up afresh.
  dialog::Font other{text::Utf8ToCp932("Velko Missing Face"), 13, true};
  // The substitutes are installed before the font is made, so that the font made from the missing
  // face can name one of them. Weight and pixel size must come through unchanged.
  qt::InstallFontSubstitutes(other.face);
  const QFont font = qt::ToQFont(other);
  EXPECT_TRUE(font.bold());
  EXPECT_EQ(font.pixelSize(), 13);
  ASSERT_EQ(font.families().size(), 1);
  EXPECT_TRUE(QFont::substitutes(QStringLiteral("Velko Missing Face")).contains(font.families().first()));
  EXPECT_TRUE(QFontDatabase::hasFamily(font.families().first()));

  // Font merging: a character the face lacks is drawn from another font.
  const QFont list = form_->Node("LstvPropUnusedItem")->qwidget()->font();
  const QRawFont primary = QRawFont::fromFont(list);
  char32_t missing = 0;
  // The first of these characters that the face lacks is used as the probe. Which one it is
  // depends on the fonts of the machine.
  for (char32_t c : {U'\u2603', U'\u265E', U'\u2318', U'\u0E01', U'\u05D0'})
    if (!primary.supportsCharacter(c)) {
      missing = c;
      break;
    }
  if (!missing) GTEST_SKIP() << "the face has every probe character";
  // A QTextLayout has no glyph runs until a line has been laid out between beginLayout and
  // endLayout.
  QTextLayout layout(QString::fromUcs4(&missing, 1), list);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  bool drawn = false;
  // A run counts when its font is of another family and it holds no glyph 0, the glyph a font
  // gives for a character it does not have.
  for (const QGlyphRun& run : layout.glyphRuns())
    drawn = drawn || (run.rawFont().familyName() != primary.familyName() && !run.glyphIndexes().contains(0));
  // Failing to draw the character is an error only if some installed font could have supplied it,
  // so the families are searched before the test fails or is skipped.
  if (!drawn) {
    bool anyHasIt = false;
    for (const QString& f : QFontDatabase::families())
      anyHasIt = anyHasIt || QRawFont::fromFont(QFont(f)).supportsCharacter(missing);
    if (!anyHasIt) GTEST_SKIP() << "no installed font has U+" << std::hex << static_cast<unsigned>(missing);
  }
  EXPECT_TRUE(drawn) << "U+" << std::hex << static_cast<unsigned>(missing) << " is not drawn from another font";
}

// Every text the shown dialog holds, drawn in its widget's font without
// shaping, is pixel for pixel the text shaped: the buttons, labels, boxes,
// tabs and every row of every list.
TEST_F(QtWindowTest, TextsDrawnWithoutShapingLookAsShaped) {
  std::vector<std::pair<QString, QFont>> texts;
  // findChildren goes down through the whole tree of widgets, so the sheets that are not on top
  // are covered as well.
  for (QWidget* w : form_->dialog()->findChildren<QWidget*>()) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts.emplace_back(b->text(), b->font());
    if (auto* l = qobject_cast<QLabel*>(w)) texts.emplace_back(l->text(), l->font());
    if (auto* g = qobject_cast<QGroupBox*>(w)) texts.emplace_back(g->title(), g->font());
    if (auto* t = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < t->count(); ++i) texts.emplace_back(t->tabText(i), t->font());
  }
  // The lists' texts are held in their rows rather than in child widgets, so captions and
  // sub-items are collected separately, in the font of each list's widget.
  for (const char* name : {"LstvPropUnusedItem", "LstvProp1", "LstvProp2", "LstvProp3", "LstvProp4", "LstvProp5",
                           "LstvProp6", "LstvProp7", "LstvProp8", "LstvDir1", "LstvDir2", "LstvDir3"}) {
    qt::QtListView& l = List(name);
    const QFont font = l.qwidget()->font();
    for (int i = 0; i < l.Count(); ++i) {
      texts.emplace_back(qt::ToQt(l.Item(i).Caption()), font);
      for (const std::string& sub : l.Item(i).SubItems()) texts.emplace_back(qt::ToQt(sub), font);
    }
  }
  // Guards against an empty run: with no texts collected the comparison loop would pass without
  // testing anything.
  ASSERT_GT(texts.size(), 100u);
  auto draw = [](const QString& text, const QFont& font) {
    // A text wider than the picture is cut off in the same place both times, so only its visible
    // part is compared.
    QImage image(360, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.drawText(image.rect().adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    return image;
  };
  int nonEmpty = 0;
  for (const auto& [text, font] : texts) {
    // Blank texts give two equal empty pictures and would prove nothing, so they are neither drawn
    // nor counted.
    if (text.trimmed().isEmpty()) continue;
    ++nonEmpty;
    ASSERT_TRUE(font.styleStrategy() & QFont::PreferNoShaping) << text.toStdString();
    // The copy differs from the widget's font in this one flag alone. Clearing the bit yields an
    // integer, which has to be cast back to the strategy type.
    QFont shaped = font;
    shaped.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    EXPECT_EQ(draw(text, font), draw(text, shaped)) << text.toStdString();
  }
  EXPECT_GT(nonEmpty, 100);
}

// Each row ends in a one-pixel grid line at its bottom and its right edge,
// and the grid stops there: the pixel inside is the row's own.
TEST_F(QtWindowTest, RowsAreRuledOffByOnePixelGridLines) {
  QTreeView* tree = Tree(List("LstvProp1"));
  ASSERT_NE(tree, nullptr);
  const QImage image = tree->viewport()->grab().toImage();
  const QRgb grid = QColor(0xd4, 0xd0, 0xc8).rgb();
  // Both visualRect and the grabbed picture use the viewport's coordinates, so no offset for the
  // header is needed.
  const QRect first = tree->visualRect(tree->model()->index(0, 0));
  ASSERT_EQ(first.height(), toolkit::kRowHeight);
  ASSERT_LT(first.right(), image.width()) << "the column's right edge is scrolled out of sight";
  for (int row = 0; row < 3; ++row) {
    // QRect::bottom and right are the last pixels inside the rectangle. In a row 16 px high with
    // its top at 0, the line is at y 15 and the row's own pixel at y 14.
    const QRect r = tree->visualRect(tree->model()->index(row, 0));
    const int x = r.left() + r.width() / 2;
    EXPECT_EQ(image.pixel(x, r.bottom()), grid) << "row " << row;
    EXPECT_NE(image.pixel(x, r.bottom() - 1), grid) << "row " << row;
    // Read two pixels below the row's top, clear of the grid lines above and below, so that only
    // the vertical line can give this colour.
    EXPECT_EQ(image.pixel(r.right(), r.top() + 2), grid) << "row " << row;
    EXPECT_NE(image.pixel(r.right() - 1, r.top() + 2), grid) << "row " << row;
  }
}

// The rows' check boxes, ticked or not, on a selected row or not, are the
// style's check boxes drawn straight onto the cell where each row has it.
TEST_F(QtWindowTest, CheckBoxesAreTheStylesDrawnOnTheirRow) {
  qt::QtListView& l = List("LstvProp1");
  ASSERT_GE(l.Count(), 4);
  // Rows 0 to 3 cover the four combinations: ticked, unticked, ticked and selected, unticked and
  // selected.
  l.Item(0).SetChecked(true);
  l.Item(1).SetChecked(false);
  l.Item(2).SetChecked(true);
  l.Item(2).SetSelected(true);
  l.Item(3).SetChecked(false);
  l.Item(3).SetSelected(true);
  QApplication::processEvents();
  QTreeView* tree = Tree(l);
  QWidget* viewport = tree->viewport();
  const QImage shown = viewport->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::vector<QImage> boxes;
  for (int row = 0; row < 4; ++row) {
    const QRect cell = tree->visualRect(tree->model()->index(row, 0));
    // The box is 13 px square, 2 px in from the cell's left edge and centred in height. In a 16 px
    // row that is (16 - 13) / 2, so 1 px below the top.
    const QRect at(cell.left() + 2, cell.top() + (cell.height() - 13) / 2, 13, 13);
    QStyleOptionButton box;
    box.rect = at;
    box.state = QStyle::State_Enabled | (l.Item(row).Checked() ? QStyle::State_On : QStyle::State_Off);
    box.palette = tree->palette();
    // As large as the viewport, so that the style draws the box at the same coordinates as on the
    // screen. Only the box's own square is compared afterwards.
    QImage straight(shown.size(), shown.format());
    // The box's edges blend with what lies under them, so the ground must be the row's own colour:
    // the highlight on a selected row, the viewport's background elsewhere.
    straight.fill(l.Item(row).Selected() ? tree->palette().color(QPalette::Active, QPalette::Highlight)
                                         : viewport->palette().color(viewport->backgroundRole()));
    {
      QPainter p(&straight);
      tree->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, tree);
    }
    EXPECT_EQ(shown.copy(at), straight.copy(at)) << "row " << row;
    boxes.push_back(shown.copy(at));
  }
  // Without these two checks, pictures in which the box never appeared could still match each
  // other.
  EXPECT_NE(boxes[0], boxes[1]);  // ticked and not differ
  EXPECT_NE(boxes[0], boxes[2]);  // and on a selected row
}

// A button's picture, drawn when it is first asked for: its image in full
// colour, and greyed and fainter when disabled; at any device pixel ratio.
TEST_F(QtWindowTest, ButtonPicturesAreDrawnFullAndGreyed) {
  for (const char* name : {"BbtnOk", "BbtnCancel", "BbtnUpdate", "BbtnPropAdd", "SbtnDirCenter"}) {
    auto* button = qobject_cast<QAbstractButton*>(form_->Node(name)->qwidget());
    ASSERT_NE(button, nullptr) << name;
    const QIcon icon = button->icon();
    ASSERT_FALSE(icon.isNull()) << name;
    // value(0) gives an invalid size when the icon lists none, and the check below catches that
    // before anything is drawn.
    const QSize size = icon.availableSizes().value(0);
    ASSERT_FALSE(size.isEmpty()) << name;
    // ARGB32 holds the colours without the alpha multiplied in, so the channels of
    // half-transparent pixels can be compared with each other.
    const QImage full = icon.pixmap(size, 1.0, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage grey = icon.pixmap(size, 1.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(full.size(), size) << name;
    ASSERT_EQ(grey.size(), size) << name;
    bool coloured = false, drawn = false;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        const QRgb f = full.pixel(x, y), g = grey.pixel(x, y);
        drawn = drawn || qAlpha(f) > 0;
        // Only opaque pixels count as evidence of colour, since rounding in translucent ones may
        // set the channels slightly apart.
        coloured = coloured || (qAlpha(f) == 255 && (qRed(f) != qGreen(f) || qGreen(f) != qBlue(f)));
        // The greyed picture keeps two thirds of the alpha, in whole numbers: 255 becomes 170 and
        // 100 becomes 66. A fully transparent pixel stays at 0.
        EXPECT_EQ(qAlpha(g), qAlpha(f) * 2 / 3) << name << " at " << x << "," << y;
        if (qAlpha(g) > 0) {
          EXPECT_TRUE(qRed(g) == qGreen(g) && qGreen(g) == qBlue(g)) << name;
        }
      }
    }
    EXPECT_TRUE(drawn) << name;
    // SbtnDirCenter is let off the colour check, though something must still be drawn for it.
    EXPECT_TRUE(coloured || std::string(name) == "SbtnDirCenter") << name;
    // At ratio 2 the pixmap may have more pixels, but its size in device-independent units must
    // remain the icon's size.
    const QPixmap sharp = icon.pixmap(size, 2.0, QIcon::Normal);
    EXPECT_FALSE(sharp.isNull()) << name;
    EXPECT_EQ(sharp.deviceIndependentSize().toSize(), size) << name;
  }
}

// The form's group box draws Fusion's frame itself: pixel for pixel what a
// plain QGroupBox draws, with a title and without one.
TEST_F(QtWindowTest, GroupBoxLooksAsThePlainOneOfTheStyle) {
  // Only Fusion's frame is reproduced, so under another style there is nothing to compare with.
  if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
    GTEST_SKIP() << "the style is " << QApplication::style()->name().toStdString();
  const auto* form = qobject_cast<QGroupBox*>(form_->Node("GrpbCustom")->qwidget());
  ASSERT_NE(form, nullptr);
  auto picture = [](QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    // Without the DrawChildren flag only the box itself is rendered. The magenta ground shows up
    // wherever neither box paints.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
  };
  for (const QString& title : {form->title(), QString()}) {
    qt::GroupBoxWidget ours(title);
    QGroupBox plain(title);
    for (QGroupBox* box : {static_cast<QGroupBox*>(&ours), &plain}) {
      // Both boxes get the form's font and size, so a difference in the pictures can come only
      // from their painting.
      box->setFont(form->font());
      box->resize(form->size());
    }
    const QImage a = picture(ours), b = picture(plain);
    EXPECT_EQ(a, b) << "title \"" << title.toStdString() << "\"";
    EXPECT_NE(a.pixel(3, a.height() / 2), QColor(Qt::magenta).rgba());  // a frame was drawn
  }
}

// Drawn in pieces, a drawing is what it is drawn once: no piece is left out
// or drawn twice (the translucent lines would darken), also where the region
// has a hole as a child widget cuts out of its parent's.
TEST_F(QtWindowTest, DrawingInPiecesIsTheDrawingDoneOnce) {
  QStyle* style = QApplication::style();
  QWidget* owner = form_->Node("PageProp")->qwidget();
  QStyleOptionTabWidgetFrame tabFrame;
  tabFrame.initFrom(owner);
  // Placed off the origin, so that mixing up the frame's own coordinates with the painter's would
  // shift the result.
  tabFrame.rect = QRect(3, 20, 290, 236);
  tabFrame.shape = QTabBar::RoundedNorth;
  tabFrame.lineWidth = 2;
  QPixmap picture(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
  // The style's picture comes from Qt's resources and may not be there. Any standard picture
  // serves instead, as only the stretching is under test.
  if (picture.isNull()) picture = style->standardPixmap(QStyle::SP_MessageBoxWarning);
  const struct {
    const char* what;
    std::function<void(QPainter&)> draw;
  } drawings[] = {
      {"tab frame", [&](QPainter& p) { style->drawPrimitive(QStyle::PE_FrameTabWidget, &tabFrame, &p, owner); }},
      {"stretched picture", [&](QPainter& p) { qDrawBorderPixmap(&p, QRect(1, 1, 297, 257), QMargins(6, 6, 6, 6), picture); }},
      {"translucent fill", [](QPainter& p) { p.fillRect(QRect(0, 0, 300, 260), QColor(0, 0, 0, 60)); }},
  };
  // The hole spans x 40 to 239 and y 60 to 209, so the region is made of several rectangles and a
  // piece may be cut by its edge.
  const QRegion region = QRegion(0, 0, 300, 260) - QRegion(40, 60, 200, 150);
  for (const auto& d : drawings) {
    QImage once(300, 260, QImage::Format_ARGB32_Premultiplied), pieces(once.size(), once.format());
    once.fill(Qt::magenta);
    pieces.fill(Qt::magenta);
    {
      QPainter p(&once);
      p.setClipRegion(region);
      d.draw(p);
    }
    {
      QPainter p(&pieces);
      // The callback draws the whole picture each time and knows nothing of the pieces, so it is
      // up to PaintInPieces to confine each call to its own part. Where two parts overlapped, the
      // fill with alpha 60 would be laid twice and come out darker.
      qt::PaintInPieces(p, region, qt::kPaintPiece, qt::kPaintPiece, [&] { d.draw(p); });
    }
    EXPECT_EQ(once, pieces) << d.what;
    // Two untouched pictures would be equal too, so the result is also compared with the plain
    // ground.
    EXPECT_NE(once, [&] {
      QImage blank(once.size(), once.format());
      blank.fill(Qt::magenta);
      return blank;
    }()) << d.what << " drew nothing";
  }
}

// Fusion's tab frame drawn from its sample is the frame the style draws, at
// the sizes of the form's page controls and others, enabled or not, over a
// background that is not one colour and where the region has a hole.
TEST_F(QtWindowTest, TabFrameFromItsSampleIsTheStylesFrame) {
  QStyle* style = QApplication::style();
  if (style->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
    GTEST_SKIP() << "the style is " << style->name().toStdString();
  QWidget* owner = form_->Node("PageProp")->qwidget();
  for (const bool enabled : {true, false}) {
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(owner);
    if (!enabled) {
      // A disabled widget shows in two places of the option, the state flag and the palette's
      // colour group. Changing only one would mix the two looks.
      frame.state &= ~QStyle::State_Enabled;
      frame.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = 2;
    auto draw = [&](QPainter& p, const QRect& r) {
      // Works on a copy, so the shared option keeps no rectangle from an earlier call and the same
      // lambda serves for the sample and for each size.
      QStyleOptionTabWidgetFrame f = frame;
      f.rect = r;
      style->drawPrimitive(QStyle::PE_FrameTabWidget, &f, &p, owner);
    };
    // The sample is taken once for each enabled state and then reused for all sizes. No value
    // means that the style's drawing could not be sampled, and nothing below can run without it.
    const std::optional<qt::FramePatch> patch = qt::FramePatch::Sample(draw, 4);
    ASSERT_TRUE(patch.has_value()) << "enabled " << enabled;
    for (const QSize size : {QSize(408, 454), QSize(230, 375), QSize(9, 9), QSize(120, 300)}) {
      const QRect rect(QPoint(2, 3), size);
      const QRegion region = QRegion(0, 0, 420, 470) - QRegion(40, 60, 60, 150);
      QImage styles(420, 470, QImage::Format_ARGB32_Premultiplied), ours(styles.size(), styles.format());
      for (QImage* image : {&styles, &ours}) {
        QPainter p(image);
        // The gradient differs from place to place, so a patch that carried its sampled background
        // along would show at once. Both pictures start from the same ground.
        QLinearGradient ground(0, 0, 420, 470);
        ground.setColorAt(0, Qt::magenta);
        ground.setColorAt(1, Qt::cyan);
        p.fillRect(image->rect(), ground);
      }
      {
        QPainter p(&styles);
        p.setClipRegion(region);
        draw(p, rect);
      }
      {
        QPainter p(&ours);
        // Draw tells by its result whether it could paint the frame, so a refusal is caught here
        // rather than as a difference in the pictures.
        ASSERT_TRUE(patch->Draw(p, region, rect));
      }
      EXPECT_EQ(ours, styles) << "enabled " << enabled << ", " << size.width() << "x" << size.height();
    }
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // A width of 8 is refused, while the 9 by 9 frame above is still drawn. The caller has to be
    // ready for false and let the style draw instead.
    EXPECT_FALSE(patch->Draw(p, QRegion(image.rect()), QRect(0, 0, 8, 20)));  // no room for the corners
  }
}

// A header section drawn in pieces is the section the style draws whole:
// for each place in the row, raised or pressed, at widths around the pieces'.
TEST_F(QtWindowTest, HeaderSectionInPiecesIsTheStylesSection) {
  QTreeView* tree = Tree(List("LstvPropUnusedItem"));
  ASSERT_NE(tree, nullptr);
  QHeaderView* header = tree->header();
  QStyle* style = header->style();
  QStyleOptionHeaderV2 base;
  base.initFrom(header);
  // The caption is too long for the narrow sections, so the shortening of the text is compared
  // along with the background.
  base.text = QStringLiteral("項目名 and a caption longer than its section");
  base.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  base.orientation = Qt::Horizontal;
  int compared = 0;
  for (const int width : {96, 100, 190, 191, 229, 400}) {
    for (const auto position : {QStyleOptionHeader::Beginning, QStyleOptionHeader::Middle, QStyleOptionHeader::End,
                                QStyleOptionHeader::OnlyOneSection}) {
      for (const bool pressed : {false, true}) {
        QStyleOptionHeaderV2 section = base;
        // The widest section ends at x 402, which still fits the 410 px picture. The magenta left
        // around it shows any paint outside the section.
        section.rect = QRect(3, 1, width, 17);
        section.position = position;
        if (pressed) section.state |= QStyle::State_Sunken;
        // Sections that the code would leave to the style are passed over. The counter keeps the
        // test from passing silently when that is true of all of them.
        if (!qt::PaintsSectionInPieces(*style, section)) continue;
        QImage whole(410, 20, QImage::Format_ARGB32_Premultiplied), pieces(whole.size(), whole.format());
        whole.fill(Qt::magenta);
        pieces.fill(Qt::magenta);
        {
          QPainter p(&whole);
          style->drawControl(QStyle::CE_Header, &section, &p, header);
        }
        {
          QPainter p(&pieces);
          qt::PaintSectionInPieces(p, *style, section, header);
        }
        EXPECT_EQ(pieces, whole) << "width " << width << ", position " << position << ", pressed " << pressed;
        ++compared;
      }
    }
  }
  if (compared == 0) GTEST_SKIP() << "the style " << style->name().toStdString() << " draws sections whole";
}

TEST_F(QtWindowTest, LayoutFollowsTheWindowDownToItsMinimum) {
  QDialog* d = form_->dialog();
  d->resize(300, 300);  // below the minimum: held at it
  // Lets the resize and the layout it causes take effect before anything is measured.
  QApplication::processEvents();
  EXPECT_EQ(d->size(), QSize(440, 414));
  QWidget* ok = PushButton("BbtnOk");
  QWidget* cancel = PushButton("BbtnCancel");
  // The button's position is taken in the dialog's coordinates. At the minimum size it is 440 - 97
  // = 343 across and 414 - 32 = 382 down, and at 600 by 700 it is 503 and 668: the distance to the
  // right and bottom edges stays the same.
  EXPECT_EQ(cancel->mapTo(d, QPoint(0, 0)), QPoint(440 - 8 - 89, 414 - 32));
  EXPECT_EQ(ok->mapTo(d, QPoint(0, 0)).x(), 440 - 8 - 89 - 96);
  d->resize(600, 700);
  QApplication::processEvents();
  EXPECT_EQ(cancel->mapTo(d, QPoint(0, 0)), QPoint(600 - 8 - 89, 700 - 32));
  // The sheets of PageProp are where the shared layout puts them.
  qt::QtPageControl& p = Pages("PageProp");
  const dialog::Rect sheet = p.Page(0).Bounds();
  // The expected rectangle is computed by the shared layout function from the page control's size
  // and font, so the widget is held to the same rule and not to fixed numbers.
  EXPECT_EQ(sheet, dialog::TabSheetBounds(p.Bounds().Width(), p.Bounds().Height(), p.GetFont()));
  EXPECT_EQ(List("LstvProp1").Bounds().Width(), sheet.Width());
}

// The edit box's font becomes the application's only when the application
// was made for the dialog; a host's application keeps its own.
TEST(QtToolkitFonts, OnlyTheDialogsOwnApplicationTakesTheEditBoxsFont) {
  // Kept for the comparison and put back at the end, since all tests of this program share one
  // application.
  const QFont hosts = QApplication::font();
  const dialog::FormTree& tree = dialog::CustomFormTree();
  auto fontsOf = [&](qt::QtToolkit& toolkit) {
    auto form = toolkit.CreateForm(tree);
    // The fonts are copied out because the form is local and its widgets are gone when the lambda
    // returns.
    std::vector<QFont> fonts;
    for (const char* name : {"EdtRename", "BbtnCancel", "GrpbCustom", "LstvPropUnusedItem"})
      fonts.push_back(static_cast<qt::QtForm&>(*form).Node(name)->qwidget()->font());
    return fonts;
  };
  qt::QtToolkit underHost;
  const std::vector<QFont> hostFonts = fontsOf(underHost);
  // Checked before the second toolkit is made, because that one is allowed to change the
  // application's font.
  EXPECT_EQ(QApplication::font(), hosts);
  // The argument true tells the toolkit that the application was made for the dialog. Without it
  // the toolkit behaves as a guest.
  qt::QtToolkit alone(true);
  // Its widgets show the same fonts as under a host's application.
  EXPECT_EQ(fontsOf(alone), hostFonts);
  // The expected font comes from the form's description, looked up by name, and not from a widget,
  // so the check does not depend on what the toolkit made of it.
  const dialog::WidgetSpec* edit = nullptr;
  for (const dialog::WidgetSpec& w : tree.widgets)
    if (w.name == "EdtRename") edit = &w;
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(QApplication::font(), qt::ToQFont(edit->font));
  QApplication::setFont(hosts);
}

// The modal path, as the library runs it: the window takes its own picture
// once it is laid out and closes.
TEST(QtWindowModal, ScreenshotOfTheShownDialogIsWrittenAndNotBlank) {
  // The settings files are named without a path, so they are read and written in this temporary
  // directory.
  TempCwd cwd;
  const fs::path shot = cwd.dir() / "shot.png";
  // Set before the dialog is shown. With it the dialog takes its picture and closes by itself, so
  // ShowModal returns although nobody presses a button.
  qputenv("VELKO_SCREENSHOT", QByteArray::fromStdString(shot.string()));
  qt::QtToolkit toolkit;
  dialog::ModalResult result;
  {
    dialog::TFrmCustom frm(toolkit, {"VelkoProp.ini", "VelkoUnused.ini", "VelkoDir.ini"});
    result = frm.ShowModal();
  }
  // Cleared at once, so that a dialog shown by a later test does not close itself.
  qunsetenv("VELKO_SCREENSHOT");
  EXPECT_EQ(result, dialog::ModalResult::Cancel);
  QImage image(QString::fromStdString(shot.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(440, 558));
  std::set<QRgb> colours;
  // Every third pixel in both directions is enough to tell a drawn dialog from a blank one and
  // keeps the loop short.
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 20u);  // text, frames and glyphs, not one flat colour
  // Closed as Cancel without edits: the missing files were written.
  EXPECT_TRUE(fs::exists(cwd.dir() / "VelkoProp.ini"));
}


// The page controls and menus say what failed in the words of every toolkit:
// the control's name, what is not there.
TEST_F(QtWindowTest, PageAndMenuErrorsNameTheControlAndWhatIsNotThere) {
  // Held through the interface that the toolkits share, since the messages must be the same
  // whichever toolkit is behind it.
  dialog::PageControl& pages = form_->Get<qt::QtPageControl>("PageProp");
  dialog::PageControl& other = form_->Get<qt::QtPageControl>("PageDir");
  dialog::PopupMenu& menu = *form_->FindMenu("PmnuItem");
  // Sheets are numbered from 0, so n is the first number past the end and the nearest wrong value.
  const int n = pages.PageCount();
  struct Case {
    std::string what;
    std::function<void()> run;
  };
  // The calls are kept as functions and made later, one by one inside the try block, so that each
  // error is caught and compared on its own.
  const std::vector<Case> cases = {
      {"PageProp: no sheet " + std::to_string(n), [&] { pages.Page(n); }},
      {"PageProp: no sheet -1", [&] { pages.SetActivePageIndex(-1); }},
      {"PageProp: no tab " + std::to_string(n), [&] { pages.TabRect(n); }},
      {"PageProp: no place " + std::to_string(n), [&] { pages.MoveSheet(pages.Page(0), n); }},
      {"PageProp: not a sheet of this page control", [&] { pages.SetActivePage(other.Page(0)); }},
      {"PageProp: not a sheet of this page control", [&] { pages.MoveSheet(other.Page(0), 0); }},
      {"PmnuItem: no item 99", [&] { menu.Item(99); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run();
      // Reached only when the call returned without throwing. It records a failure without ending
      // the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const dialog::WidgetError& e) {
      EXPECT_EQ(std::string(e.what()), c.what);
    }
  }
}

}  // namespace

// The widgets need a QApplication before they can be made, so the tests are run through the
// helper, and its result becomes the exit code.
int main(int argc, char** argv) { return RunWithQApplication(argc, argv); }
