// The gesture scripts on the Qt window (offscreen), as mouse and key events
// on its real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <stdexcept>
#include <string>

#include "conformance.h"
#include "toolkit/qt/qt_toolkit.h"

namespace velko::conformance {
namespace {

// Only shift and ctrl are carried over; an alt in the state would be lost.
Qt::KeyboardModifiers Modifiers(dialog::ShiftState s) {
  Qt::KeyboardModifiers m;
  if (s.shift) m |= Qt::ShiftModifier;
  if (s.ctrl) m |= Qt::ControlModifier;
  return m;
}

// Covers the keys the scripts press. A script with a new key needs a case here, or it stops with
// the exception.
Qt::Key QtKey(int key) {
  switch (key) {
    case vk::Escape: return Qt::Key_Escape;
    case vk::Space: return Qt::Key_Space;
    case vk::Up: return Qt::Key_Up;
    case vk::Down: return Qt::Key_Down;
    default: throw std::logic_error("no Qt key for " + std::to_string(key));
  }
}

// Sends events to the widgets that receive them in a running window: the tree view's viewport for
// the mouse, the view itself for keys and the tab bar for tabs. Gestures process pending events
// before returning, so that queued notifications are logged before the script goes on.
class QtDriver : public Driver {
 public:
  QtDriver() : instance_(toolkit_.CreateForm(ConformanceForm())), form_(dynamic_cast<qt::QtForm&>(*instance_)) {
    form_.dialog()->show();
    // Input and focus need a window that is really up, so a failed show ends the test here and not
    // as a puzzling difference in the log.
    if (!QTest::qWaitForWindowExposed(form_.dialog())) throw std::runtime_error("the window was not shown");
    form_.dialog()->activateWindow();
    QApplication::processEvents();
  }
  ~QtDriver() override {
    // The form goes first, so that events its end leaves behind are processed while toolkit_ still
    // exists.
    instance_.reset();
    QApplication::processEvents();
  }

  dialog::FormInstance& Form() override { return *instance_; }
  void ClickCheckBox(dialog::ListView& list, int row) override {
    qt::QtListView& l = AsQt(list);
    const dialog::Rect box = l.CheckBoxRect(row);
    // The list gives its rectangles in client coordinates, while the mouse events go to the
    // viewport, so the point is converted first.
    Click(l, Qt::LeftButton, {}, l.ClientToViewport({(box.left + box.right) / 2, (box.top + box.bottom) / 2}));
  }
  void ClickRow(dialog::ListView& list, int row, dialog::ShiftState mods) override {
    qt::QtListView& l = AsQt(list);
    Click(l, Qt::LeftButton, Modifiers(mods), Caption(l, row));
  }
  void Band(dialog::ListView& list, int toRow, dialog::ShiftState mods) override {
    qt::QtListView& l = AsQt(list);
    QWidget* vp = l.View()->viewport();
    const QPoint to = Caption(l, toRow);
    // Ten pixels above the bottom of the client area, below the last row, and in the same column
    // as the target caption.
    const QPoint empty = l.ClientToViewport({to.x(), l.ClientHeight() - 10});
    QTest::mousePress(vp, Qt::LeftButton, Modifiers(mods), empty);
    QTest::mouseMove(vp, to);
    QTest::mouseRelease(vp, Qt::LeftButton, Modifiers(mods), to);
    QApplication::processEvents();
  }
  void Key(dialog::Widget& widget, int key, dialog::ShiftState mods) override {
    QWidget* target = form_.Node(widget.Name())->qwidget();
    // For a list the tree view takes the keyboard, so it replaces the node's own widget as target.
    if (auto* l = dynamic_cast<qt::QtListView*>(&widget)) target = l->View();
    target->setFocus();
    QTest::keyClick(target, QtKey(key), Modifiers(mods));
    QApplication::processEvents();
  }
  void RightClick(dialog::ListView& list, int row) override {
    qt::QtListView& l = AsQt(list);
    const QPoint at = Caption(l, row);
    Click(l, Qt::RightButton, {}, at);
    // The request the platform sends with a right click.
    QWidget* vp = l.View()->viewport();
    // QTest's click is only a press and a release. Sending the request after it gives the expected
    // order: "up right", then "context".
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
    QApplication::sendEvent(vp, &request);
    QApplication::processEvents();
  }
  void ClickTab(dialog::PageControl& pages, int index) override {
    auto& p = dynamic_cast<qt::QtPageControl&>(pages);
    QTest::mouseClick(p.tabBar(), Qt::LeftButton, {}, p.tabBar()->tabRect(index).center());
    QApplication::processEvents();
  }
  void ResizeClient(int width, int height) override {
    // resize leaves out the window frame, so the client size can be passed as it is.
    form_.dialog()->resize(width, height);
    QApplication::processEvents();
  }
  void Wait(int milliseconds) override {
    // Measured by the clock and not by counting the 5 ms slices, which can overrun. Events run
    // during each slice, so timers can fire.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QTest::qWait(5);
  }

 private:
  static qt::QtListView& AsQt(dialog::ListView& list) { return dynamic_cast<qt::QtListView&>(list); }
  static QPoint Caption(qt::QtListView& l, int row) {
    const dialog::Rect r = l.RowRect(row);
    // 40 pixels in from the row's left edge is meant to clear the check box; a point on the box
    // would tick the row and not select it.
    return l.ClientToViewport({r.left + 40, (r.top + r.bottom) / 2});
  }
  static void Click(qt::QtListView& l, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at) {
    QTest::mouseClick(l.View()->viewport(), button, mods, at);
    QApplication::processEvents();
  }

  qt::QtToolkit toolkit_;
  std::unique_ptr<dialog::FormInstance> instance_;
  qt::QtForm& form_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() { return std::make_unique<QtDriver>(); }

}  // namespace velko::conformance

int main(int argc, char** argv) {
  // The platform is read when QApplication is constructed, so the default must be set before that.
  // A value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Has to exist before a test creates its first widget, and lives until all tests have run.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
