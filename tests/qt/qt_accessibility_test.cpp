// What assistive tools read of the window: names, descriptions, relations,
// states and the cells' actions. The events they hear need a live
// accessibility bus (qt_atspi_test).
#include <QAccessible>
#include <QAccessibleInterface>
#include <QDialog>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <vector>

#include "qt_form_fixture.h"
#include "toolkit/qt/qt_text.h"

using namespace velko;
using namespace velko::qt_test;

namespace {

class AccessibilityTest : public QtFormTest {
 protected:
  // The interface returned belongs to Qt's own cache of accessible objects, so the tests never
  // delete it.
  QAccessibleInterface* Of(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
  // Rows and columns count from 0 as in the list itself. The cell is asked for anew at each call,
  // so a state read after an event is the state at that moment and not one kept from before.
  QAccessibleInterface* Cell(qt::QtListView& l, int row, int column = 0) {
    return Of(Tree(l))->tableInterface()->cellAt(row, column);
  }
};

// ---- Names

TEST_F(AccessibilityTest, PictureOnlyMoveButtonsAreNamedAndDescribedWithoutAVisibleHint) {
  struct Case {
    const char* button;
    const char* name;
    const char* describes;  // a word of the description
  };
  // The button shows only a picture, so its purpose can reach a screen reader only through the
  // accessible name and description. The empty text and tool tip are checked as well, because
  // filling either of them would give the same name but change what is seen on the screen.
  for (const Case& c : {Case{"BbtnPropAdd", "ページに追加", "ページに移"}, Case{"BbtnPropDel", "未使用項目に戻す", "未使用項目に移"}}) {
    QPushButton* b = PushButton(c.button);
    QAccessibleInterface* a = Of(b);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.button;
    EXPECT_TRUE(a->text(QAccessible::Description).contains(QString::fromUtf8(c.describes))) << c.button;
    EXPECT_TRUE(b->text().isEmpty()) << c.button;
    EXPECT_TRUE(b->toolTip().isEmpty()) << c.button;
  }
}

TEST_F(AccessibilityTest, UnusedListIsNamedByItsLabelAndLabelledByIt) {
  qt::QtListView& unused = List("LstvPropUnusedItem");
  QAccessibleInterface* list = Of(Tree(unused));
  EXPECT_EQ(list->text(QAccessible::Name), QString::fromUtf8("未使用項目"));
  // A relation is a pair of an interface and its kind. Asked from the list for Label it gives the
  // label widget, and asked from the label for Labelled it gives the tree view, so both directions
  // must be set.
  const auto labels = list->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].first->object(), form_->Node("LblPropUnusedItem")->qwidget());
  // And the label says whom it labels.
  const auto labelled = Of(form_->Node("LblPropUnusedItem")->qwidget())->relations(QAccessible::Labelled);
  ASSERT_EQ(labelled.size(), 1);
  EXPECT_EQ(labelled[0].first->object(), Tree(unused));
}

TEST_F(AccessibilityTest, EveryListHasANameOfItsOwnThatFollowsARename) {
  std::vector<std::string> lists{"LstvPropUnusedItem"};
  for (std::size_t k = 0; k < 8; ++k) lists.push_back(dialog::PropListName(k));
  for (std::size_t k = 0; k < 3; ++k) lists.push_back(dialog::DirListName(k));
  // The order of the names follows the vector above: index 0 is the unused list, 1 to 8 are the
  // property lists and 9 to 11 the directory lists. That is why index 1 and index 9 stand for the
  // first page of each group below.
  auto names = [&] {
    QStringList out;
    for (const std::string& l : lists) out << Of(Tree(List(l)))->text(QAccessible::Name);
    return out;
  };
  QStringList before = names();
  for (const QString& n : before) EXPECT_FALSE(n.isEmpty());
  // A set drops duplicates, so equal sizes mean that no two of the twelve names are the same.
  EXPECT_EQ(QSet<QString>(before.begin(), before.end()).size(), before.size()) << before.join(", ").toStdString();
  // The two pages called 患者情報 are told apart by their top tab.
  EXPECT_TRUE(before[1].contains(QString::fromUtf8("画像プロパティ"))) << before[1].toStdString();
  EXPECT_TRUE(before[9].contains(QString::fromUtf8("患者／スライスディレクトリ"))) << before[9].toStdString();
  // A page renamed away from the shared name leaves both plain.
  Pages("PageProp").Page(0).SetCaption(Sjis("患者"));
  QStringList after = names();
  EXPECT_EQ(after[1], QString::fromUtf8("患者"));
  // Only the property page was renamed, yet the directory list's name changes too: with no
  // namesake left, it falls back to the bare caption of its page.
  EXPECT_EQ(after[9], qt::ToQt(Pages("PageDir").Page(0).Caption()));
}

TEST_F(AccessibilityTest, MenuItemsAreNamedWithoutTheirShortcutLabel) {
  QMenu* menu = nullptr;
  // The menu is recognised by the text of one of its actions. If none matches, the pointer stays
  // null and the assertion ends the test before it is used.
  for (QMenu* m : form_->dialog()->findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->text().startsWith(QString::fromUtf8("項目を表示する"))) menu = m;
  ASSERT_NE(menu, nullptr);
  QAccessibleInterface* a = Of(menu);
  ASSERT_GT(a->childCount(), 0);
  const QString name = a->child(0)->text(QAccessible::Name);
  EXPECT_EQ(name, QString::fromUtf8("項目を表示する(V)"));
  EXPECT_FALSE(name.contains(QChar('\t')));
  // The shortcut is still shown beside it.
  EXPECT_EQ(menu->actions()[0]->shortcut().toString(), QStringLiteral("Ctrl+V"));
}

TEST_F(AccessibilityTest, TabStripScrollArrowsAreNamedInJapanese) {
  qt::QtPageControl& pages = Pages("PageProp");
  pages.MakeTabs();
  QStringList names;
  for (QToolButton* b : pages.tabBar()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    names << Of(b)->text(QAccessible::Name);
  // The order in which the buttons are found does not matter here. Sorting goes by character code,
  // where 右 (U+53F3) comes before 左 (U+5DE6), hence the order of the expected list.
  names.sort();
  EXPECT_EQ(names, (QStringList{QString::fromUtf8("右へスクロール"), QString::fromUtf8("左へスクロール")}));
}

// ---- States and actions

TEST_F(AccessibilityTest, CellsShowTickSelectionAndCurrentRowAndTheirToggleTicks) {
  qt::QtListView& l = List("LstvProp1");
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 0));
  QTest::keyClick(Tree(l), Qt::Key_Down);
  EXPECT_TRUE(Cell(l, 1)->state().focused);
  EXPECT_TRUE(Cell(l, 1)->state().selected);
  EXPECT_FALSE(Cell(l, 0)->state().focused);
  const bool ticked = l.Item(3).Checked();
  // Row 3 is neither current nor selected, so this shows that the action ticks the row it is
  // called on, not the focused one, and that it leaves the selection alone.
  Cell(l, 3)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(l.Item(3).Checked(), !ticked);
  EXPECT_EQ(bool(Cell(l, 3)->state().checked), !ticked);
  EXPECT_FALSE(l.Item(3).Selected());
  EXPECT_TRUE(PushButton("BbtnOk")->isEnabled());  // a change like the check box's
  // A list without ticks: the toggle selects, as before.
  qt::QtListView& unused = List("LstvPropUnusedItem");
  ASSERT_GT(unused.Count(), 0);
  EXPECT_FALSE(Cell(unused, 0)->state().checkable);
  Cell(unused, 0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(unused.Item(0).Selected());
}

TEST_F(AccessibilityTest, PlacementCellReadsTheAlignmentText) {
  PickTopTab(1);
  qt::QtListView& l = List("LstvDir1");
  QTest::mouseClick(Tree(l)->viewport(), Qt::LeftButton, {}, RowText(l, 0));
  QTest::mouseClick(static_cast<QToolButton*>(form_->Node("SbtnDirRightJust")->qwidget()), Qt::LeftButton);
  ASSERT_NE(Cell(l, 0, 1), nullptr);
  // Column 0 holds the caption, so sub-item 0 is read from column 1.
  EXPECT_EQ(Cell(l, 0, 1)->text(QAccessible::Name), qt::ToQt(l.Item(0).SubItem(0)));
  EXPECT_EQ(Of(Tree(l))->tableInterface()->columnCount(), 2);
}

// ---- Cut-off names

TEST_F(AccessibilityTest, ACutOffNameShowsInFullInATipAndAFittingOneShowsNone) {
  qt::QtListView& l = List("LstvProp1");
  const std::string longName = Sjis("スキャノグラム撮影条件とその他の非常に長い項目名の説明");
  l.Item(1).SetCaption(longName);
  // Sends the tool tip request straight to the viewport, so no pointer has to hover. The text is
  // returned only while a tip is visible, so an empty string means that none shows.
  auto tipAt = [&](int row) {
    const QPoint at = RowText(l, row);
    QHelpEvent help(QEvent::ToolTip, at, Tree(l)->viewport()->mapToGlobal(at));
    QApplication::sendEvent(Tree(l)->viewport(), &help);
    QTest::qWait(500);  // a tip that goes fades first
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  // The order of the three calls matters: the last one starts with the tip of row 1 still open and
  // so checks that it is taken away, not merely that none is opened.
  EXPECT_EQ(tipAt(0), QString());
  EXPECT_EQ(tipAt(1), qt::ToQt(longName));
  EXPECT_EQ(tipAt(0), QString()) << "the tip goes over a name that fits";
  QToolTip::hideText();
}

}  // namespace

int main(int argc, char** argv) { return RunWithQApplication(argc, argv); }
