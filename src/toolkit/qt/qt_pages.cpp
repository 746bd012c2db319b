// The page control: a QTabBar on one row with scroll buttons and the sheets
// in the area the shared layout gives them. A QTabWidget would place the
// sheets by its own style metrics; this one puts them exactly at
// TabSheetBounds, so every toolkit gives each sheet the same size.
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QToolButton>
#include <QAccessible>
#include <QWheelEvent>
#include <algorithm>

#include "dialog/layout.h"
#include "toolkit/qt/qt_frame_patch.h"
#include "toolkit/qt/qt_paint_pieces.h"
#include "toolkit/qt/qt_safely.h"
#include "toolkit/qt/qt_standard_texts.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_toolkit.h"
#include "toolkit/qt/qt_widgets.h"

namespace velko::qt {

class PageWidget : public QWidget {
 public:
  PageWidget(QtPageControl& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {}

  // Wide enough for the lines Fusion draws along each edge of the frame.
  static constexpr int kFrameCorner = 4;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int top = 2 + owner_->StripHeight();
    frame.rect = QRect(0, top, width(), height() - top);
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = 2;
    if (const QWidget* bar = owner_->Strip()) {
      frame.tabBarRect = bar->geometry();
      frame.tabBarSize = bar->size();
    }
    if (const FramePatch* patch = Patch(frame); patch && patch->Draw(p, e->region(), frame.rect)) return;
    // Its long edges in pieces: drawn whole, each is a fill the raster
    // engine sends to its threads.
    PaintInPieces(p, e->region() & frame.rect, kPaintPiece, kPaintPiece,
                  [&] { style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this); });
  }
  // Fusion's tab frame is lines along its edges over one colour: drawn from
  // a sample of it, for the colours and state it has now.
  const FramePatch* Patch(const QStyleOptionTabWidgetFrame& frame) {
    if (!IsFusion(*style())) return nullptr;
    const PatchKey key{style(), frame.palette.cacheKey(), frame.state, frame.lineWidth};
    if (!(key == patchKey_)) {
      patchKey_ = key;
      patch_ = FramePatch::Sample(
          [&](QPainter& p, const QRect& r) {
            QStyleOptionTabWidgetFrame sample = frame;
            sample.rect = r;
            sample.tabBarRect = QRect();
            sample.tabBarSize = QSize();
            style()->drawPrimitive(QStyle::PE_FrameTabWidget, &sample, &p, this);
          },
          kFrameCorner);
    }
    return patch_ ? &*patch_ : nullptr;
  }
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    if (owner_->TabsDue()) owner_->MakeTabs();
  }
  void resizeEvent(QResizeEvent*) override { owner_->PlaceStrip(); }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) owner_->PlaceStrip();
  }
  // Beside the tabs and on the frame; the sheets keep their own presses.
  void mousePressEvent(QMouseEvent* e) override { Forward(QEvent::MouseButtonPress, e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Forward(QEvent::MouseButtonPress, e); }
  void mouseMoveEvent(QMouseEvent* e) override { Forward(QEvent::MouseMove, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Forward(QEvent::MouseButtonRelease, e); }
  void contextMenuEvent(QContextMenuEvent* e) override {
    Safely(owner_->Name().c_str(),
           [&] { owner_->UserContextMenu(e->pos(), e->reason() == QContextMenuEvent::Keyboard); });
    e->accept();
  }

 private:
  void Forward(QEvent::Type type, QMouseEvent* e) {
    Safely(owner_->Name().c_str(), [&] {
      owner_->UserMouse(type, ButtonOf(e->button()), ShiftFrom(e->modifiers(), e->buttons()),
                        e->position().toPoint());
    });
    e->accept();
  }
  QtPageControl* owner_;
  struct PatchKey {
    const QStyle* style = nullptr;
    qint64 palette = -1;
    QStyle::State state;
    int lineWidth = 0;
    bool operator==(const PatchKey&) const = default;
  };
  PatchKey patchKey_;
  std::optional<FramePatch> patch_;
};

class PageTabBar : public QTabBar {
 public:
  PageTabBar(QtPageControl& owner, QWidget* parent) : QTabBar(parent), owner_(&owner) {}

  // Each tab added to a shown bar lays out every tab again, measuring each
  // caption: filled one tab after another, a bar would measure n(n+1)/2
  // captions. While it is filled, each tab's size is measured once.
  void FillStarts() { filling_ = true; }
  void FillEnds() {
    filling_ = false;
    measured_.clear();
  }

 protected:
  QSize tabSizeHint(int index) const override {
    if (filling_ && index < measured_.size()) return measured_[index];
    const QSize size(QTabBar::tabSizeHint(index).width(), owner_->StripHeight());
    if (filling_ && index == measured_.size()) measured_.push_back(size);
    return size;
  }
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
  // The tab control reacts before the dialog hears of the press: a pressed
  // tab is the active one when the press handler runs.
  void mousePressEvent(QMouseEvent* e) override {
    QTabBar::mousePressEvent(e);
    Forward(QEvent::MouseButtonPress, e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QTabBar::mousePressEvent(e);
    Forward(QEvent::MouseButtonPress, e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QTabBar::mouseMoveEvent(e);
    Forward(QEvent::MouseMove, e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QTabBar::mouseReleaseEvent(e);
    Forward(QEvent::MouseButtonRelease, e);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    const QPoint client = mapTo(parentWidget(), e->pos());
    Safely(owner_->Name().c_str(),
           [&] { owner_->UserContextMenu(client, e->reason() == QContextMenuEvent::Keyboard); });
    e->accept();
  }
  // The wheel does not pick tabs.
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }
  void keyPressEvent(QKeyEvent* e) override {
    Safely(owner_->Name().c_str(), [&] { owner_->UserKeyDown(e->key(), e->modifiers()); });
    if (!owner_->form().Dying()) QTabBar::keyPressEvent(e);
  }

 private:
  void Forward(QEvent::Type type, QMouseEvent* e) {
    const QPoint client = mapTo(parentWidget(), e->position().toPoint());
    Safely(owner_->Name().c_str(), [&] {
      owner_->UserMouse(type, ButtonOf(e->button()), ShiftFrom(e->modifiers(), e->buttons()), client);
    });
    e->accept();
  }
  QtPageControl* owner_;
  bool filling_ = false;
  mutable QList<QSize> measured_;  // while filling: the sizes of the first tabs
};

// ---- Sheets

QtTabSheet::QtTabSheet(QtForm& form, const dialog::WidgetSpec& desc, QtPageControl& pages)
    : QtWidgetImpl(form, desc), widget_(new QWidget(pages.qwidget())), pages_(&pages) {
  // A press on a sheet is the sheet's, not the page control's.
  widget_->setAttribute(Qt::WA_NoMousePropagation);
  widget_->hide();
}

void QtPageControl::UserKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (OnKeyDown && !form_->Dying())
    OnKeyDown(*this, VirtualKeyOf(key), ShiftFrom(modifiers, QGuiApplication::mouseButtons()));
}

int QtTabSheet::PageIndex() const { return pages_->IndexOf(*this); }

void QtTabSheet::Attached() { pages_->AddSheet(*this); }

void QtTabSheet::ShowCaption(const std::string& caption) {
  pages_->SetTabText(*this, ToQtLiteral(caption));
  form_->NameLists(this);
}

// ---- The page control

QtPageControl::QtPageControl(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent)
    : PageControlCore(form, desc), widget_(new PageWidget(*this, parent)), bar_(new PageTabBar(*this, widget_)) {
  ++quiet_;
  bar_->setUsesScrollButtons(true);
  bar_->setElideMode(Qt::ElideNone);
  bar_->setExpanding(false);
  bar_->setDrawBase(false);
  bar_->setMovable(false);
  // A press on a tab takes the focus before the sheet changes, as the tab
  // control does: the control that loses it still shows when it hears so.
  bar_->setFocusPolicy(Qt::StrongFocus);
  widget_->setFocusProxy(bar_);
  // The strip's arrows are no tab stop of their own.
  for (QToolButton* b : bar_->findChildren<QToolButton*>()) b->setFocusPolicy(Qt::NoFocus);
  NameScrollButtons(*bar_);
  --quiet_;
  QObject::connect(bar_, &QTabBar::currentChanged, [this](int index) { UserPickedTab(index); });
}

QWidget* QtPageControl::qwidget() const { return widget_; }

QTabBar* QtPageControl::tabBar() const {
  MakeTabs();
  return bar_;
}

bool QtPageControl::TabsDue() const { return form_->TabsDue(); }

QWidget* QtPageControl::Strip() const { return bar_; }

template <class Change>
void QtPageControl::Quietly(Change&& change) const {
  ++quiet_;
  change();
  --quiet_;
}

void QtPageControl::MakeTabs() const {
  if (tabsMade_ || form_->Dying()) return;
  tabsMade_ = true;
  Quietly([&] {
    bar_->FillStarts();
    for (const QtTabSheet* sheet : Sheets()) bar_->addTab(ToQtLiteral(sheet->Caption()));
    bar_->FillEnds();
    if (ActiveSheet()) bar_->setCurrentIndex(ActivePageIndex());
  });
}

int QtPageControl::StripHeight() const { return dialog::TabHeight(GetFont()); }

void QtPageControl::PlaceStrip() {
  bar_->setGeometry(2, 2, std::max(0, widget_->width() - 4), StripHeight());
  widget_->update();
}

void QtPageControl::ShowAdded(QtTabSheet& sheet) {
  if (tabsMade_) Quietly([&] { bar_->addTab(ToQtLiteral(sheet.Caption())); });
}

void QtPageControl::SetTabText(const QtTabSheet& sheet, const QString& text) {
  const int i = IndexOf(sheet);
  // Tabs not made yet take the sheet's caption when they are; the same text
  // again would only be measured and laid out again.
  if (i < 0 || !tabsMade_ || bar_->tabText(i) == text) return;
  Quietly([&] { bar_->setTabText(i, text); });
  QAccessibleEvent renamed(bar_, QAccessible::NameChanged);  // Qt tells no tool of a tab's new text
  renamed.setChild(i);
  QAccessible::updateAccessibility(&renamed);
}

void QtPageControl::SheetLeaves(QtTabSheet& sheet) {
  // The focus leaves a sheet before it hides, so that whoever hears of the
  // loss can still focus a control of the sheet it is on.
  QWidget* focus = QApplication::focusWidget();
  if (focus && sheet.qwidget()->isAncestorOf(focus) && bar_->isVisible() && bar_->isEnabled())
    bar_->setFocus(Qt::OtherFocusReason);
}

void QtPageControl::ShowActive(QtTabSheet* old) {
  QtTabSheet* now = ActiveSheet();
  if (now != old) {
    if (now) now->qwidget()->show();
    if (old) old->qwidget()->hide();
  }
  const int i = ActivePageIndex();
  if (tabsMade_ && bar_->currentIndex() != i) Quietly([&] { bar_->setCurrentIndex(i); });
}

void QtPageControl::ShowEnabled(bool enabled) {
  widget_->setEnabled(enabled);
  for (QtTabSheet* sheet : Sheets()) {
    QWidget* w = sheet->qwidget();
    if (enabled) {
      w->setPalette(QPalette());
      continue;
    }
    QPalette look = w->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto r = static_cast<QPalette::ColorRole>(role);
      look.setBrush(QPalette::Disabled, r, look.brush(QPalette::Active, r));
    }
    w->setPalette(look);
  }
}

void QtPageControl::UserPickedTab(int index) {
  if (quiet_ > 0 || form_->Dying()) return;
  Safely(desc_.name.c_str(), [&] { Picked(index); });
}

QToolButton* QtPageControl::ScrollButton(bool towardsLast) const {
  const Qt::ArrowType arrow = towardsLast ? Qt::RightArrow : Qt::LeftArrow;
  const QString name = towardsLast ? QStringLiteral("ScrollRightButton") : QStringLiteral("ScrollLeftButton");
  MakeTabs();  // the arrows show only for tabs that do not fit
  for (QToolButton* b : bar_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    if (b->objectName() == name || b->arrowType() == arrow) return b;
  return nullptr;
}

bool QtPageControl::ScrollButtonsShown() const {
  for (bool last : {false, true})
    if (QToolButton* b = ScrollButton(last); b && b->isVisibleTo(bar_)) return true;
  return false;
}

int QtPageControl::NativeTabAt(int x, int y) const {
  MakeTabs();
  const QPoint p = QPoint(x, y) - bar_->geometry().topLeft();
  if (!bar_->rect().contains(p)) return -1;
  // The scroll buttons lie over the tabs they hide.
  for (bool last : {false, true})
    if (QToolButton* b = ScrollButton(last); b && b->isVisibleTo(bar_) && b->geometry().contains(p)) return -1;
  return bar_->tabAt(p);
}

dialog::Rect QtPageControl::NativeTabRect(int index) const {
  MakeTabs();
  const QRect r = bar_->tabRect(index).translated(bar_->geometry().topLeft());
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QtPageControl::ShowMoved(int from, int to) {
  if (tabsMade_) Quietly([&] { bar_->moveTab(from, to); });
}

void QtPageControl::NativeScroll(int n) {
  // By the strip's own arrows, one tab a press.
  QToolButton* b = ScrollButton(n > 0);
  if (!b || !b->isVisibleTo(bar_)) return;
  for (int i = 0; i < std::abs(n) && b->isEnabled(); ++i) b->click();
}

void QtPageControl::UserMouse(QEvent::Type type, dialog::MouseButton button, dialog::ShiftState shift,
                              QPoint client) {
  if (form_->Dying()) return;
  switch (type) {
    case QEvent::MouseButtonPress:
      if (OnMouseDown) OnMouseDown(*this, button, shift, client.x(), client.y());
      break;
    case QEvent::MouseMove:
      if (OnMouseMove) OnMouseMove(*this, shift, client.x(), client.y());
      break;
    case QEvent::MouseButtonRelease:
      if (OnMouseUp) OnMouseUp(*this, button, shift, client.x(), client.y());
      if (auto at = context_.Released(button); at && !form_->Dying()) UserContextMenu(*at, false);
      break;
    default:
      break;
  }
}

void QtPageControl::UserContextMenu(QPoint client, bool fromKeyboard) {
  if (form_->Dying()) return;
  const std::optional<dialog::Point> at = context_.Arrived(client, fromKeyboard);
  bool handled = false;
  if (at && OnContextPopup) OnContextPopup(*this, *at, handled);
}

}  // namespace velko::qt
