// The report-style list: a QTreeView over one item model that shows the
// shared rows (toolkit::ListRows: caption, tick, selection, focus mark) and
// draws them with its own delegate. The rows are kept only there, so Qt never
// changes a row behind the dialog's back: mouse and keys are taken before
// the view sees them and replayed through the rows' own operations, which
// raise the notifications in the dialog's order.
#include <QAbstractScrollArea>
#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "toolkit/qt/qt_header_section.h"
#include "toolkit/qt/qt_list_accessible.h"
#include "toolkit/qt/qt_safely.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_toolkit.h"
#include "toolkit/qt/qt_widgets.h"

namespace velko::qt {

namespace {

constexpr int kSelectedRole = Qt::UserRole + 1;
constexpr int kFocusRole = Qt::UserRole + 2;

// The check box inside a row's first cell (viewport coordinates).
QRect CheckBoxIn(const QRect& cell) {
  const dialog::Rect box =
      toolkit::CheckBoxIn({cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height()});
  return QRect(box.left, box.top, box.Width(), box.Height());
}

// Where a cell's text is drawn (viewport coordinates).
QRect TextRectIn(const QRect& cell, bool checkBox) {
  const int left = checkBox ? CheckBoxIn(cell).right() + 4 : cell.left() + 4;
  return QRect(left, cell.top(), std::max(0, cell.right() - left - 2), cell.height());
}

// The brush a cell shows under its check box: the selection's, or the
// view's background. Null when it is not one colour.
QColor GroundUnder(bool selected, const QPalette& cell, QPalette::ColorGroup group, const QWidget* view) {
  QBrush ground;
  if (selected) {
    ground = cell.brush(group, QPalette::Highlight);
  } else if (auto* area = qobject_cast<const QAbstractScrollArea*>(view);
             area && area->viewport()->autoFillBackground()) {
    const QWidget* viewport = area->viewport();
    ground = viewport->palette().brush(viewport->backgroundRole());
  }
  if (ground.style() != Qt::SolidPattern || ground.color().alpha() != 255) return {};
  return ground.color();
}

// The style's check box as it draws it straight onto a cell. Drawn over
// the cell's one colour once, the picture is the same pixels at every row,
// so each state is drawn once and copied; the style draws each of its boxes
// with antialiased paths and a gradient, many times a copy's cost.
class CheckBoxPictures {
 public:
  void Draw(QPainter& p, QStyle& style, const QStyleOptionButton& box, const QWidget* view, const QColor& ground) {
    // Copied only where the painter maps pixels one to one (no scaling, as
    // on a screen of more than one device pixel a pixel).
    const QTransform& to = p.deviceTransform();
    const bool oneToOne = to.type() <= QTransform::TxTranslate && to.dx() == std::floor(to.dx()) &&
                          to.dy() == std::floor(to.dy());
    if (!ground.isValid() || !oneToOne) {
      style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, view);
      return;
    }
    const Key key{&style, box.palette.cacheKey(), box.state, ground.rgba(), box.rect.size()};
    auto it = std::find_if(drawn_.begin(), drawn_.end(), [&](const auto& d) { return d.first == key; });
    if (it == drawn_.end()) {
      if (drawn_.size() >= 16) drawn_.erase(drawn_.begin());  // a few states at a time
      QImage picture(box.rect.size(), QImage::Format_ARGB32_Premultiplied);
      picture.fill(ground);
      QPainter painter(&picture);
      QStyleOptionButton at = box;
      at.rect = picture.rect();
      style.drawPrimitive(QStyle::PE_IndicatorCheckBox, &at, &painter, view);
      painter.end();
      drawn_.emplace_back(key, std::move(picture));
      it = std::prev(drawn_.end());
    }
    p.drawImage(box.rect.topLeft(), it->second);
  }

 private:
  struct Key {
    const QStyle* style;
    qint64 palette;
    QStyle::State state;
    QRgb ground;
    QSize size;
    bool operator==(const Key&) const = default;
  };
  std::vector<std::pair<Key, QImage>> drawn_;
};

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
    const bool box = index.column() == 0 && checkBoxes_;
    if (box) {
      QStyleOptionButton button;
      button.rect = CheckBoxIn(r);
      button.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) |
                     (first.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
      button.palette = pal;
      boxPictures_.Draw(*p, *style, button, view, GroundUnder(selected, pal, group, view));
    }
    const QRect textRect = TextRectIn(r, box);
    const int textLeft = textRect.left();
    p->setFont(option.font);
    p->setPen(pal.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QString text = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                       textRect.width());
    p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    // Grid lines, as fills: the pixels of one-pixel lines in an opaque
    // colour, without the raster engine's stroking of each line.
    const QColor grid(0xd4, 0xd0, 0xc8);
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), grid);
    p->fillRect(QRect(r.right(), r.top(), 1, r.height()), grid);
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
  mutable CheckBoxPictures boxPictures_;
};

}  // namespace

// The rows as Qt reads them: the caption and second-column texts, the tick,
// the selection and the focus mark of each row; the change signals follow
// the rows' own reports.
class RowsModel : public QAbstractTableModel {
 public:
  RowsModel(const toolkit::RowListView& list, QObject* parent)
      : QAbstractTableModel(parent), list_(&list), rows_(&list.rows()) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_->Count(); }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(1, list_->ColumnCount());
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Checkable for assistive tools; the view never ticks by itself (every gesture goes to the rows).
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && rows_->CheckBoxes()) f |= Qt::ItemIsUserCheckable;
    return f;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rows_->Count()) return {};
    const toolkit::ListRow& row = rows_->Row(index.row());
    switch (role) {
      case Qt::DisplayRole: {
        if (index.column() == 0) return ToQt(row.Caption());
        const int sub = index.column() - 1;
        return sub < row.SubItemCount() ? ToQt(row.SubItem(sub)) : QString();
      }
      case Qt::CheckStateRole:
        if (index.column() != 0 || !rows_->CheckBoxes()) return {};
        return row.Checked() ? Qt::Checked : Qt::Unchecked;
      case kSelectedRole: return row.Selected();
      case kFocusRole: return row.HasFocusMark();
      default: return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= list_->ColumnCount())
      return {};
    return ToQt(list_->ColumnCaption(section));
  }

  void CaptionChanged(int column) { emit headerDataChanged(Qt::Horizontal, column, column); }

  void Show(const toolkit::RowsChange& change) {
    using Kind = toolkit::RowsChange::Kind;
    const int last = columnCount() - 1;
    switch (change.kind) {
      case Kind::Inserting: beginInsertRows({}, change.index, change.index); break;
      case Kind::Inserted: endInsertRows(); break;
      case Kind::Removing: beginRemoveRows({}, change.index, change.index); break;
      case Kind::Removed: endRemoveRows(); break;
      case Kind::Caption: RowChanged(*change.row, 0, 0); break;
      case Kind::SubItems:
        if (last > 0) RowChanged(*change.row, 1, last);
        break;
      case Kind::State:
        // One focus mark a list: the row that lost it is drawn anew as well.
        if (change.focus && change.row->HasFocusMark() && rowCount() > 0)
          emit dataChanged(index(0, 0), index(rowCount() - 1, last));
        else
          RowChanged(*change.row, 0, last);
        break;
      case Kind::Sorting: emit layoutAboutToBeChanged(); break;
      case Kind::Sorted: emit layoutChanged(); break;
    }
  }

 private:
  void RowChanged(const toolkit::ListRow& row, int from, int to) {
    const int r = row.Index();
    if (r >= 0) emit dataChanged(index(r, from), index(r, to));
  }

  const toolkit::RowListView* list_;
  const toolkit::ListRows* rows_;
};

// The header's height is fixed; Qt would still measure every caption for a
// height hint that it then clamps to the fixed height.
class ListHeader : public QHeaderView {
 public:
  explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
  QSize sizeHint() const override { return QSize(length(), kHeaderHeight); }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    if (!rect.isValid() || !PaintsSectionInPieces(*style(), option)) {
      QHeaderView::paintSection(painter, rect, logicalIndex);
      return;
    }
    PaintSectionInPieces(*painter, *style(), option, this);
  }
};

// The view itself: every gesture goes to the list first.
class ListTree : public QTreeView {
 public:
  ListTree(QtListView& owner, QtForm& form, QWidget* parent) : QTreeView(parent), owner_(&owner), form_(&form) {}

 protected:
  bool viewportEvent(QEvent* e) override {
    if (form_->Dying()) return QTreeView::viewportEvent(e);
    // The viewport's events come through a filter, ahead of Qt's own check
    // that a disabled widget takes no input.
    if (!isEnabled() && (dynamic_cast<QMouseEvent*>(e) || e->type() == QEvent::ContextMenu)) return true;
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
      case QEvent::ToolTip: {
        ShowCutOffText(*static_cast<QHelpEvent*>(e));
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
        return QTreeView::viewportEvent(e);
    }
  }

  // A text that does not fit its cell shows in full in a tip, as the
  // platform's list view unfolds a cut-off label.
  void ShowCutOffText(const QHelpEvent& e) {
    const QModelIndex at = indexAt(e.pos());
    if (!at.isValid()) {
      QToolTip::hideText();
      return;
    }
    const QRect cell = visualRect(at);
    const QString text = at.data(Qt::DisplayRole).toString();
    const bool box = at.column() == 0 && owner_->rows().CheckBoxes();
    if (fontMetrics().horizontalAdvance(text) <= TextRectIn(cell, box).width()) {
      QToolTip::hideText();
      return;
    }
    QToolTip::showText(e.globalPos(), text, viewport(), cell);
  }

  void contextMenuEvent(QContextMenuEvent* e) override {
    // From the keyboard (the menu key): the request reaches the view itself.
    Safely(owner_->Name().c_str(), [&] { owner_->UserContextMenu(QPoint(-1, -1), true); });
    e->accept();
  }

  void focusInEvent(QFocusEvent* e) override {
    QTreeView::focusInEvent(e);
    if (!form_->Dying()) Safely(owner_->Name().c_str(), [&] { owner_->UserFocusIn(e->reason()); });
  }

  void keyPressEvent(QKeyEvent* e) override {
    bool used = true;
    Safely(owner_->Name().c_str(), [&] { used = owner_->UserKey(e->key(), e->modifiers(), e->text()); });
    if (used) {
      e->accept();
      return;
    }
    QTreeView::keyPressEvent(e);
  }

  void resizeEvent(QResizeEvent* e) override {
    QTreeView::resizeEvent(e);
    owner_->FitColumns();
  }

 private:
  friend class QtListView;
  QtListView* owner_;
  QtForm* form_;
};

// ---- The list

// The list's own widget: a bare frame that makes the view the first time it
// is shown, and keeps the view over the whole of it.
class ListFrame : public QWidget {
 public:
  ListFrame(QtListView& owner, QWidget* parent) : QWidget(parent), owner_(&owner) {}

 protected:
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    if (!owner_->form_->Dying()) owner_->View();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    owner_->FitView();
  }

 private:
  QtListView* owner_;
};

QtListView::QtListView(QtForm& form, const dialog::WidgetSpec& desc, QWidget* parent)
    : QtWidgetImpl(form, desc), frame_(new ListFrame(*this, parent)), input_(*this, *this, form) {
  Setup(desc);
  rows_.onChanged = [this](const toolkit::RowsChange& change) {
    if (!model_) return;  // no view yet: it reads the rows when it is made
    using Kind = toolkit::RowsChange::Kind;
    // What the selection model does while rows come and go is not the person's.
    if (change.kind == Kind::Inserting || change.kind == Kind::Removing || change.kind == Kind::Sorting) ++mirroring_;
    model_->Show(change);
    if (change.kind == Kind::Inserted || change.kind == Kind::Removed || change.kind == Kind::Sorted) --mirroring_;
    if (change.kind == Kind::State && change.selection) MirrorSelection(*change.row);
    Announce(change);
  };
  rows_.muted = [this] { return form_->Dying(); };
}

QTreeView* QtListView::View() const {
  if (!tree_) const_cast<QtListView*>(this)->MakeView();
  return tree_;
}

void QtListView::FitView() {
  if (tree_) tree_->setGeometry(frame_->rect());
}

void QtListView::MakeView() {
  const dialog::WidgetSpec& desc = desc_;
  tree_ = new ListTree(*this, *form_, frame_);
  tree_->setHeader(new ListHeader(tree_));
  model_ = new RowsModel(*this, tree_);
  tree_->setModel(model_);
  tree_->setRootIsDecorated(false);
  tree_->setUniformRowHeights(true);
  tree_->setItemDelegate(new RowDelegate(desc.checkBoxes, tree_));
  // The rows keep the selection; Qt's selection model mirrors it for
  // assistive tools, and what they select there goes to the rows.
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  QObject::connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged,
                   [this](const QItemSelection& on, const QItemSelection& off) { SelectionPicked(on, off); });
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

  if (!accessibleName_.isEmpty()) tree_->setAccessibleName(accessibleName_);
  if (auto* label = qobject_cast<QLabel*>(Label())) label->setBuddy(tree_);
  for (int i = 0; i < rows_.Count(); ++i)
    if (rows_.Row(i).Selected()) MirrorSelection(rows_.Row(i));
  FitView();
  tree_->show();
}

QtListView::~QtListView() = default;

void QtListView::MirrorSelection(const toolkit::ListRow& row) {
  const int r = row.Index();
  if (r < 0 || mirroring_) return;
  ++mirroring_;
  tree_->selectionModel()->select(model_->index(r, 0), (row.Selected() ? QItemSelectionModel::Select
                                                                        : QItemSelectionModel::Deselect) |
                                                           QItemSelectionModel::Rows);
  --mirroring_;
}

void QtListView::SelectionPicked(const QItemSelection& on, const QItemSelection& off) {
  if (mirroring_ || form_->Dying()) return;
  ++mirroring_;
  Safely(desc_.name.c_str(), [&] {
    for (auto [selection, value] : {std::pair{&off, false}, std::pair{&on, true}})
      for (const QModelIndex& i : selection->indexes())
        if (i.column() == 0 && i.row() < rows_.Count() && rows_.Row(i.row()).Selected() != value)
          rows_.Row(i.row()).SetSelected(value);
  });
  --mirroring_;
}

void QtListView::Announce(const toolkit::RowsChange& change) {
  using Kind = toolkit::RowsChange::Kind;
  switch (change.kind) {
    case Kind::Removing: ForgetRow(*this, *change.row); break;
    case Kind::Caption: AnnounceText(*this, *change.row, 0); break;
    case Kind::SubItems:
      for (int c = 1; c < ColumnCount(); ++c) AnnounceText(*this, *change.row, c);
      break;
    case Kind::State:
      if (change.tick) AnnounceTick(*this, *change.row);
      if (change.focus) AnnounceFocus(*this, *change.row);
      break;
    default: break;
  }
}

QtListView* QtListView::OfView(QObject* object) {
  auto* tree = dynamic_cast<ListTree*>(object);
  return tree ? tree->owner_ : nullptr;
}

QWidget* QtListView::Label() const {
  if (desc_.labelledBy.empty()) return nullptr;
  QtNode* label = form_->Node(desc_.labelledBy);
  return label ? label->qwidget() : nullptr;
}

void QtListView::SetAccessibleName(const QString& name) {
  if (name == accessibleName_) return;
  accessibleName_ = name;
  if (tree_) tree_->setAccessibleName(name);
}

QWidget* QtListView::qwidget() const { return frame_; }

// The view's sunken frame is kListBorder wide; before the view is made the
// client area starts there too.
QPoint QtListView::ClientOrigin() const {
  return tree_ ? tree_->contentsRect().topLeft() : QPoint(toolkit::kListBorder, toolkit::kListBorder);
}

QWidget* QtListView::CaptureTarget() const { return View()->viewport(); }

void QtListView::SetFocus() {
  QWidget* view = View();
  if (!frame_->isVisible() || !frame_->isEnabled())
    throw dialog::WidgetError("Cannot focus a disabled or invisible window");
  view->setFocus(Qt::OtherFocusReason);
}

QPoint QtListView::ViewportToClient(QPoint viewport) const {
  return viewport + View()->viewport()->geometry().topLeft() - ClientOrigin();
}

QPoint QtListView::ClientToViewport(QPoint client) const {
  return client + ClientOrigin() - View()->viewport()->geometry().topLeft();
}

void QtListView::FitColumns() {
  if (!tree_) return;
  // The first column takes what the others leave, but never less than its minimum.
  int others = 0;
  for (int c = 1; c < tree_->header()->count(); ++c) others += tree_->columnWidth(c);
  const int minimum = desc_.columns.empty() ? 0 : desc_.columns[0].minWidth;
  const int width = std::max(minimum, tree_->viewport()->width() - others);
  if (tree_->columnWidth(0) != width) tree_->header()->resizeSection(0, width);
}

void QtListView::ShowColumnCaption(int column, const std::string&) {
  if (model_) model_->CaptionChanged(column);
}

dialog::ListItem* QtListView::ItemAt(int x, int y) const {
  const QPoint vp = ClientToViewport(QPoint(x, y));
  if (!View()->viewport()->rect().contains(vp)) return nullptr;  // the header, the frame, outside
  const QModelIndex at = View()->indexAt(vp);
  return at.isValid() ? &rows_.Row(at.row()) : nullptr;
}

void QtListView::ScrollBy(int dx, int dy) {
  if (dy != 0) {
    QScrollBar* bar = View()->verticalScrollBar();
    bar->setValue(bar->value() + toolkit::ScrollRows(dy));
  }
  if (dx != 0) {
    QScrollBar* bar = View()->horizontalScrollBar();
    bar->setValue(bar->value() + dx);
  }
}

int QtListView::TopRow() const { return View()->verticalScrollBar()->value(); }

dialog::Rect QtListView::RowRect(int index) const {
  Row(index);  // WidgetError when out of range
  // Across every column that shows.
  const QHeaderView* h = View()->header();
  const QModelIndex base = model_->index(index, 0);
  const QModelIndex first = base.siblingAtColumn(h->logicalIndexAt(-h->offset()));
  const QModelIndex last = base.siblingAtColumn(h->logicalIndexAt(h->length() - h->offset() - 1));
  const QRect r = View()->visualRect(first) | View()->visualRect(last);
  const QPoint tl = ViewportToClient(r.topLeft());
  return {tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height()};
}

dialog::Rect QtListView::CheckBoxRect(int index) const {
  Row(index);  // WidgetError when out of range
  const QRect cell = View()->visualRect(model_->index(index, 0));
  const QRect box = CheckBoxIn(cell);
  const QPoint tl = ViewportToClient(box.topLeft());
  return {tl.x(), tl.y(), tl.x() + box.width(), tl.y() + box.height()};
}

// ---- The port's part of the list's input

void QtListView::TakeFocus() {
  // On either button.
  if (View()->isEnabled() && View()->focusPolicy() != Qt::NoFocus) View()->setFocus(Qt::MouseFocusReason);
}

toolkit::ListRow* QtListView::RowAt(dialog::Point at) const {
  return static_cast<toolkit::ListRow*>(ItemAt(at.x, at.y));
}

bool QtListView::OnCheckBox(const toolkit::ListRow& row, dialog::Point at) const {
  return CheckBoxRect(row.Index()).Contains(at);
}

bool QtListView::InRows(dialog::Point at) const {
  return View()->viewport()->rect().contains(ClientToViewport(QPoint(at.x, at.y)));
}

int QtListView::RowsPerPage() const { return View()->viewport()->height() / kRowHeight; }

void QtListView::ScrollTo(const toolkit::ListRow& row) { View()->scrollTo(model_->index(row.Index(), 0)); }

void QtListView::ShowBand(const dialog::Rect* band) {
  if (!band) {
    if (bandShown_) bandShown_->hide();
    return;
  }
  if (!bandShown_) bandShown_ = new QRubberBand(QRubberBand::Rectangle, View()->viewport());
  bandShown_->setGeometry(QRect(ClientToViewport(QPoint(band->left, band->top)), QSize(band->Width(), band->Height())));
  bandShown_->show();
}

// ---- Gestures

void QtListView::UserPress(dialog::MouseButton button, dialog::ShiftState shift, QPoint client) {
  input_.Press(button, shift, {client.x(), client.y()});
}

void QtListView::UserMove(dialog::ShiftState shift, QPoint client) { input_.Move(shift, {client.x(), client.y()}); }

void QtListView::UserRelease(dialog::MouseButton button, dialog::ShiftState shift, QPoint client) {
  if (input_.Release(button, shift, {client.x(), client.y()})) return;
  if (auto at = context_.Released(button); at && !form_->Dying()) UserContextMenu(*at, false);
}

void QtListView::UserContextMenu(QPoint client, bool fromKeyboard) {
  const std::optional<dialog::Point> at = context_.Arrived(client, fromKeyboard);
  bool handled = false;
  if (at && OnContextPopup) OnContextPopup(*this, *at, handled);
}

void QtListView::UserFocusIn(Qt::FocusReason reason) {
  if (reason != Qt::MouseFocusReason) input_.FocusIn();
}

bool QtListView::UserKey(int key, Qt::KeyboardModifiers modifiers, const QString& typed) {
  const dialog::ShiftState shift = ShiftFrom(modifiers, QGuiApplication::mouseButtons());
  if (input_.Key(VirtualKeyOf(key), shift)) return true;
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return false;  // focus moves and the dialog's keys
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // A column wider than the list scrolls sideways.
      QScrollBar* bar = View()->horizontalScrollBar();
      bar->setValue(bar->value() + (key == Qt::Key_Left ? -1 : 1) * bar->singleStep());
      return true;
    }
    default:
      break;
  }
  if (!typed.isEmpty() && CanHold(typed)) input_.Type(FromQt(typed), shift);
  return true;  // the other keys do nothing in the list
}

}  // namespace velko::qt
