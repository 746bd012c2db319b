#include "toolkit/headless/headless_widgets.h"

#include <algorithm>
#include <cctype>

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

Point HeadlessNode::ScreenClientOrigin() const {
  Point base = parent_ ? parentNode()->ScreenClientOrigin() : Point{};
  Point off = ClientOffset();
  return {base.x + bounds_.left + off.x, base.y + bounds_.top + off.y};
}

template <class I>
void WidgetImpl<I>::SetParent(dialog::Widget& parent) {
  auto* node = dynamic_cast<HeadlessNode*>(&parent);
  if (!node || &node->form() != this->form_) throw WidgetError("SetParent: not a widget of this form");
  if (this->Contains(node)) throw WidgetError("SetParent: a widget cannot go inside itself");
  this->parent_ = node;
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
  rows_.onChanged = [this](const toolkit::RowsChange& change) {
    if (change.kind == toolkit::RowsChange::Kind::Removed) ClampTopRow();
  };
}

int HeadlessListView::ColumnWidth(int column) const {
  ColumnCaption(column);  // WidgetError when there is none
  const Column& c = columns_[column];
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

void HeadlessListView::ScrollIntoView(int index) {
  if (index < topRow_)
    topRow_ = index;
  else if (int rows = std::max(VisibleRows(), 1); index >= topRow_ + rows)
    topRow_ = index - rows + 1;
  ClampTopRow();
}

dialog::ListItem* HeadlessListView::ItemAt(int x, int y) const {
  if (x < 0 || x >= ClientWidth() || y < kHeaderHeight || y >= ClientHeight()) return nullptr;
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

void HeadlessPageControl::AddSheet(HeadlessTabSheet& sheet) {
  sheets_.push_back(&sheet);
  if (!active_) active_ = &sheet;
}

int HeadlessPageControl::IndexOf(const HeadlessTabSheet& sheet) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i] == &sheet) return static_cast<int>(i);
  return -1;
}

dialog::TabSheet& HeadlessPageControl::Page(int displayIndex) const {
  if (displayIndex < 0 || displayIndex >= PageCount())
    throw WidgetError(desc_.name + ": no sheet " + std::to_string(displayIndex));
  return *sheets_[displayIndex];
}

int HeadlessPageControl::ActivePageIndex() const { return active_ ? IndexOf(*active_) : -1; }

void HeadlessPageControl::Activate(HeadlessTabSheet* sheet) {
  if (sheet == active_) return;
  HeadlessTabSheet* old = active_;
  // The keyboard focus cannot stay on a sheet that is no longer shown; it
  // leaves while the sheet still shows, as in the real window, so that the
  // control losing it can still focus a control of that sheet.
  HeadlessNode* focus = form_->FocusedNode();
  if (old && focus && old->Contains(focus)) form_->MoveFocus(IsShowing() ? this : nullptr, false);
  active_ = sheet;
}

void HeadlessPageControl::SetActivePageIndex(int index) { Activate(&static_cast<HeadlessTabSheet&>(Page(index))); }

void HeadlessPageControl::SetActivePage(dialog::TabSheet& sheet) {
  auto* s = dynamic_cast<HeadlessTabSheet*>(&sheet);
  if (!s || IndexOf(*s) < 0) throw WidgetError(desc_.name + ": not a sheet of this page control");
  Activate(s);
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
  int first = PageCount();
  while (first > 0 && used + TabWidth(first - 1) <= room) used += TabWidth(--first);
  return std::min(first, PageCount() - 1);
}

int HeadlessPageControl::FirstVisibleTab() const { return std::clamp(firstTab_, 0, MaxFirstTab()); }

Rect HeadlessPageControl::TabRect(int index) const {
  if (index < 0 || index >= PageCount()) throw WidgetError(desc_.name + ": no tab " + std::to_string(index));
  int first = FirstVisibleTab();
  int x = 2;
  for (int i = first; i < index; ++i) x += TabWidth(i);
  for (int i = index; i < first; ++i) x -= TabWidth(i);
  return Rect{x, 2, x + TabWidth(index), 2 + dialog::TabHeight(GetFont())};
}

int HeadlessPageControl::IndexOfTabAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= bounds_.Width() || y >= bounds_.Height()) return -1;
  if (x >= StripRight()) return -1;
  for (int i = FirstVisibleTab(); i < PageCount(); ++i) {
    Rect r = TabRect(i);
    if (r.left >= StripRight()) break;
    if (r.Contains({x, y})) return i;
  }
  return -1;
}

void HeadlessPageControl::MoveSheet(dialog::TabSheet& sheet, int newIndex) {
  auto* s = dynamic_cast<HeadlessTabSheet*>(&sheet);
  int from = s ? IndexOf(*s) : -1;
  if (from < 0) throw WidgetError(desc_.name + ": not a sheet of this page control");
  if (newIndex < 0 || newIndex >= PageCount()) throw WidgetError(desc_.name + ": no place " + std::to_string(newIndex));
  sheets_.erase(sheets_.begin() + from);
  sheets_.insert(sheets_.begin() + newIndex, s);
}

void HeadlessPageControl::ScrollTabs(int n) {
  if (AllTabsFit()) return;
  firstTab_ = std::clamp(FirstVisibleTab() + n, 0, MaxFirstTab());
}

void HeadlessPageControl::SetBounds(const Rect& bounds) {
  bounds_ = bounds;
  Rect sheet = dialog::TabSheetBounds(bounds.Width(), bounds.Height(), GetFont());
  for (HeadlessTabSheet* s : sheets_) s->SetBounds(sheet);
}

// ---------------------------------------------------------------- buttons, menus, timers

bool HeadlessButton::Press() {
  if (!IsUsable()) return false;
  HeadlessWindow& w = form_->headlessWindow();
  toolkit::ClickThenClose(*this, desc_.modalResult, w, w.closeRequests());
  return true;
}

char HeadlessMenuItem::AccessKey() const {
  for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
    if (caption_[i] != '&') continue;
    if (caption_[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption_[i + 1])));
  }
  return 0;
}

HeadlessPopupMenu::HeadlessPopupMenu(HeadlessForm& form, const dialog::MenuSpec& desc) : form_(&form), name_(desc.name) {
  for (const dialog::MenuItemSpec& i : desc.items) items_.push_back(std::make_unique<HeadlessMenuItem>(i));
}

dialog::MenuItem& HeadlessPopupMenu::Item(int position) const {
  if (position < 0 || position >= ItemCount()) throw WidgetError(name_ + ": no item " + std::to_string(position));
  return *items_[position];
}

HeadlessMenuItem* HeadlessPopupMenu::FindItem(const std::string& name) const {
  for (const auto& i : items_)
    if (i->Name() == name) return i.get();
  return nullptr;
}

void HeadlessPopupMenu::Popup(Point screen) {
  if (OnPopup) OnPopup(*this);
  form_->OpenPopup(*this, screen);
}

HeadlessTimer::HeadlessTimer(HeadlessSystem& system, const dialog::TimerSpec& desc)
    : system_(&system), name_(desc.name), enabled_(false), interval_(desc.interval) {
  system_->Register(this);
  SetEnabled(desc.enabled);
}

HeadlessTimer::~HeadlessTimer() { system_->Unregister(this); }

void HeadlessTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled) due_ = system_->Elapsed() + static_cast<std::uint64_t>(std::max(interval_, 0));
}

void HeadlessTimer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  if (enabled_) due_ = system_->Elapsed() + static_cast<std::uint64_t>(std::max(interval_, 0));
}

}  // namespace velko::headless
