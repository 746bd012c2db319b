#pragma once
// The rows of a report-style list and every change made to them, shared by
// the toolkits so that all raise the notifications of dialog/widgets.h in the
// same order. A toolkit's list view owns one ListRows, forwards the row
// operations of dialog::ListView to it and adds only its own geometry and
// drawing; it hears of each change through onChanged to show it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"

namespace velko::toolkit {

using dialog::ItemChange;
using dialog::ListItem;
using dialog::ListView;

class ListRows;

class ListRow : public ListItem {
 public:
  ListRow(ListRows& rows, std::uint64_t id) : rows_(&rows), id_(id) {}
  ListView& Owner() const override;
  std::uint64_t Id() const override { return id_; }
  int Index() const override { return deleted_ ? -1 : index_; }

  std::string Caption() const override;
  void SetCaption(const std::string& caption) override;
  bool Checked() const override;
  void SetChecked(bool checked) override;  // nothing on a list without check boxes
  bool Selected() const override;
  void SetSelected(bool selected) override;

  int SubItemCount() const override;
  std::string SubItem(int index) const override;
  void AddSubItem(const std::string& text) override;
  void SetSubItem(int index, const std::string& text) override;
  std::vector<std::string> SubItems() const override;
  void SetSubItems(const std::vector<std::string>& texts) override;

  bool Deleted() const { return deleted_; }
  bool HasFocusMark() const { return focused_; }

 private:
  friend class ListRows;
  void CheckAlive() const;  // a deleted row is kept only so that stray use fails loudly
  void SubItemsChanged();

  ListRows* rows_;
  std::uint64_t id_;
  // The row's place, kept by ListRows: every notification asks for it, so
  // a search of the list there would make building a list quadratic.
  int index_ = 0;
  std::string caption_;
  bool checked_ = false, selected_ = false, focused_ = false, deleted_ = false;
  std::vector<std::string> subItems_;
};

// A change a toolkit shows in its own widget. Inserting, Removing and
// Sorting come just before the rows change, the others just after it and
// before OnChange is raised.
struct RowsChange {
  enum class Kind { Inserting, Inserted, Removing, Removed, Caption, SubItems, State, Sorting, Sorted };
  Kind kind;
  ListRow* row = nullptr;  // null for Inserting, Sorting and Sorted
  int index = -1;          // Inserting, Inserted, Removing: the row's place
  bool selection = false, focus = false, tick = false;  // State: what changed
};

// What a key did to the rows (ListRows::Navigate).
struct KeyResult {
  bool used = false;        // one of the list's own keys
  ListRow* moved = nullptr;  // the row the focus mark went to: scroll it into view
};

class ListRows {
 public:
  explicit ListRows(ListView& owner) : owner_(&owner) {}
  // Called once by the toolkit's list view before any row is added.
  void Setup(bool checkBoxes) { checkBoxes_ = checkBoxes; }
  ListRows(const ListRows&) = delete;
  ListRows& operator=(const ListRows&) = delete;

  ListView& owner() const { return *owner_; }
  bool CheckBoxes() const { return checkBoxes_; }

  std::function<void(const RowsChange&)> onChanged;
  // True while no notification may be raised (the window is being torn down).
  std::function<bool()> muted;
  bool Muted() const { return muted && muted(); }

  // ---- The row operations of ListView
  void Clear();
  ListRow& Add() { return Insert(Count()); }
  ListRow& Insert(int index);
  void Delete(ListItem& item);
  int Count() const { return static_cast<int>(rows_.size()); }
  ListRow& Row(int index) const;  // WidgetError when out of range
  ListRow* Selected() const;
  ListRow* GetNextSelected(const ListItem& after) const;
  int SelCount() const;
  ListRow* FocusedItem() const;
  void SetFocusedItem(ListItem* item);
  void SortByCaption(const std::function<int(const std::string&, const std::string&)>& compare);

  // A live row of this list; WidgetError otherwise.
  ListRow& Own(const ListItem& item) const;

  // One state change of a row as the list control makes it: a single
  // before/after pair even when selection and focus mark change together.
  void ChangeState(ListRow& row, std::optional<bool> selected, std::optional<bool> focused,
                   std::optional<bool> checked);

  // Rows stepped over by the list's own walks (renumbering after an insert,
  // a delete or a sort; the searches for the selection, the focus mark and
  // the anchor), so that a test can see how the work grows with the list.
  std::uint64_t RowsVisited() const { return visited_; }

  // ---- The person's gestures
  ListRow* Anchor() const;  // where a shift click's range starts
  void SetAnchor(ListRow* row) { anchor_ = row ? row->Id() : 0; }
  // A left click: on a row, plain selects it alone, ctrl toggles it, shift
  // selects the range from the anchor; beside the rows (null) without a
  // modifier it clears the selection.
  void Click(ListRow* row, bool shift, bool ctrl);
  // A right press selects the row alone unless it is selected already.
  void RightPress(ListRow* row);
  // A press of a pointer button on a row (null: beside the rows): the left
  // button clicks, the right one as RightPress, the middle one does nothing.
  void Press(dialog::MouseButton button, ListRow* row, bool shift, bool ctrl);
  void TickFocused();  // the space bar
  // The list's own keys (dialog::key), as the list control moves
  // on them: Up, Down, Home, End, PageUp and PageDown (rowsPerPage rows)
  // move the focus mark and select its row alone; with shift they select
  // the range from the anchor instead, with ctrl alone they move only the
  // mark. Space ticks the marked row; with ctrl it toggles the row's
  // selection. Any other key is not the list's.
  KeyResult Navigate(int key, bool shift, bool ctrl, int rowsPerPage);

 private:
  friend class ListRow;
  void Changing(ListRow& row);
  void Changed(ListRow& row, ItemChange change);
  void Report(const RowsChange& change) {
    if (onChanged) onChanged(change);
  }
  void Bury(std::size_t index);
  void Renumber(std::size_t from);  // the places of the rows from `from` on
  void Visited(std::size_t rows) const { visited_ += rows; }
  ListRow* FindFrom(std::size_t from, bool ListRow::*flag) const;  // the first row with the flag set
  void MoveMark(ListRow& to, bool select);
  std::vector<ListRow*> Snapshot() const;

  ListView* owner_;
  bool checkBoxes_ = false;
  std::vector<std::unique_ptr<ListRow>> rows_;
  std::vector<std::unique_ptr<ListRow>> graveyard_;
  std::uint64_t anchor_ = 0;
  mutable std::uint64_t visited_ = 0;
};

// A ListView whose rows are a ListRows and whose column captions are kept
// here: a toolkit's list view derives from it and adds only its geometry,
// hit test and drawing.
class RowListView : public dialog::ListView {
 public:
  RowListView() : rows_(*this) {}

  // Called once by the toolkit's list view, before any row is added.
  void Setup(const dialog::WidgetSpec& desc);
  int ColumnCount() const override { return static_cast<int>(columnCaptions_.size()); }
  std::string ColumnCaption(int column) const override;
  void SetColumnCaption(int column, const std::string& caption) override;

  void Clear() override { rows_.Clear(); }
  ListItem& Add() override { return rows_.Add(); }
  ListItem& Insert(int index) override { return rows_.Insert(index); }
  void Delete(ListItem& item) override { rows_.Delete(item); }
  int Count() const override { return rows_.Count(); }
  ListItem& Item(int index) const override { return rows_.Row(index); }
  ListItem* Selected() const override { return rows_.Selected(); }
  ListItem* GetNextSelected(const ListItem& after) const override { return rows_.GetNextSelected(after); }
  int SelCount() const override { return rows_.SelCount(); }
  ListItem* FocusedItem() const override { return rows_.FocusedItem(); }
  void SetFocusedItem(ListItem* item) override { rows_.SetFocusedItem(item); }
  void SortByCaption(const std::function<int(const std::string&, const std::string&)>& compare) override {
    rows_.SortByCaption(compare);
  }

  void MakeVisible(const ListItem& item) override { ScrollTo(rows_.Own(item)); }
  dialog::Rect ItemRect(const ListItem& item) const override { return RowBounds(rows_.Own(item).Index()); }

  ListRows& rows() { return rows_; }
  const ListRows& rows() const { return rows_; }

  // ---- What the toolkit's list says (its toolkit::ListSurface members)
  virtual void ScrollTo(const ListRow& row) = 0;
  virtual dialog::Rect RowBounds(int index) const = 0;

 protected:
  // How the toolkit shows a column's new caption.
  virtual void ShowColumnCaption(int /*column*/, const std::string& /*caption*/) {}
  ListRows rows_;

 private:
  void CheckColumn(int column) const;  // WidgetError when there is none
  std::vector<std::string> columnCaptions_;
};

}  // namespace velko::toolkit
