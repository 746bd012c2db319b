/*
 * Presents a list's rows to accessibility tools as a table whose children are cells, and reports
 * changes in those rows. ListAccessibleFor makes the table for a view; the table makes a cell when
 * it is first asked for and registers it with Qt, which then owns it. Cells read the live row on
 * every query, so they hold no copy of its text or state. The Announce functions and ForgetRow
 * reach the same table through Listening, and do nothing when that returns null.
 */
#include "toolkit/qt/qt_list_accessible.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>
#include <QTreeView>
#include <map>
#include <utility>

#include "toolkit/common/list_rows.h"
#include "toolkit/qt/qt_safely.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/qt/qt_toolkit.h"
#include "toolkit/qt/qt_widgets.h"

namespace velko::qt {
namespace {

class ListAccessible;

// One cell of a live row; the row is the list's until it is deleted, and a
// deleted row is kept by the list, so the pointer stays good for the list's life.
class RowCell : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
 public:
  RowCell(QtListView& list, const toolkit::ListRow& row, int column)
      : list_(&list), view_(list.View()), row_(&row), column_(column) {}

  // The view is tested first, as Columns() and the other queries need it. The column is compared
  // on every call because the model may have lost columns since the cell was made.
  bool isValid() const override { return view_ && !row_->Deleted() && column_ < Columns(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::Cell; }

  // Column 0 is the caption and column n is sub-item n - 1: column 2 reads SubItem(1). A row with
  // fewer sub-items than columns gives an empty name there.
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    if (column_ == 0) return ToQt(row_->Caption());
    return column_ - 1 < row_->SubItemCount() ? ToQt(row_->SubItem(column_ - 1)) : QString();
  }

  QRect rect() const override {
    if (!isValid()) return {};
    // visualRect answers in the viewport's coordinates, so the viewport maps them to the screen;
    // mapping by the view itself would be off by the header's height.
    const QRect r = view_->visualRect(view_->model()->index(row_->Index(), column_));
    return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
  }

  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = s.focusable = true;
    s.multiSelectable = s.extSelectable = true;
    s.selected = row_->Selected();
    s.focused = row_->HasFocusMark() && view_->hasFocus();
    s.disabled = !view_->isEnabled();
    if (Checkable()) {
      s.checkable = true;
      s.checked = row_->Checked();
    }
    // A row scrolled out of sight still has a cell; its rectangle is empty or misses the viewport,
    // which marks it offscreen.
    const QRect r = view_->visualRect(view_->model()->index(row_->Index(), column_));
    if (!view_->viewport()->rect().intersects(r)) s.invisible = s.offscreen = true;
    return s;
  }

  // The casts matter: each interface is a separate base at its own address, and a void* made
  // straight from this would point at the wrong one.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // ---- QAccessibleTableCellInterface
  bool isSelected() const override { return isValid() && row_->Selected(); }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_->Index(); }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  // ---- QAccessibleActionInterface: toggling a tickable row ticks it, as
  // its check box does; toggling another selects or unselects it.
  QStringList actionNames() const override { return {toggleAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  // The name must be the action the cell offers, and a disabled view refuses it. In a list with
  // check boxes, column 0 toggles the tick while column 1 of the same row toggles the selection.
  void doAction(const QString& name) override {
    if (name != toggleAction() || !isValid() || !view_->isEnabled()) return;
    auto& row = const_cast<toolkit::ListRow&>(*row_);
    Safely(list_->Name().c_str(), [&] {
      if (Checkable()) row.SetChecked(!row.Checked());
      else row.SetSelected(!row.Selected());
    });
  }

 private:
  int Columns() const { return view_ ? view_->model()->columnCount() : 0; }
  bool Checkable() const { return column_ == 0 && list_->rows().CheckBoxes(); }

  QtListView* list_;
  // Becomes null by itself when the view is destroyed, which a cell still held by Qt then sees in
  // isValid().
  QPointer<QTreeView> view_;
  const toolkit::ListRow* row_;
  int column_;
};

class ListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  ListAccessible(QtListView& list, QTreeView* view) : QAccessibleWidget(view, QAccessible::Table), list_(&list) {}
  // Qt's registry owns the cells, so they are deleted by id. Those dropped earlier by Forget are
  // no longer in the map and are not deleted twice.
  ~ListAccessible() override {
    for (const auto& [key, id] : cells_) QAccessible::deleteAccessibleInterface(id);
  }

  QTreeView* view() const { return static_cast<QTreeView*>(widget()); }

  // Returns the one cell for this row and column, made on first request. The key is the row's
  // address, not its index, so a cell stays with its row when the row moves.
  QAccessibleInterface* Cell(const toolkit::ListRow& row, int column) const {
    if (row.Deleted() || column < 0 || column >= columnCount()) return nullptr;
    const auto key = std::pair{&row, column};
    auto it = cells_.find(key);
    if (it != cells_.end()) return QAccessible::accessibleInterface(it->second);
    auto* cell = new RowCell(*list_, row, column);
    cells_[key] = QAccessible::registerAccessibleInterface(cell);
    return cell;
  }
  // Compares addresses only, so it works for a row already marked deleted, for which Cell returns
  // null. erase hands back the next entry, so the iterator is stepped only past entries that stay.
  void Forget(const toolkit::ListRow& row) {
    for (auto it = cells_.begin(); it != cells_.end();) {
      if (it->first.first != &row) {
        ++it;
        continue;
      }
      QAccessible::deleteAccessibleInterface(it->second);
      it = cells_.erase(it);
    }
  }

  // ---- QAccessibleInterface
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return view()->accessibleName();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return rowCount() * columnCount(); }
  // Children are numbered row by row: with 3 columns, index 7 is row 2, column 1. The header is
  // not counted.
  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount()) return nullptr;
    return Cell(list_->Row(index / columns), index % columns);
  }
  // The inverse of child(): row 2, column 1 of 3 columns gives 2 * 3 + 1 = 7. The parent test
  // compares pointers, which holds because Qt keeps one interface per object.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const QAccessibleTableCellInterface* cell =
        child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (!cell || child->parent() != this) return -1;
    return cell->rowIndex() * columnCount() + cell->columnIndex();
  }
  // Takes screen coordinates. The viewport test turns away points over the header or scroll bars.
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(at);
    if (!index.isValid() || !view()->viewport()->rect().contains(at)) return nullptr;
    return Cell(list_->Row(index.row()), index.column());
  }
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto relations = QAccessibleWidget::relations(match);
    if ((match & QAccessible::Label) && list_->Label())
      relations.append({QAccessible::queryAccessibleInterface(list_->Label()), QAccessible::Label});
    return relations;
  }
  // Other interfaces are left to the base class, so the widget's own ones stay available.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // ---- QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount()) return nullptr;
    return Cell(list_->Row(row), column);
  }
  // Whole rows are selected, so 2 selected rows of 3 columns make 6 cells.
  int selectedCellCount() const override { return list_->SelCount() * columnCount(); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    for (int r : selectedRows())
      for (int c = 0; c < columnCount(); ++c) cells << cellAt(r, c);
    return cells;
  }
  QString columnDescription(int column) const override {
    return view()->model()->headerData(column, Qt::Horizontal).toString();
  }
  QString rowDescription(int) const override { return {}; }
  int columnCount() const override { return view()->model()->columnCount(); }
  int rowCount() const override { return list_->Count(); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return list_->SelCount(); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override {
    QList<int> rows;
    for (int r = 0; r < rowCount(); ++r)
      if (list_->Row(r).Selected()) rows << r;
    return rows;
  }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int row) const override { return row >= 0 && row < rowCount() && list_->Row(row).Selected(); }
  bool selectRow(int row) override { return SetRowSelected(row, true); }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int row) override { return SetRowSelected(row, false); }
  bool unselectColumn(int) override { return false; }
  // Nothing to renumber here: cells are keyed by row and ask it for its index each time.
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  // True means the request was passed on to the row, not that its selection changed.
  bool SetRowSelected(int row, bool selected) {
    if (row < 0 || row >= rowCount() || !view()->isEnabled()) return false;
    Safely(list_->Name().c_str(), [&] { list_->Row(row).SetSelected(selected); });
    return true;
  }

  QtListView* list_;
  // Mutable because const queries create cells through Cell. Ids are kept rather than pointers,
  // since Qt owns the objects.
  mutable std::map<std::pair<const toolkit::ListRow*, int>, QAccessible::Id> cells_;
};

// The list's interface when a tool listens or has read the list already.
ListAccessible* Listening(QtListView& list) {
  // queryAccessibleInterface would build the interface if there were none, so this test comes
  // first and spares that work when no tool is there.
  if (!list.ViewMade() || (!QAccessible::isActive() && !list.accessibleRead())) return nullptr;
  return dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(list.View()));
}

}  // namespace

// Null for an object that is not a list's view. Marking the list as read keeps later announcements
// going even when QAccessible::isActive() is false.
QAccessibleInterface* ListAccessibleFor(QObject* object) {
  QtListView* list = QtListView::OfView(object);
  if (!list) return nullptr;
  list->setAccessibleRead();
  return new ListAccessible(*list, list->View());
}

// The event's state names what changed, not the new value: checked is set for unticking too. The
// new value is read from the cell, so the row must already hold it.
void AnnounceTick(QtListView& list, const toolkit::ListRow& row) {
  ListAccessible* a = Listening(list);
  QAccessibleInterface* cell = a ? a->Cell(row, 0) : nullptr;
  if (!cell) return;
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(cell, changed);
  QAccessible::updateAccessibility(&event);
}

// Silent unless the row has the focus mark and the view the keyboard focus. Two events follow:
// focus on the row's first cell, then the table's active descendant, given as a child index, so
// row 4 of 3 columns is 12.
void AnnounceFocus(QtListView& list, const toolkit::ListRow& row) {
  ListAccessible* a = Listening(list);
  if (!a || !row.HasFocusMark() || !list.View()->hasFocus()) return;
  QAccessibleInterface* cell = a->Cell(row, 0);
  if (!cell) return;
  QAccessibleEvent focus(cell, QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
  QAccessibleEvent descendant(a, QAccessible::ActiveDescendantChanged);
  descendant.setChild(a->indexOfChild(cell));
  QAccessible::updateAccessibility(&descendant);
}

// Call once the row holds the new text, since the cell reads it from the row when asked.
void AnnounceText(QtListView& list, const toolkit::ListRow& row, int column) {
  ListAccessible* a = Listening(list);
  QAccessibleInterface* cell = a ? a->Cell(row, column) : nullptr;
  if (!cell) return;
  QAccessibleEvent event(cell, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void ForgetRow(QtListView& list, const toolkit::ListRow& row) {
  if (ListAccessible* a = Listening(list)) a->Forget(row);
}

}  // namespace velko::qt
