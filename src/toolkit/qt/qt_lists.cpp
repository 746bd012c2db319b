// The report-style list: a QTreeWidget whose rows the list keeps itself
// (caption, tick, selection, focus mark) and draws with its own delegate, so
// that Qt never changes a row behind the dialog's back. Mouse and keys are
// taken before the view sees them and replayed through ChangeState.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdlib>

#include "toolkit/qt/qt_safely.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_toolkit.h"
#include "toolkit/qt/qt_widgets.h"

namespace velko::qt {

namespace {

constexpr int kSelectedRole = Qt::UserRole + 1;
constexpr int kFocusRole = Qt::UserRole + 2;
constexpr int kCheckedRole = Qt::UserRole + 3;
constexpr int kCheckBoxSize = 13;

// The check box inside a row's first cell (viewport coordinates).
QRect CheckBoxIn(const QRect& cell) {
  return QRect(cell.left() + 2, cell.top() + (cell.height() - kCheckBoxSize) / 2, kCheckBoxSize, kCheckBoxSize);
}

dialog::MouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return dialog::MouseButton::Right;
  if (b == Qt::MiddleButton) return dialog::MouseButton::Middle;
  return dialog::MouseButton::Left;
}

class RowDelegate : public QStyledItemDelegate {
 public:
  RowDelegate(bool checkBoxes, QObject* parent) : QStyledItemDelegate(parent), checkBoxes_(checkBoxes) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QModelIndex first = index.siblingAtColumn(0);
    const bool selected = first.data(kSelectedRole).toBool();
    const bool focused = first.data(kFocusRole).toBool();
    const bool enabled = option.state & QStyle::State_Enabled;
    const QWidget* view = option.widget;
    QStyle* style = view ? view->style() : QApplication::style();
    const QPalette& pal = option.palette;
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    QRect r = option.rect;

    p->save();
    // Drawn the same with or without the focus.
    if (selected) p->fillRect(r, pal.brush(group, QPalette::Highlight));
    int textLeft = r.left() + 4;
    if (index.column() == 0 && checkBoxes_) {
      QStyleOptionButton box;
      box.rect = CheckBoxIn(r);
      box.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) |
                  (first.data(kCheckedRole).toBool() ? QStyle::State_On : QStyle::State_Off);
      box.palette = pal;
      style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, view);
      textLeft = box.rect.right() + 4;
    }
    const QRect textRect(textLeft, r.top(), std::max(0, r.right() - textLeft - 2), r.height());
    p->setFont(option.font);
    p->setPen(pal.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       textRect.width());
    p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    // Grid lines.
    p->setPen(QColor(0xd4, 0xd0, 0xc8));
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomRight());
    if (focused && index.column() == 0) {
      QStyleOptionFocusRect f;
      f.rect = QRect(textLeft - 2, r.top(), r.right() - textLeft + 2, r.height() - 1);
      f.state = QStyle::State_KeyboardFocusChange;
      f.backgroundColor = pal.color(group, selected ? QPalette::Highlight : QPalette::Base);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &f, p, view);
    }
    p->restore();
  }

 private:
  bool checkBoxes_;
};

}  // namespace

// The view itself: every gesture goes to the list first.
class ListTree : public QTreeWidget {
 public:
  ListTree(QtListView& owner, QtForm& form, QWidget* parent) : QTreeWidget(parent), owner_(&owner), form_(&form) {}

 protected:
  bool viewportEvent(QEvent* e) override {
    if (form_->Dying()) return QTreeWidget::viewportEvent(e);
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint client = owner_->ViewportToClient(m->position().toPoint());
        const dialog::ShiftState shift = ShiftFrom(m->modifiers(), m->buttons());
        Safely(owner_->Name().c_str(), [&] {
          if (e->type() == QEvent::MouseMove) {
            owner_->UserMove(shift, client);
          } else if (e->type() == QEvent::MouseButtonRelease) {
            owner_->UserRelease(ButtonOf(m->button()), shift, client);
          } else {
            // A double click is a second press, as the list control sees it.
            owner_->UserPress(ButtonOf(m->button()), shift, client);
          }
        });
        e->accept();
        return true;
      }
      case QEvent::ContextMenu: {
        auto* c = static_cast<QContextMenuEvent*>(e);
        Safely(owner_->Name().c_str(), [&] {
          owner_->UserContextMenu(owner_->ViewportToClient(c->pos()), c->reason() == QContextMenuEvent::Keyboard);
        });
        e->accept();
        return true;
      }
      default:
        return QTreeWidget::viewportEvent(e);
    }
  }

  void contextMenuEvent(QContextMenuEvent* e) override {
    // From the keyboard (the menu key): the request reaches the view itself.
    Safely(owner_->Name().c_str(), [&] { owner_->UserContextMenu(QPoint(-1, -1), true); });
    e->accept();
  }

  void keyPressEvent(QKeyEvent* e) override {
    bool used = true;
    Safely(owner_->Name().c_str(), [&] { used = owner_->UserKey(e->key(), e->modifiers()); });
    if (used) {
      e->accept();
      return;
    }
    QTreeWidget::keyPressEvent(e);
  }

  void resizeEvent(QResizeEvent* e) override {
    QTreeWidget::resizeEvent(e);
    owner_->FitColumns();
  }

 private:
  QtListView* owner_;
  QtForm* form_;
};

// ---- The list

QtListView::QtListView(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent)
    : QtWidgetImpl(form, desc), tree_(new ListTree(*this, form, parent)) {
  rows_.Setup(desc.checkBoxes,
              [&form](dialog::ListRows& rows) { return std::make_unique<QtListItem>(rows, form.NextRowId()); });
  rows_.onChanged = [this](const dialog::RowsChange& change) { Mirror(change); };
  rows_.muted = [this] { return form_->Dying(); };
  const int columns = std::max<int>(1, static_cast<int>(desc.columns.size()));
  tree_->setColumnCount(columns);
  QStringList labels;
  for (const dialog::ColumnSpec& c : desc.columns) {
    columnCaptions_.push_back(c.caption);
    labels << ToQt(c.caption);
  }
  tree_->setHeaderLabels(labels);
  tree_->setRootIsDecorated(false);
  tree_->setUniformRowHeights(true);
  tree_->setItemDelegate(new RowDelegate(desc.checkBoxes, tree_));
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  tree_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  tree_->setAutoScroll(false);
  tree_->setDragEnabled(false);
  tree_->setFocusPolicy(Qt::StrongFocus);
  tree_->viewport()->setMouseTracking(true);

  QHeaderView* header = tree_->header();
  header->setFixedHeight(kHeaderHeight);
  header->setStretchLastSection(false);
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  header->setSortIndicatorShown(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setSectionsClickable(desc.columnClick);
  header->setSectionResizeMode(0, QHeaderView::Fixed);
  int minimum = 100;
  for (std::size_t c = 0; c < desc.columns.size(); ++c) {
    if (desc.columns[c].minWidth > 0) minimum = std::min(minimum, desc.columns[c].minWidth);
    if (c > 0) tree_->setColumnWidth(static_cast<int>(c), desc.columns[c].width);
  }
  header->setMinimumSectionSize(minimum);
  QObject::connect(header, &QHeaderView::sectionClicked, [this](int column) {
    if (form_->Dying() || !desc_.columnClick) return;
    Safely(desc_.name.c_str(), [&] {
      if (OnColumnClick) OnColumnClick(*this, column);
    });
  });
  QObject::connect(header, &QHeaderView::sectionResized, [this](int column, int, int) {
    if (column > 0) FitColumns();
  });

  // The selection looks the same when the list does not have the focus.
  QPalette pal = tree_->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
  tree_->setPalette(pal);
}

QtListView::~QtListView() = default;

QWidget* QtListView::qwidget() const { return tree_; }

QPoint QtListView::ClientOrigin() const { return tree_->contentsRect().topLeft(); }

QWidget* QtListView::CaptureTarget() const { return tree_->viewport(); }

QPoint QtListView::ViewportToClient(QPoint viewport) const {
  return viewport + tree_->viewport()->geometry().topLeft() - ClientOrigin();
}

QPoint QtListView::ClientToViewport(QPoint client) const {
  return client + ClientOrigin() - tree_->viewport()->geometry().topLeft();
}

void QtListView::FitColumns() {
  // The first column takes what the others leave, but never less than its minimum.
  int others = 0;
  for (int c = 1; c < tree_->columnCount(); ++c) others += tree_->columnWidth(c);
  const int minimum = desc_.columns.empty() ? 0 : desc_.columns[0].minWidth;
  const int width = std::max(minimum, tree_->viewport()->width() - others);
  if (tree_->columnWidth(0) != width) tree_->header()->resizeSection(0, width);
}

QtListItem& QtListView::Row(int index) const { return static_cast<QtListItem&>(Item(index)); }

QtListItem* QtListView::RowOf(const QTreeWidgetItem* item) const {
  auto it = byItem_.find(item);
  return it == byItem_.end() ? nullptr : it->second;
}

void QtListView::ShowSubItems(QtListItem& row) {
  if (!row.item_) return;
  const std::vector<std::string> texts = row.SubItems();
  for (int c = 1; c < ColumnCount(); ++c)
    row.item_->setText(c, c - 1 < static_cast<int>(texts.size()) ? ToQt(texts[c - 1]) : QString());
}

void QtListView::Mirror(const dialog::RowsChange& change) {
  using Kind = dialog::RowsChange::Kind;
  auto* row = static_cast<QtListItem*>(change.row);
  switch (change.kind) {
    case Kind::Inserted: {
      auto* item = new QTreeWidgetItem();
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      item->setData(0, kSelectedRole, false);
      item->setData(0, kFocusRole, false);
      item->setData(0, kCheckedRole, false);
      tree_->insertTopLevelItem(change.index, item);
      row->item_ = item;
      byItem_[item] = row;
      break;
    }
    case Kind::Removed:
      if (row->item_) {
        byItem_.erase(row->item_);
        delete row->item_;
        row->item_ = nullptr;
      }
      break;
    case Kind::Caption:
      if (row->item_) row->item_->setText(0, ToQt(row->Caption()));
      break;
    case Kind::SubItems: ShowSubItems(*row); break;
    case Kind::State: {
      QTreeWidgetItem* item = row->item_;
      if (!item) break;
      item->setData(0, kSelectedRole, row->Selected());
      item->setData(0, kFocusRole, row->HasFocusMark());
      item->setData(0, kCheckedRole, row->Checked());
      if (change.focus && row->HasFocusMark()) {
        // The model keeps one focus mark a list; the other rows show none.
        for (int i = 0; i < Count(); ++i)
          if (QTreeWidgetItem* other = Row(i).item_; other && other != item && other->data(0, kFocusRole).toBool())
            other->setData(0, kFocusRole, false);
      }
      const QModelIndex index = tree_->indexFromItem(item, 0);
      // Qt's selection model follows, for accessibility; the rows are the truth.
      if (change.selection)
        tree_->selectionModel()->select(index, (row->Selected() ? QItemSelectionModel::Select
                                                                : QItemSelectionModel::Deselect) |
                                                   QItemSelectionModel::Rows);
      if (change.focus && row->HasFocusMark())
        tree_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
      break;
    }
    case Kind::Sorted: {
      // The tree keeps its items (and their state); only their order changes.
      const bool blocked = tree_->blockSignals(true);
      while (tree_->topLevelItemCount() > 0) tree_->takeTopLevelItem(0);
      for (int i = 0; i < Count(); ++i) tree_->addTopLevelItem(Row(i).item_);
      tree_->blockSignals(blocked);
      tree_->viewport()->update();
      break;
    }
  }
}

std::string QtListView::ColumnCaption(int column) const {
  if (column < 0 || column >= ColumnCount()) throw dialog::WidgetError("column index out of range");
  return columnCaptions_[column];
}

void QtListView::SetColumnCaption(int column, const std::string& caption) {
  if (column < 0 || column >= ColumnCount()) throw dialog::WidgetError("column index out of range");
  columnCaptions_[column] = caption;
  tree_->headerItem()->setText(column, ToQt(caption));
}

dialog::ListItem* QtListView::ItemAt(int x, int y) const {
  const QPoint vp = ClientToViewport(QPoint(x, y));
  if (!tree_->viewport()->rect().contains(vp)) return nullptr;  // the header, the frame, outside
  return RowOf(tree_->itemAt(vp));
}

void QtListView::ScrollBy(int dx, int dy) {
  if (dy != 0) {
    // Whole rows, the nearest count, but at least one in the asked direction.
    const int rows = std::max((std::abs(dy) + kRowHeight / 2) / kRowHeight, 1) * (dy < 0 ? -1 : 1);
    QScrollBar* bar = tree_->verticalScrollBar();
    bar->setValue(bar->value() + rows);
  }
  if (dx != 0) {
    QScrollBar* bar = tree_->horizontalScrollBar();
    bar->setValue(bar->value() + dx);
  }
}

int QtListView::TopRow() const { return tree_->verticalScrollBar()->value(); }

dialog::Rect QtListView::RowRect(int index) const {
  const QRect r = tree_->visualItemRect(Row(index).item_);
  const QPoint tl = ViewportToClient(r.topLeft());
  return {tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height()};
}

dialog::Rect QtListView::CheckBoxRect(int index) const {
  const QRect cell = tree_->visualRect(tree_->indexFromItem(Row(index).item_, 0));
  const QRect box = CheckBoxIn(cell);
  const QPoint tl = ViewportToClient(box.topLeft());
  return {tl.x(), tl.y(), tl.x() + box.width(), tl.y() + box.height()};
}

// ---- Gestures

void QtListView::UserPress(dialog::MouseButton button, dialog::ShiftState shift, QPoint client) {
  // The list takes the focus first, on either button.
  if (tree_->isEnabled() && tree_->focusPolicy() != Qt::NoFocus) tree_->setFocus(Qt::MouseFocusReason);
  auto* row = static_cast<QtListItem*>(ItemAt(client.x(), client.y()));
  if (button == dialog::MouseButton::Left) {
    if (row && desc_.checkBoxes && !shift.shift && !shift.ctrl &&
        CheckBoxRect(row->Index()).Contains({client.x(), client.y()})) {
      row->SetChecked(!row->Checked());
    } else {
      rows_.Click(row, shift.shift, shift.ctrl);
    }
  } else if (button == dialog::MouseButton::Right) {
    rows_.RightPress(row);
  }
  if (OnMouseDown && !form_->Dying()) OnMouseDown(*this, button, shift, client.x(), client.y());
}

void QtListView::UserMove(dialog::ShiftState shift, QPoint client) {
  if (OnMouseMove) OnMouseMove(*this, shift, client.x(), client.y());
}

void QtListView::UserRelease(dialog::MouseButton button, dialog::ShiftState shift, QPoint client) {
  if (OnMouseUp) OnMouseUp(*this, button, shift, client.x(), client.y());
  if (button == dialog::MouseButton::Right && pendingMenu_ && !form_->Dying()) {
    const QPoint at = *pendingMenu_;
    pendingMenu_.reset();
    UserContextMenu(at, false);
  }
}

void QtListView::UserContextMenu(QPoint client, bool fromKeyboard) {
  // The request follows the release of the right button, as on the list
  // control; Qt may raise it on the press already.
  if (!fromKeyboard && (QGuiApplication::mouseButtons() & Qt::RightButton)) {
    pendingMenu_ = client;
    return;
  }
  bool handled = false;
  const dialog::Point at = fromKeyboard ? dialog::Point{-1, -1} : dialog::Point{client.x(), client.y()};
  if (OnContextPopup) OnContextPopup(*this, at, handled);
}

void QtListView::MoveFocusByKey(int index, bool shift, bool ctrl) {
  if (Count() == 0) return;
  index = std::clamp(index, 0, Count() - 1);
  QtListItem& row = Row(index);
  if (ctrl && !shift) {
    SetFocusedItem(&row);
  } else {
    rows_.Click(&row, shift, false);
  }
  if (!row.Deleted()) tree_->scrollToItem(row.item_);
}

bool QtListView::UserKey(int key, Qt::KeyboardModifiers modifiers) {
  const int vk = VirtualKeyOf(key);
  if (vk && OnKeyDown) OnKeyDown(*this, vk, ShiftFrom(modifiers, QGuiApplication::mouseButtons()));
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool ctrl = modifiers & Qt::ControlModifier;
  auto* focused = static_cast<QtListItem*>(FocusedItem());
  const int at = focused ? focused->Index() : -1;
  const int page = std::max(1, tree_->viewport()->height() / kRowHeight - 1);
  switch (key) {
    case Qt::Key_Up: MoveFocusByKey(at < 0 ? 0 : at - 1, shift, ctrl); return true;
    case Qt::Key_Down: MoveFocusByKey(at + 1, shift, ctrl); return true;
    case Qt::Key_Home: MoveFocusByKey(0, shift, ctrl); return true;
    case Qt::Key_End: MoveFocusByKey(Count() - 1, shift, ctrl); return true;
    case Qt::Key_PageUp: MoveFocusByKey(at < 0 ? 0 : at - page, shift, ctrl); return true;
    case Qt::Key_PageDown: MoveFocusByKey(at + page, shift, ctrl); return true;
    case Qt::Key_Space:
      if (!focused) return true;
      if (ctrl)
        focused->SetSelected(!focused->Selected());
      else
        rows_.TickFocused();
      return true;
    case Qt::Key_Escape:
      if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) form_->PressCancel();
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return false;  // focus moves and the dialog's keys
    default:
      return true;  // no type-ahead: it would move the focus mark unseen
  }
}

}  // namespace velko::qt
