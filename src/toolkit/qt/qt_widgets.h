#pragma once
// The Qt 6 widgets behind the widget interface. Every user gesture (a click
// on a row or a check box, the space bar, arrow keys, a picked tab) is taken
// from Qt before Qt acts on it and replayed through the same interface
// operations the dialog uses, so the notifications come in exactly the order
// the headless toolkit raises them. Qt's own signals never reach the dialog;
// the one way in from Qt is an assistive tool selecting rows in a list's
// selection model, which mirrors the rows' selection and passes its changes on.
//
// Geometry is the shared layout's: a list view has a 2 px frame, a 17 px
// column header and 16 px rows (toolkit/common/list_geometry.h); a page
// control draws its tab strip from (2, 2), (font height + 7) px high, and
// puts its sheets at TabSheetBounds.
#include <QAction>
#include <QItemSelection>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRubberBand>
#include <QToolButton>
#include <QTabBar>
#include <QTreeView>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"
#include "toolkit/common/buttons.h"
#include "toolkit/common/edit_core.h"
#include "toolkit/common/list_geometry.h"
#include "toolkit/common/list_input.h"
#include "toolkit/common/list_rows.h"
#include "toolkit/common/list_search.h"
#include "toolkit/common/menu_core.h"
#include "toolkit/common/node.h"
#include "toolkit/common/page_control_core.h"
#include "toolkit/common/speed_button.h"
#include "toolkit/common/timer_core.h"

class QTimer;

namespace velko::qt {

class QtForm;

using toolkit::kHeaderHeight;
using toolkit::kListBorder;
using toolkit::kRowHeight;

dialog::ShiftState ShiftFrom(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
dialog::MouseButton ButtonOf(Qt::MouseButton button);
int VirtualKeyOf(int qtKey);  // Windows virtual-key code of a Qt key, 0 when none

// A context-menu request by the pointer comes after the right button's
// release, as on the native controls; Qt may raise it on the press already.
class ContextRequest {
 public:
  // Where to raise the request now (-1, -1 from the keyboard); nothing while
  // it waits for the release.
  std::optional<dialog::Point> Arrived(QPoint client, bool fromKeyboard);
  // At a button's release: the request that waited for it, if any.
  std::optional<QPoint> Released(dialog::MouseButton button);

 private:
  std::optional<QPoint> pending_;
};

// What every Qt widget of a form shares; reachable from any dialog::Widget
// by dynamic_cast.
class QtNode : public toolkit::Node {
 public:
  QtNode(QtForm& form, const dialog::WidgetSpec& desc);
  virtual QWidget* qwidget() const = 0;
  // Where the client area starts inside qwidget().
  virtual QPoint ClientOrigin() const { return {0, 0}; }
  // The widget that takes the pointer capture.
  virtual QWidget* CaptureTarget() const { return qwidget(); }
  void Place(const dialog::Rect& bounds) override;
  void ShowHint(const std::string& hint) override;
  void ShowEnabled(bool enabled) override;
  void ShowVisible(bool visible) override;
  void ShowFont(const dialog::Font& font) override;

  QtForm& form() const { return *form_; }
  QtNode* parentNode() const { return static_cast<QtNode*>(parent_); }

 protected:
  QtForm* form_;
};

template <class I>
class QtWidgetImpl : public toolkit::NodeWidget<I, QtNode> {
 public:
  using toolkit::NodeWidget<I, QtNode>::NodeWidget;

  void SetParent(dialog::Widget& parent) override;
  void SetFocus() override;
  bool Focused() const override;
  dialog::Rect Bounds() const override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  dialog::Point ScreenToClient(dialog::Point screen) const override;
  dialog::Point ClientToScreen(dialog::Point client) const override;
};

// Panels, the group box, labels.
class QtPlain : public QtWidgetImpl<dialog::Widget> {
 public:
  QtPlain(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent);
  QWidget* qwidget() const override { return widget_; }
  void ShowCaption(const std::string& caption) override;

 private:
  QPointer<QWidget> widget_;
};

// The splitter: dragging it gives the docked panel left of it a new width.
class QtSplitter : public QtWidgetImpl<dialog::Widget> {
 public:
  QtSplitter(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent);
  QWidget* qwidget() const override { return widget_; }

 private:
  QPointer<QWidget> widget_;
};

class ListTree;
class RowsModel;

// The rows are the shared toolkit::ListRows; Qt sees them through one item
// model over them and draws them in a QTreeView. The view is made inside a
// bare frame the first time it is shown or asked for: most lists stand on
// sheets that are never shown in a call.
class QtListView : public QtWidgetImpl<toolkit::RowListView>, public toolkit::ListSurface {
 public:
  QtListView(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent);
  ~QtListView() override;
  QWidget* qwidget() const override;  // the frame
  QTreeView* View() const;            // made when first asked for
  bool ViewMade() const { return tree_ != nullptr; }
  QPoint ClientOrigin() const override;
  QWidget* CaptureTarget() const override;
  void SetFocus() override;

  dialog::ListItem* ItemAt(int x, int y) const override;
  void ScrollBy(int dx, int dy) override;

  // ---- For the widget's own event handling and tests
  toolkit::ListRow& Row(int index) const { return rows_.Row(index); }
  int TopRow() const;
  // A row's rectangle in client coordinates.
  dialog::Rect RowRect(int index) const;
  // The check box of a row, in client coordinates.
  dialog::Rect CheckBoxRect(int index) const;
  QPoint ViewportToClient(QPoint viewport) const;
  QPoint ClientToViewport(QPoint client) const;
  void FitColumns();

  // The person's gestures, in client coordinates.
  void UserPress(dialog::MouseButton button, dialog::ShiftState shift, QPoint client);
  void UserMove(dialog::ShiftState shift, QPoint client);
  void UserRelease(dialog::MouseButton button, dialog::ShiftState shift, QPoint client);
  // true: the key was used; `typed` is the text the key types.
  bool UserKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& typed = {});
  void UserContextMenu(QPoint client, bool fromKeyboard);
  void UserFocusIn(Qt::FocusReason reason);  // the view took the keyboard focus
  void SetAccessibleName(const QString& name);
  static QtListView* OfView(QObject* object);  // the list whose view it is, if any
  QWidget* Label() const;                      // the label that names it on the screen, if any
  // An assistive tool has asked for the list: it hears of its changes from then on.
  bool accessibleRead() const { return accessibleRead_; }
  void setAccessibleRead() { accessibleRead_ = true; }

  // ---- toolkit::ListSurface
  void TakeFocus() override;
  toolkit::ListRow* RowAt(dialog::Point at) const override;
  bool OnCheckBox(const toolkit::ListRow& row, dialog::Point at) const override;
  bool InRows(dialog::Point at) const override;
  dialog::Rect RowBounds(int index) const override { return RowRect(index); }
  int RowsPerPage() const override;
  void ScrollTo(const toolkit::ListRow& row) override;
  void ShowBand(const dialog::Rect* band) override;

 protected:
  void ShowColumnCaption(int column, const std::string& caption) override;

 private:
  void MirrorSelection(const toolkit::ListRow& row);
  void Announce(const toolkit::RowsChange& change);  // to assistive tools
  void SelectionPicked(const QItemSelection& on, const QItemSelection& off);
  void MakeView();
  void FitView();
  friend class ListFrame;
  int mirroring_ = 0;
  QPointer<QWidget> frame_;
  ListTree* tree_ = nullptr;
  QPointer<RowsModel> model_;
  QString accessibleName_;
  bool accessibleRead_ = false;
  toolkit::ListInput input_;
  QPointer<QRubberBand> bandShown_;
  ContextRequest context_;
};

class QtPageControl;

class QtTabSheet : public QtWidgetImpl<dialog::TabSheet> {
 public:
  QtTabSheet(QtForm& form, const dialog::WidgetSpec& desc, QtPageControl& pages);
  QWidget* qwidget() const override { return widget_; }
  int PageIndex() const override;
  void SetParent(dialog::Widget&) override {}  // a sheet stays with its page control
  void Attached() override;                    // joins its page control
  void ShowCaption(const std::string& caption) override;
  QtPageControl& pageControl() const { return *pages_; }

 private:
  QPointer<QWidget> widget_;
  QtPageControl* pages_;
};

class PageWidget;
class PageTabBar;

class QtPageControl : public toolkit::PageControlCore<QtWidgetImpl<dialog::PageControl>, QtTabSheet> {
 public:
  QtPageControl(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent);
  QWidget* qwidget() const override;

  // ---- For the sheets, the widget's own event handling and tests
  void SetTabText(const QtTabSheet& sheet, const QString& text);
  QTabBar* tabBar() const;  // with its tabs made
  // The tab bar gets its tabs the first time it is needed: a bar filled
  // before the show handler renames the sheets measures every caption twice.
  void MakeTabs() const;
  bool TabsDue() const;      // the window's show handler has run
  bool TabsMade() const { return tabsMade_; }
  QWidget* Strip() const;    // the tab bar as it is, for its place
  int StripHeight() const;
  bool ScrollButtonsShown() const;
  void PlaceStrip();
  void UserPickedTab(int index);  // the tab bar's current changed
  void UserMouse(QEvent::Type type, dialog::MouseButton button, dialog::ShiftState shift, QPoint client);
  void UserContextMenu(QPoint client, bool fromKeyboard);
  void UserKeyDown(int qtKey, Qt::KeyboardModifiers modifiers);  // on the tab bar, before it moves
  // Disabled, the tabs stop answering and nothing on the sheets takes input,
  // but the sheets keep their look.
  void ShowEnabled(bool enabled) override;

 protected:
  void ShowActive(QtTabSheet* old) override;
  void SheetLeaves(QtTabSheet& sheet) override;
  void ShowAdded(QtTabSheet& sheet) override;
  void ShowMoved(int from, int to) override;
  int NativeTabAt(int x, int y) const override;
  dialog::Rect NativeTabRect(int index) const override;
  void NativeScroll(int n) override;

 private:
  QToolButton* ScrollButton(bool towardsLast) const;
  // The program changes the tab bar: it raises no pick.
  template <class Change>
  void Quietly(Change&& change) const;

  PageWidget* widget_;
  PageTabBar* bar_;
  mutable bool tabsMade_ = false;
  mutable int quiet_ = 0;  // > 0 while the program changes the tab bar
  ContextRequest context_;
};

class QtButton : public QtWidgetImpl<dialog::Button>, public toolkit::Pressable {
 public:
  QtButton(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent);
  QWidget* qwidget() const override;
  void ShowCaption(const std::string& caption) override;
  // A click by the person or the Esc key: OnClick, then the button's modal
  // result closes the window unless OnClick asked to close already.
  bool Press() override;

 private:
  QPointer<QPushButton> button_;
};

class QtSpeedButton : public toolkit::SpeedButtonCore<QtWidgetImpl<dialog::SpeedButton>> {
 public:
  QtSpeedButton(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent);
  QWidget* qwidget() const override;
  void ShowHint(const std::string& hint) override;  // also its accessible name: it shows no text

 protected:
  void ShowDown(bool down) override;

 private:
  QPointer<QToolButton> button_;
};

class QtEdit : public toolkit::EditCore<QtWidgetImpl<dialog::Edit>> {
 public:
  QtEdit(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent);
  QWidget* qwidget() const override;

  // ---- From the Qt widget
  void UserEdited(const QString& text);
  void UserKeyPress(char key);
  void FocusLost();

 protected:
  void ShowText(const std::string& text) override;
  void RestoreText(const std::string& text) override;

 private:
  QPointer<QLineEdit> edit_;
};

// The items are actions of one QMenu made with the menu; Track shows it.
class QtMenuItem : public toolkit::MenuItemCore {
 public:
  QtMenuItem(const dialog::MenuItemSpec& desc, QAction* action);
  QAction* action() const { return action_; }

 protected:
  void ShowCaption() override;
  void ShowVisible() override;

 private:
  QPointer<QAction> action_;
};

class QtPopupMenu : public toolkit::PopupMenuCore<QtMenuItem> {
 public:
  QtPopupMenu(QtForm& form, const dialog::MenuSpec& desc, QWidget* owner);
  ~QtPopupMenu() override;
  QMenu* menu() const { return menu_; }

 protected:
  QtMenuItem* Track(const std::vector<QtMenuItem*>& visible, dialog::Point screen) override;

 private:
  QtForm* form_;
  QPointer<QMenu> menu_;
};

class QtTimer : public toolkit::TimerCore {
 public:
  explicit QtTimer(const dialog::TimerSpec& desc);
  ~QtTimer() override;
  bool Running() const;  // the Qt timer is active

 protected:
  void Arm(int milliseconds) override;
  void Disarm() override;

 private:
  std::unique_ptr<QTimer> timer_;
};

}  // namespace velko::qt
