/*
 * Simulates a dialog's widgets in memory, working out positions, hit tests and scrolling by
 * integer arithmetic instead of asking a window system. Nodes form a tree through parent_, and
 * screen positions, showing and usability are answered by walking up it. The form holds the focus:
 * widgets ask it for moves, and it is told when a widget is hidden or a sheet leaves. List views
 * and page controls keep a scroll position, topRow_ or firstTab_, which is held in range against
 * the current size and content. Timers register with a system object and keep their due time on
 * its clock.
 */
#include "toolkit/headless/headless_widgets.h"

#include <algorithm>

#include "dialog/layout.h"
#include "toolkit/headless/headless_toolkit.h"

namespace velko::headless {

using dialog::Point;
using dialog::Rect;
using dialog::WidgetError;

// ---------------------------------------------------------------- nodes

HeadlessNode::HeadlessNode(HeadlessForm& form, const dialog::WidgetSpec& desc)
    : Node(form, desc), form_(&form), bounds_(desc.bounds) {}

void HeadlessNode::ShowVisible(bool visible) {
  if (!visible) form_->FocusLeaves(*this);
}

// Visibility and the active page are checked at each level, so a widget inside nested page
// controls shows only while all the sheets around it are active. A sheet without a page control is
// judged by its visible flag alone.
bool HeadlessNode::IsShowing() const {
  for (const HeadlessNode* n = this; n; n = n->parentNode()) {
    if (!n->visible_) return false;
    if (auto* sheet = dynamic_cast<const HeadlessTabSheet*>(n)) {
      HeadlessPageControl* pc = sheet->pageControl();
      if (pc && pc->ActivePage() != sheet) return false;
    }
  }
  return true;
}

bool HeadlessNode::IsUsable() const {
  if (!IsShowing()) return false;
  for (const HeadlessNode* n = this; n; n = n->parentNode())
    if (!n->enabled_) return false;
  return true;
}

// Adds the widget's place in its parent and its own client inset to the parent's client origin. A
// list view at (10, 20) under an origin of (100, 100) has a 2 px border, which gives (112, 122).
Point HeadlessNode::ScreenClientOrigin() const {
  Point base = parent_ ? parentNode()->ScreenClientOrigin() : Point{};
  Point off = ClientOffset();
  return {base.x + bounds_.left + off.x, base.y + bounds_.top + off.y};
}

template <class I>
void WidgetImpl<I>::SetParent(dialog::Widget& parent) {
  auto* node = dynamic_cast<HeadlessNode*>(&parent);
  if (!node || &node->form() != this->form_) throw WidgetError("SetParent: not a widget of this form");
  // A cycle in parent_ would make the upward walks in IsShowing() and ScreenClientOrigin() run
  // without end.
  if (this->Contains(node)) throw WidgetError("SetParent: a widget cannot go inside itself");
  this->parent_ = node;
  this->setPlacedByDialog();
}

template <class I>
void WidgetImpl<I>::SetFocus() {
  this->form_->MoveFocus(this, true);
}

template <class I>
bool WidgetImpl<I>::Focused() const {
  return this->form_->FocusedNode() == this;
}

template <class I>
Point WidgetImpl<I>::ScreenToClient(Point screen) const {
  Point o = this->ScreenClientOrigin();
  return {screen.x - o.x, screen.y - o.y};
}

template <class I>
Point WidgetImpl<I>::ClientToScreen(Point client) const {
  Point o = this->ScreenClientOrigin();
  return {client.x + o.x, client.y + o.y};
}

// The header declares these instantiations extern and the member definitions stand in this source
// file, so another interface used with WidgetImpl needs its own line here or linking fails.
template class WidgetImpl<dialog::Widget>;
template class WidgetImpl<toolkit::RowListView>;
template class WidgetImpl<dialog::TabSheet>;
template class WidgetImpl<dialog::PageControl>;
template class WidgetImpl<dialog::Button>;
template class WidgetImpl<dialog::SpeedButton>;
template class WidgetImpl<dialog::Edit>;
template class WidgetImpl<dialog::Window>;

// ---------------------------------------------------------------- list view

HeadlessListView::HeadlessListView(HeadlessForm& form, const dialog::WidgetSpec& desc)
    : WidgetImpl(form, desc), input_(*this, *this, form) {
  Setup(desc);
  for (const dialog::ColumnSpec& c : desc.columns) columns_.push_back({c.width, c.minWidth});
  // Removing rows can leave topRow_ beyond the new end. With 20 rows, 5 visible and topRow_ at 15,
  // removing 10 brings it back to 5.
  rows_.onChanged = [this](const toolkit::RowsChange& change) {
    if (change.kind == toolkit::RowsChange::Kind::Removed) ClampTopRow();
  };
}

int HeadlessListView::ColumnWidth(int column) const {
  ColumnCaption(column);  // WidgetError when there is none
  const Column& c = columns_[column];
  // A positive width is fixed; anything else marks an automatic column. The automatic ones split
  // the rest evenly: a client width of 300 with one fixed column of 100 and two automatic ones
  // gives (300 - 100) / 2 = 100 each. Minimum widths win, so the columns together can be wider
  // than the client area.
  if (c.width > 0) return std::max(c.width, c.minWidth);
  int fixed = 0, autos = 0;
  for (const Column& o : columns_) {
    if (o.width > 0)
      fixed += std::max(o.width, o.minWidth);
    else
      ++autos;
  }
  return std::max(c.minWidth, (ClientWidth() - fixed) / std::max(autos, 1));
}

int HeadlessListView::VisibleRows() const { return std::max(0, (ClientHeight() - kHeaderHeight) / kRowHeight); }

int HeadlessListView::MaxTopRow() const { return std::max(0, Count() - std::max(VisibleRows(), 1)); }

void HeadlessListView::ClampTopRow() { topRow_ = std::clamp(topRow_, 0, MaxTopRow()); }

Rect HeadlessListView::RowRect(int index) const {
  int top = kHeaderHeight + (index - topRow_) * kRowHeight;
  return Rect{0, top, ClientWidth(), top + kRowHeight};
}

// Moves the list no further than needed. With topRow_ 0 and 5 visible rows, index 7 gives 7 - 5 +
// 1 = 3, so rows 3 to 7 show.
void HeadlessListView::ScrollIntoView(int index) {
  if (index < topRow_)
    topRow_ = index;
  else if (int rows = std::max(VisibleRows(), 1); index >= topRow_ + rows)
    topRow_ = index - rows + 1;
  ClampTopRow();
}

dialog::ListItem* HeadlessListView::ItemAt(int x, int y) const {
  if (x < 0 || x >= ClientWidth() || y < kHeaderHeight || y >= ClientHeight()) return nullptr;
  // y is at or below the header's end here, so the division cannot go negative. With topRow_ 3, y
  // = 50 gives 3 + (50 - 17) / 16 = 5. A row cut off by the bottom edge can still be hit.
  int index = topRow_ + (y - kHeaderHeight) / kRowHeight;
  return index < Count() ? &rows_.Row(index) : nullptr;
}

void HeadlessListView::ScrollBy(int /*dx*/, int dy) {
  if (dy == 0) return;
  topRow_ += toolkit::ScrollRows(dy);
  ClampTopRow();
}

Rect HeadlessListView::CheckBoxRect(int index) const {
  return toolkit::CheckBoxIn(RowRect(index));
}

void HeadlessListView::TakeFocus() { form_->MoveFocus(this, false); }

toolkit::ListRow* HeadlessListView::RowAt(Point at) const { return static_cast<toolkit::ListRow*>(ItemAt(at.x, at.y)); }

bool HeadlessListView::OnCheckBox(const toolkit::ListRow& row, Point at) const {
  return CheckBoxRect(row.Index()).Contains(at);
}

bool HeadlessListView::InRows(Point at) const {
  return at.x >= 0 && at.x < ClientWidth() && at.y >= kHeaderHeight && at.y < ClientHeight();
}

// ---------------------------------------------------------------- pages

HeadlessPageControl* HeadlessTabSheet::pageControl() const { return dynamic_cast<HeadlessPageControl*>(parent_); }

int HeadlessTabSheet::PageIndex() const {
  HeadlessPageControl* pc = pageControl();
  return pc ? pc->IndexOf(*this) : -1;
}

void HeadlessTabSheet::SetParent(dialog::Widget&) { throw WidgetError(desc_.name + ": a sheet stays in its page control"); }

void HeadlessTabSheet::Attached() { pageControl()->AddSheet(*this); }

void HeadlessPageControl::SheetLeaves(HeadlessTabSheet& sheet) {
  // The keyboard focus cannot stay on a sheet that is no longer shown; it
  // leaves while the sheet still shows, as in the real window, so that the
  // control losing it can still focus a control of that sheet.
  HeadlessNode* focus = form_->FocusedNode();
  if (focus && sheet.Contains(focus)) form_->MoveFocus(IsShowing() ? this : nullptr, false);
}

int HeadlessPageControl::TabWidth(int index) const {
  return 8 + 7 * static_cast<int>(Page(index).Caption().size());
}

bool HeadlessPageControl::AllTabsFit() const {
  int total = 0;
  for (int i = 0; i < PageCount(); ++i) total += TabWidth(i);
  return total <= bounds_.Width() - 4;
}

int HeadlessPageControl::StripRight() const { return AllTabsFit() ? bounds_.Width() - 2 : bounds_.Width() - 40; }

int HeadlessPageControl::MaxFirstTab() const {
  if (AllTabsFit()) return 0;
  // The strip scrolls until the last tab is wholly in view.
  int room = StripRight() - 2, used = 0;
  // Counts back from the last tab while the tabs fit. With five tabs of 50 px in a control 200 px
  // wide, the strip ends at 160 and room is 158; three tabs use 150, so first becomes 2.
  int first = PageCount();
  while (first > 0 && used + TabWidth(first - 1) <= room) used += TabWidth(--first);
  return std::min(first, PageCount() - 1);
}

// firstTab_ may be out of range after a resize or a caption change, so readers go through this
// clamp and not to the field.
int HeadlessPageControl::FirstVisibleTab() const { return std::clamp(firstTab_, 0, MaxFirstTab()); }

Rect HeadlessPageControl::NativeTabRect(int index) const {
  int first = FirstVisibleTab();
  int x = 2;
  for (int i = first; i < index; ++i) x += TabWidth(i);
  // Tabs scrolled off to the left get positions left of the strip, even negative ones. At most one
  // of the two loops runs.
  for (int i = index; i < first; ++i) x -= TabWidth(i);
  return Rect{x, 2, x + TabWidth(index), 2 + dialog::TabHeight(GetFont())};
}

int HeadlessPageControl::NativeTabAt(int x, int y) const {
  if (x >= StripRight()) return -1;
  for (int i = FirstVisibleTab(); i < PageCount(); ++i) {
    Rect r = TabRect(i);
    if (r.left >= StripRight()) break;
    if (r.Contains({x, y})) return i;
  }
  return -1;
}

void HeadlessPageControl::NativeScroll(int n) {
  if (AllTabsFit()) return;
  firstTab_ = std::clamp(FirstVisibleTab() + n, 0, MaxFirstTab());
}

void HeadlessPageControl::Place(const Rect& bounds) {
  bounds_ = bounds;
  Rect sheet = dialog::TabSheetBounds(bounds.Width(), bounds.Height(), GetFont());
  for (HeadlessTabSheet* s : Sheets()) s->Place(sheet);
}

// ---------------------------------------------------------------- buttons, menus, timers

bool HeadlessButton::Press() {
  if (!IsUsable()) return false;
  HeadlessWindow& w = form_->headlessWindow();
  toolkit::ClickThenClose(*this, desc_.modalResult, w, w.closeRequests());
  return true;
}

HeadlessPopupMenu::HeadlessPopupMenu(HeadlessForm& form, const dialog::MenuSpec& desc)
    : PopupMenuCore(desc), form_(&form) {
  for (const dialog::MenuItemSpec& i : desc.items) Add(std::make_unique<HeadlessMenuItem>(i));
}

HeadlessMenuItem* HeadlessPopupMenu::Track(const std::vector<HeadlessMenuItem*>& visible, Point screen) {
  form_->OpenPopup(*this, screen, visible);
  return nullptr;  // chosen later by a gesture, or closed
}

HeadlessTimer::HeadlessTimer(HeadlessSystem& system, const dialog::TimerSpec& desc)
    : TimerCore(desc), system_(&system) {
  // system_ must be set before this point, because Arm() reads its clock to work out the first due
  // time.
  system_->Register(this);
  ArmAsDesigned();
}

HeadlessTimer::~HeadlessTimer() { system_->Unregister(this); }

void HeadlessTimer::Arm(int milliseconds) { due_ = system_->Elapsed() + static_cast<std::uint64_t>(milliseconds); }

void HeadlessTimer::Tick() {
  // Counted from this tick; the handler may change the interval or stop it.
  due_ = system_->Elapsed() + static_cast<std::uint64_t>(Interval());
  // Comes last, so that a due time set by the handler through Arm() is not overwritten.
  Fire();
}

}  // namespace velko::headless
