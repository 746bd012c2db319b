/*
 * Keeps a list's rows in order and turns clicks and keys into changes of their selection, focus
 * mark and tick. State changes go through ChangeState, which raises OnChanging, writes the flags,
 * reports to the toolkit and then raises OnChange and OnSelectItem. Handlers run in the middle of
 * all this and may delete rows, so a deleted row moves to a graveyard instead of being freed, and
 * the gestures test deleted_ before they touch a row again. Index() relies on the places being
 * renumbered after an insert, a removal or a sort.
 */
#include "toolkit/common/list_rows.h"

#include <algorithm>
#include <atomic>

namespace velko::toolkit {

using dialog::WidgetError;
namespace key = dialog::key;

namespace {
// Row ids are never reused while the program runs, whichever list made them.
std::atomic<std::uint64_t> g_nextRowId{1};
}  // namespace

// ---------------------------------------------------------------- rows

void ListRow::CheckAlive() const {
  if (deleted_) throw WidgetError("list row " + std::to_string(id_) + " was deleted");
}

ListView& ListRow::Owner() const { return rows_->owner(); }

std::string ListRow::Caption() const {
  CheckAlive();
  return caption_;
}

void ListRow::SetCaption(const std::string& caption) {
  CheckAlive();
  if (caption_ == caption) return;
  // OnChanging runs while the old caption is still in place; the toolkit then hears of the new one
  // before OnChange does.
  rows_->Changing(*this);
  caption_ = caption;
  rows_->Report({RowsChange::Kind::Caption, this});
  rows_->Changed(*this, ItemChange::Text);
}

bool ListRow::Checked() const {
  CheckAlive();
  return checked_;
}

void ListRow::SetChecked(bool checked) {
  CheckAlive();
  // A list without check boxes has no tick to set.
  if (!rows_->CheckBoxes()) return;
  // nullopt leaves the selection and the mark as they are.
  rows_->ChangeState(*this, std::nullopt, std::nullopt, checked);
}

bool ListRow::Selected() const {
  CheckAlive();
  return selected_;
}

void ListRow::SetSelected(bool selected) {
  CheckAlive();
  rows_->ChangeState(*this, selected, std::nullopt, std::nullopt);
}

int ListRow::SubItemCount() const {
  CheckAlive();
  return static_cast<int>(subItems_.size());
}

std::string ListRow::SubItem(int index) const {
  CheckAlive();
  if (index < 0 || index >= static_cast<int>(subItems_.size()))
    throw WidgetError("list row has no second-column text " + std::to_string(index));
  return subItems_[index];
}

void ListRow::AddSubItem(const std::string& text) {
  CheckAlive();
  subItems_.push_back(text);
  SubItemsChanged();
}

void ListRow::SetSubItem(int index, const std::string& text) {
  CheckAlive();
  if (index < 0 || index >= static_cast<int>(subItems_.size()))
    throw WidgetError("list row has no second-column text " + std::to_string(index));
  subItems_[index] = text;
  SubItemsChanged();
}

std::vector<std::string> ListRow::SubItems() const {
  CheckAlive();
  return subItems_;
}

void ListRow::SetSubItems(const std::vector<std::string>& texts) {
  CheckAlive();
  subItems_ = texts;
  SubItemsChanged();
}

void ListRow::SubItemsChanged() { rows_->Report({RowsChange::Kind::SubItems, this}); }

// ---------------------------------------------------------------- the list

void ListRows::Changing(ListRow& row) {
  if (!Muted() && owner_->OnChanging) owner_->OnChanging(*owner_, row);
}

void ListRows::Changed(ListRow& row, ItemChange change) {
  if (!Muted() && owner_->OnChange) owner_->OnChange(*owner_, row, change);
}

// Turns an item from the dialog into a row that may be changed. An item of another type, a row of
// another list and a deleted row all throw, so callers can use the Index() of the result without a
// check.
ListRow& ListRows::Own(const ListItem& item) const {
  auto* row = dynamic_cast<const ListRow*>(&item);
  if (!row || row->rows_ != this || row->deleted_) throw WidgetError(owner_->Name() + ": not a row of this list");
  return const_cast<ListRow&>(*row);
}

// Takes a row out of the list but keeps the object, so that pointers held by handlers or by a
// Snapshot stay valid. Removing is reported while the row still has its place; by the time of
// Removed its Index() is -1.
void ListRows::Bury(std::size_t index) {
  ListRow& row = *rows_[index];
  Report({RowsChange::Kind::Removing, &row, static_cast<int>(index)});
  row.deleted_ = true;
  row.selected_ = row.focused_ = false;
  graveyard_.push_back(std::move(rows_[index]));
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
  Renumber(index);
  Report({RowsChange::Kind::Removed, &row});
}

void ListRows::Renumber(std::size_t from) {
  // Only the rows from the change on move: an append numbers the new row
  // alone, the removal of the last row none.
  Visited(rows_.size() - std::min(from, rows_.size()));
  for (std::size_t i = from; i < rows_.size(); ++i) rows_[i]->index_ = static_cast<int>(i);
}

// Removes from the end, so that no row needs renumbering; from the front, each removal would
// renumber all the rows left.
void ListRows::Clear() {
  while (!rows_.empty()) Bury(rows_.size() - 1);
  // Row ids start at 1, so 0 matches no row.
  anchor_ = 0;
}

// An index equal to Count() appends. The range is checked before Inserting is reported, so a bad
// index throws without the toolkit hearing of a change.
ListRow& ListRows::Insert(int index) {
  if (index < 0 || index > Count()) throw WidgetError(owner_->Name() + ": no place " + std::to_string(index));
  auto row = std::make_unique<ListRow>(*this, g_nextRowId++);
  ListRow& ref = *row;
  Report({RowsChange::Kind::Inserting, nullptr, index});
  rows_.insert(rows_.begin() + index, std::move(row));
  Renumber(static_cast<std::size_t>(index));
  Report({RowsChange::Kind::Inserted, &ref, index});
  return ref;
}

void ListRows::Delete(ListItem& item) { Bury(static_cast<std::size_t>(Own(item).Index())); }

ListRow& ListRows::Row(int index) const {
  if (index < 0 || index >= Count())
    throw WidgetError(owner_->Name() + ": no row " + std::to_string(index) + " of " + std::to_string(Count()));
  return *rows_[index];
}

// Walks in list order and returns null when no row from `from` on has the flag; a `from` past the
// end is therefore fine, as when GetNextSelected is asked about the last row.
ListRow* ListRows::FindFrom(std::size_t from, bool ListRow::*flag) const {
  for (std::size_t i = from; i < rows_.size(); ++i) {
    Visited(1);
    if (rows_[i].get()->*flag) return rows_[i].get();
  }
  return nullptr;
}

ListRow* ListRows::Selected() const { return FindFrom(0, &ListRow::selected_); }

ListRow* ListRows::GetNextSelected(const ListItem& after) const {
  return FindFrom(static_cast<std::size_t>(Own(after).Index()) + 1, &ListRow::selected_);
}

int ListRows::SelCount() const {
  Visited(rows_.size());
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const auto& r) { return r->selected_; }));
}

ListRow* ListRows::FocusedItem() const { return FindFrom(0, &ListRow::focused_); }

void ListRows::SetFocusedItem(ListItem* item) {
  ListRow* target = item ? &Own(*item) : nullptr;
  ListRow* old = FocusedItem();
  if (old == target) return;
  // The row losing the mark hears of it first.
  if (old) ChangeState(*old, std::nullopt, false, std::nullopt);
  // The handlers called for the old row may have deleted the target.
  if (target && !target->deleted_) ChangeState(*target, std::nullopt, true, std::nullopt);
}

// Sets up to three flags as one change; nullopt leaves a flag alone. A value the row already has
// doesn't count, and when nothing differs no notification is raised.
void ListRows::ChangeState(ListRow& row, std::optional<bool> selected, std::optional<bool> focused,
                           std::optional<bool> checked) {
  row.CheckAlive();
  const bool sel = selected && *selected != row.selected_;
  const bool foc = focused && *focused != row.focused_;
  const bool chk = checked && *checked != row.checked_;
  if (!sel && !foc && !chk) return;
  Changing(row);
  // OnChanging may have deleted the row; its flags then stay as Bury left them.
  if (row.deleted_) return;
  if (foc && *focused) {
    // One focus mark per list.
    Visited(rows_.size());
    // Other rows lose the mark here without a notification, so callers that want the old row to
    // report the loss take its mark off first, as SetFocusedItem and MoveMark do.
    for (auto& r : rows_) r->focused_ = false;
  }
  if (sel) row.selected_ = *selected;
  if (foc) row.focused_ = *focused;
  if (chk) row.checked_ = *checked;
  Report({RowsChange::Kind::State, &row, -1, sel, foc, chk});
  Changed(row, ItemChange::State);
  // OnChange may have deleted the row or changed its selection again, so the row is tested once
  // more and its present state is passed on.
  if (sel && !row.deleted_ && !Muted() && owner_->OnSelectItem) owner_->OnSelectItem(*owner_, row, row.selected_);
}

void ListRows::SortByCaption(const std::function<int(const std::string&, const std::string&)>& compare) {
  Report({RowsChange::Kind::Sorting});
  // Rows with equal captions keep their order. Only the owning pointers move, so references to
  // rows stay valid.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [&](const auto& a, const auto& b) { return compare(a->caption_, b->caption_) < 0; });
  Renumber(0);
  Report({RowsChange::Kind::Sorted});
}

// ---------------------------------------------------------------- gestures

ListRow* ListRows::Anchor() const {
  // The anchor is kept as an id, so after its row is deleted the search just finds nothing.
  for (const auto& r : rows_) {
    Visited(1);
    if (r->Id() == anchor_) return r.get();
  }
  return nullptr;
}

// The pointers outlive a deletion because Bury keeps the row; callers must still test deleted_
// before changing one.
std::vector<ListRow*> ListRows::Snapshot() const {
  // Handlers may delete rows while a gesture walks them.
  std::vector<ListRow*> v;
  v.reserve(rows_.size());
  Visited(rows_.size());
  for (const auto& r : rows_) v.push_back(r.get());
  return v;
}

void ListRows::MoveMark(ListRow& to, bool select) {
  // The mark leaves its old row, then goes with the selection to this one.
  ListRow* old = FocusedItem();
  if (old && old != &to && !old->deleted_) ChangeState(*old, std::nullopt, false, std::nullopt);
  if (!to.deleted_) ChangeState(to, select ? std::optional<bool>(true) : std::nullopt, true, std::nullopt);
}

// Rows outside the new selection are cleared before the clicked row is selected, and the clicked
// row comes last. A row that keeps its state raises nothing, so a second plain click on the only
// selected row that has the mark is silent.
void ListRows::Click(ListRow* row, bool shift, bool ctrl) {
  if (!row) {
    if (!shift && !ctrl)
      for (ListRow* r : Snapshot())
        if (!r->deleted_) ChangeState(*r, false, std::nullopt, std::nullopt);
    return;
  }
  if (shift) {
    ListRow* anchor = Anchor();
    // With the anchor at 2 and a click on 5 the range is 2 to 5: rows outside it are cleared
    // unless ctrl is held, 2 to 4 are selected, then 5 gets selection and mark. Without an anchor
    // the range is the clicked row alone.
    const int a = anchor ? anchor->Index() : row->Index(), b = row->Index();
    const int lo = std::min(a, b), hi = std::max(a, b);
    std::vector<ListRow*> all = Snapshot();
    const int n = static_cast<int>(all.size());
    if (!ctrl)
      for (int i = 0; i < n; ++i)
        if ((i < lo || i > hi) && !all[i]->deleted_) ChangeState(*all[i], false, std::nullopt, std::nullopt);
    for (int i = lo; i <= hi && i < n; ++i)
      if (all[i] != row && !all[i]->deleted_) ChangeState(*all[i], true, std::nullopt, std::nullopt);
    MoveMark(*row, true);
    // An existing anchor stays, so the next shift click starts its range from the same row.
    if (!anchor) SetAnchor(row);
    return;
  }
  if (ctrl) {
    // Read before the old mark is removed, since handlers run there and could change this row's
    // selection.
    const bool select = !row->selected_;
    ListRow* old = FocusedItem();
    if (old && old != row) ChangeState(*old, std::nullopt, false, std::nullopt);
    if (!row->deleted_) ChangeState(*row, select, true, std::nullopt);
    SetAnchor(row);
    return;
  }
  for (ListRow* r : Snapshot())
    if (r != row && !r->deleted_) ChangeState(*r, false, std::nullopt, std::nullopt);
  MoveMark(*row, true);
  SetAnchor(row);
}

// A row already selected only gets the mark, so a right press inside a selection of several rows
// keeps them all selected.
void ListRows::RightPress(ListRow* row) {
  if (!row) return;
  if (!row->selected_)
    Click(row, false, false);
  else
    SetFocusedItem(row);
}

void ListRows::Press(dialog::MouseButton button, ListRow* row, bool shift, bool ctrl) {
  if (button == dialog::MouseButton::Left)
    Click(row, shift, ctrl);
  else if (button == dialog::MouseButton::Right)
    RightPress(row);
}

void ListRows::TickFocused() {
  ListRow* mark = FocusedItem();
  if (mark && checkBoxes_) mark->SetChecked(!mark->checked_);
}

KeyResult ListRows::Navigate(int k, bool shift, bool ctrl, int rowsPerPage) {
  ListRow* mark = FocusedItem();
  if (k == key::Space) {
    // Space counts as used even when no row is marked, so it isn't passed on.
    if (!mark) return {true};
    if (ctrl)
      mark->SetSelected(!mark->selected_);
    else
      TickFocused();
    return {true};
  }
  // Without a mark, -1 makes Down go to row 0 and PageDown to page - 1, so row 8 for a page of 9.
  // Up and PageUp are given row 0 outright.
  const int at = mark ? mark->Index() : -1;
  const int page = std::max(rowsPerPage, 1);
  int to;
  switch (k) {
    case key::Up: to = at < 0 ? 0 : at - 1; break;
    case key::Down: to = at + 1; break;
    case key::Home: to = 0; break;
    case key::End: to = Count() - 1; break;
    case key::PageUp: to = at < 0 ? 0 : at - page; break;
    case key::PageDown: to = at + page; break;
    default: return {};
  }
  // Must come before the clamp, whose upper bound would be -1 on an empty list.
  if (Count() == 0) return {true};
  // Steps past either end stop at the end: PageUp from row 3 with a page of 9 gives -6, so row 0.
  ListRow& row = *rows_[std::clamp(to, 0, Count() - 1)];
  if (ctrl && !shift)
    SetFocusedItem(&row);
  else
    Click(&row, shift, false);
  // A handler may have deleted the row during the move; null then tells the caller not to scroll
  // to it.
  return {true, row.deleted_ ? nullptr : &row};
}

// ---------------------------------------------------------------- the list

void RowListView::Setup(const dialog::WidgetSpec& desc) {
  rows_.Setup(desc.checkBoxes);
  for (const dialog::ColumnSpec& c : desc.columns) columnCaptions_.push_back(c.caption);
}

void RowListView::CheckColumn(int column) const {
  if (column < 0 || column >= ColumnCount()) throw WidgetError(Name() + ": no column " + std::to_string(column));
}

std::string RowListView::ColumnCaption(int column) const {
  CheckColumn(column);
  return columnCaptions_[column];
}

void RowListView::SetColumnCaption(int column, const std::string& caption) {
  CheckColumn(column);
  // Stored before the toolkit is told, so a ShowColumnCaption that reads ColumnCaption gets the
  // new text.
  columnCaptions_[column] = caption;
  ShowColumnCaption(column, caption);
}

}  // namespace velko::toolkit
