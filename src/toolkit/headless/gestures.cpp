/*
 * Turns what a person does with mouse and keyboard into calls on the widgets of one HeadlessForm.
 * A gesture on a named widget looks it up, checks that the window is not closed and the widget is
 * usable, and then runs the widget's own behaviour or its handler. Clicks on rows, check boxes and
 * tabs are built from MouseDown and MouseUp at a computed client point, so hit testing decides
 * what they do. Handlers may close the window or move the focus, so several steps test both again.
 * Keys go through PressKey, where the order of the tests decides who hears them.
 */
#include "toolkit/headless/gestures.h"

#include <algorithm>
#include <cctype>

namespace velko::headless {

using dialog::MouseButton;
using dialog::Point;
using dialog::ShiftState;
using dialog::WidgetKind;

namespace {

// Lead bytes of two-byte characters; the bytes between the two ranges, such as half-width
// katakana, stand alone.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Removes the last character of a code page 932 text.
void EraseLastChar(std::string& text) {
  // The scan starts at the front because a trail byte can look like a lead byte or a letter. For
  // the bytes 41 83 41, last becomes 0 and then 1, and erase(1) leaves 41.
  std::size_t i = 0, last = 0;
  while (i < text.size()) {
    last = i;
    // A lead byte at the very end has no partner and counts as one, so i never passes the size.
    i += IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  if (!text.empty()) text.erase(last);
}

// A press reports its own button as held. MouseUp passes its state on without this, since the
// button is up by then.
ShiftState WithButton(ShiftState s, MouseButton b) {
  if (b == MouseButton::Left) s.left = true;
  if (b == MouseButton::Right) s.right = true;
  if (b == MouseButton::Middle) s.middle = true;
  return s;
}

bool TakesFocus(WidgetKind k) {
  switch (k) {
    case WidgetKind::ListView:
    case WidgetKind::PageControl:
    case WidgetKind::PushButton:
    case WidgetKind::BitmapButton:
    case WidgetKind::Edit: return true;
    default: return false;
  }
}

}  // namespace

// Asks for an allowed close request, not for Showing(), so being outside ShowModal does not by
// itself stop a gesture.
bool Gestures::Live() { return !form_.headlessWindow().Closed(); }

// The system keeps the cursor in screen coordinates. Callers place it before any handler runs, so
// that CursorPos already gives the place of the gesture.
void Gestures::PointerAt(HeadlessNode& node, int x, int y) {
  form_.headlessSystem().SetCursorPos(node.AsWidget().ClientToScreen({x, y}));
}

// ---------------------------------------------------------------- buttons

bool Gestures::Click(const std::string& name) {
  HeadlessNode& node = form_.Node(name);
  form_.CloseMenu();
  if (!Live() || !node.IsUsable()) return false;
  if (auto* b = dynamic_cast<HeadlessButton*>(&node)) {
    PointerAt(node, node.AsWidget().ClientWidth() / 2, node.AsWidget().ClientHeight() / 2);
    // The focus moves before the press, so an edit that loses it is told before the button's click
    // runs.
    form_.MoveFocus(b, false);
    b->Press();
    return true;
  }
  // A speed button is clicked without taking the focus.
  if (auto* s = dynamic_cast<HeadlessSpeedButton*>(&node)) {
    PointerAt(node, 12, 12);
    s->Click();
    return true;
  }
  return false;
}

bool Gestures::CloseBox() {
  form_.CloseMenu();
  if (!Live()) return false;
  // The form may refuse the request; true says only that it was made.
  form_.headlessWindow().Close(dialog::ModalResult::Cancel);
  return true;
}

// ---------------------------------------------------------------- lists

Point Gestures::RowPoint(const std::string& name, int row) {
  auto& list = form_.Get<HeadlessListView>(name);
  dialog::Rect r = list.RowRect(row);
  // In a list 60 wide x is min(40, 30) = 30, which keeps the point inside narrow lists.
  return {std::min(40, list.ClientWidth() / 2), r.top + kRowHeight / 2};
}

bool Gestures::ClickRow(const std::string& name, int row, ShiftState shift) {
  auto& list = form_.Get<HeadlessListView>(name);
  form_.CloseMenu();
  if (!Live() || !list.IsUsable() || row < 0 || row >= list.Count()) return false;
  // Scrolling comes before RowPoint, so that the point fits the row's new place.
  list.ScrollIntoView(row);
  Point p = RowPoint(name, row);
  // If the press closes the window, MouseUp delivers nothing, yet the gesture still counts as
  // done.
  MouseDown(name, MouseButton::Left, shift, p.x, p.y);
  MouseUp(name, MouseButton::Left, shift, p.x, p.y);
  return true;
}

bool Gestures::ToggleCheck(const std::string& name, int row) {
  auto& list = form_.Get<HeadlessListView>(name);
  form_.CloseMenu();
  if (!Live() || !list.IsUsable() || !list.CheckBoxes() || row < 0 || row >= list.Count()) return false;
  list.ScrollIntoView(row);
  const dialog::Rect box = list.CheckBoxRect(row);
  // The middle of the box, so that the press hits it: edges 4 and 17 give 10. The tick itself is
  // left to the list.
  const Point p{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  MouseDown(name, MouseButton::Left, {}, p.x, p.y);
  MouseUp(name, MouseButton::Left, {}, p.x, p.y);
  return true;
}

bool Gestures::ClickColumn(const std::string& name, int column) {
  auto& list = form_.Get<HeadlessListView>(name);
  form_.CloseMenu();
  if (!Live() || !list.IsUsable() || !list.ColumnClickable() || column < 0 || column >= list.ColumnCount())
    return false;
  // The widths before the column give its left edge: with widths 100, 60 and 80, column 2 starts
  // at 160 and the pointer goes to 200.
  int x = 0;
  for (int c = 0; c < column; ++c) x += list.ColumnWidth(c);
  PointerAt(list, x + list.ColumnWidth(column) / 2, kHeaderHeight / 2);
  if (list.OnColumnClick) list.OnColumnClick(list, column);
  return true;
}

// ---------------------------------------------------------------- pointer

void Gestures::PickTabAt(HeadlessPageControl& pc, int index) { pc.Picked(index); }

bool Gestures::MouseDown(const std::string& name, MouseButton button, ShiftState shift, int x, int y) {
  HeadlessNode& node = form_.Node(name);
  form_.CloseMenu();
  if (!Live() || !node.IsUsable()) return false;
  PointerAt(node, x, y);
  ShiftState held = WithButton(shift, button);
  if (auto* list = dynamic_cast<HeadlessListView*>(&node)) {
    list->input().Press(button, held, {x, y});
    return true;
  }
  if (auto* pc = dynamic_cast<HeadlessPageControl*>(&node)) {
    if (button == MouseButton::Left) {
      int tab = pc->IndexOfTabAt(x, y);
      // The focus moves before the page is picked, and a press beside the tabs leaves it where it
      // was.
      if (tab >= 0) form_.MoveFocus(pc, false);
      PickTabAt(*pc, tab);
    }
    if (pc->OnMouseDown) pc->OnMouseDown(*pc, button, held, x, y);
    return true;
  }
  return false;
}

bool Gestures::MouseMove(const std::string& name, ShiftState shift, int x, int y) {
  HeadlessNode& node = form_.Node(name);
  if (!Live() || !node.IsUsable()) return false;
  PointerAt(node, x, y);
  if (auto* list = dynamic_cast<HeadlessListView*>(&node)) {
    list->input().Move(shift, {x, y});
    return true;
  }
  if (auto* pc = dynamic_cast<HeadlessPageControl*>(&node)) {
    if (pc->OnMouseMove) pc->OnMouseMove(*pc, shift, x, y);
    return true;
  }
  return false;
}

// Leaves an open menu open, as MouseMove does, so a popup opened during the press survives the
// release.
bool Gestures::MouseUp(const std::string& name, MouseButton button, ShiftState shift, int x, int y) {
  HeadlessNode& node = form_.Node(name);
  if (!Live() || !node.IsUsable()) return false;
  PointerAt(node, x, y);
  bool handled = false;
  if (auto* list = dynamic_cast<HeadlessListView*>(&node)) {
    // True from Release means the release is used up, and a right button then asks for no context
    // menu.
    if (list->input().Release(button, shift, {x, y})) return true;
    // The release may have run a handler that closed the window, hence the second Live test.
    if (button == MouseButton::Right && list->OnContextPopup && Live()) list->OnContextPopup(*list, {x, y}, handled);
    return true;
  }
  if (auto* pc = dynamic_cast<HeadlessPageControl*>(&node)) {
    if (pc->OnMouseUp) pc->OnMouseUp(*pc, button, shift, x, y);
    if (button == MouseButton::Right && pc->OnContextPopup && Live()) pc->OnContextPopup(*pc, {x, y}, handled);
    return true;
  }
  return false;
}

bool Gestures::RightClick(const std::string& name, int x, int y) {
  if (!MouseDown(name, MouseButton::Right, {}, x, y)) return false;
  MouseUp(name, MouseButton::Right, {}, x, y);
  return true;
}

bool Gestures::ContextKey(const std::string& name) {
  HeadlessNode& node = form_.Node(name);
  form_.CloseMenu();
  // The widget must already have the focus; this gesture does not move it there.
  if (!Live() || !node.IsUsable() || form_.FocusedNode() != &node) return false;
  bool handled = false;
  if (auto* list = dynamic_cast<HeadlessListView*>(&node)) {
    // The point (-1, -1) stands for a request from the keyboard, and the pointer is not moved.
    if (list->OnContextPopup) list->OnContextPopup(*list, {-1, -1}, handled);
    return true;
  }
  if (auto* pc = dynamic_cast<HeadlessPageControl*>(&node)) {
    if (pc->OnContextPopup) pc->OnContextPopup(*pc, {-1, -1}, handled);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- pages

Point Gestures::TabPoint(const std::string& name, int index) {
  dialog::Rect r = form_.Get<HeadlessPageControl>(name).TabRect(index);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool Gestures::PickTab(const std::string& name, int index) {
  auto& pc = form_.Get<HeadlessPageControl>(name);
  form_.CloseMenu();
  if (!Live() || !pc.IsUsable() || index < 0 || index >= pc.PageCount()) return false;
  // The person presses the strip's arrows until the tab shows.
  for (int guard = 0; guard < pc.PageCount(); ++guard) {
    // Computed anew in each round, because scrolling moves the tabs.
    Point p = TabPoint(name, index);
    if (pc.IndexOfTabAt(p.x, p.y) == index) break;
    // With tab 3 first in view, index 1 scrolls by -1 and index 6 by 1. The PageCount bound ends
    // the loop if the tab never shows.
    pc.ScrollTabs(index < pc.FirstVisibleTab() ? -1 : 1);
  }
  Point p = TabPoint(name, index);
  // The loop can end without success, so the hit is tested once more before the click.
  if (pc.IndexOfTabAt(p.x, p.y) != index) return false;
  MouseDown(name, MouseButton::Left, {}, p.x, p.y);
  MouseUp(name, MouseButton::Left, {}, p.x, p.y);
  return true;
}

// ---------------------------------------------------------------- keyboard

bool Gestures::Focus(const std::string& name) {
  HeadlessNode& node = form_.Node(name);
  form_.CloseMenu();
  if (!Live() || !node.IsUsable() || !TakesFocus(node.desc().kind)) return false;
  form_.MoveFocus(&node, false);
  return true;
}

bool Gestures::PressKeyOn(const std::string& name, int k, ShiftState shift) {
  // The key is not sent when the focus could not be moved.
  return Focus(name) && PressKey(k, shift);
}

bool Gestures::PressKey(int k, ShiftState shift) {
  if (!Live()) return false;
  // An open menu takes every key, even one it ignores, so nothing reaches the controls behind it.
  if (form_.OpenMenu()) {
    if (k == key::Escape)
      form_.CloseMenu();
    else if (std::isalnum(k))
      PressMenuAccessKey(static_cast<char>(k));
    return true;
  }
  bool noModifier = !shift.shift && !shift.ctrl && !shift.alt;
  // The form's own keys come before the focused control's.
  if (k == key::Tab && !shift.ctrl && !shift.alt) {
    form_.MoveFocusByTab(shift.shift);
    return true;
  }
  // Ctrl+Tab fails the test above and is offered here.
  if (form_.SwitchPageByKey(k, shift)) return true;
  // May be null; dynamic_cast then gives null too, so the branches below need no test of their
  // own.
  HeadlessNode* focused = form_.FocusedNode();
  if (focused && ((k == key::F10 && shift.shift && !shift.ctrl && !shift.alt) || (k == key::Apps && noModifier)))
    return ContextKey(focused->desc().name);
  // A focused list hears the key before Cancel takes Esc.
  if (auto* list = dynamic_cast<HeadlessListView*>(focused)) {
    // A letter or digit types itself, which searches the captions.
    const bool typed = (k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9');
    // Type runs only when Key had no use for the key, so one press is not handled twice.
    if (!list->input().Key(k, shift) && typed) list->input().Type(std::string(1, static_cast<char>(k)), shift);
    return true;
  }
  // The form's cancel button takes Esc before any other control sees it.
  if (k == key::Escape && noModifier && form_.PressCancel()) return true;
  // A focused tab strip hears the key; its arrows pick the tab beside.
  if (auto* pc = dynamic_cast<HeadlessPageControl*>(focused)) {
    if (pc->OnKeyDown) pc->OnKeyDown(*pc, k, shift);
    // OnKeyDown may have closed the window or moved the focus, and then the arrow must not pick a
    // tab. From page 2, Left picks page 1.
    if ((k == key::Left || k == key::Right) && noModifier && Live() && form_.FocusedNode() == pc)
      pc->Picked(pc->ActivePageIndex() + (k == key::Left ? -1 : 1));
    return true;
  }
  // Enter and Space click the focused push or bitmap button.
  if (auto* button = dynamic_cast<HeadlessButton*>(focused); button && noModifier &&
      (k == key::Enter || k == key::Space)) {
    button->Press();
    return true;
  }
  if (auto* edit = dynamic_cast<HeadlessEdit*>(focused)) {
    // Other keys count as heard but do nothing here; ordinary characters reach an edit through
    // TypeText.
    char c = k == key::Enter ? '\r' : k == key::Back ? '\b' : k == key::Escape ? '\x1b' : 0;
    if (!c) return true;
    edit->KeyPressed(c);
    // If the handler moved the focus away, the text keeps its last character.
    if (c == '\b' && form_.FocusedNode() == edit) {
      std::string t = edit->Text();
      EraseLastChar(t);
      edit->Edited(t);
    }
    return true;
  }
  // A focused control swallows a key it has no use for; false means that nothing had the focus.
  return focused != nullptr;
}

bool Gestures::TypeText(const std::string& name, const std::string& text) {
  auto& edit = form_.Get<HeadlessEdit>(name);
  if (!Focus(name)) return false;
  for (char c : text) {
    // Tested before each byte, so losing the focus midway returns false with the rest untyped,
    // while losing it on the last byte still returns true.
    if (form_.FocusedNode() != &edit) return false;
    if (c == '\r') {
      PressKey(key::Enter);
      continue;
    }
    if (c == '\b') {
      PressKey(key::Back);
      continue;
    }
    edit.KeyPressed(c);
    // Bytes are appended singly, so a two-byte character raises Edited twice, first with only its
    // lead byte in the text.
    if (form_.FocusedNode() == &edit) edit.Edited(edit.Text() + c);
  }
  return true;
}

// ---------------------------------------------------------------- menus

bool Gestures::ChooseMenuItem(const std::string& item) {
  HeadlessPopupMenu* menu = form_.OpenMenu();
  if (!Live() || !menu) return false;
  HeadlessMenuItem* it = menu->FindItem(item);
  if (!it) throw std::logic_error("menu " + menu->Name() + " has no item " + item);
  if (!it->Visible() || !it->Enabled() || it->IsSeparator()) return false;
  // Closed before Choose, so a menu that the item's handler opens stays open. The local pointer
  // still serves, as closing only clears the form's own.
  form_.CloseMenu();
  return menu->Choose(*it);
}

bool Gestures::PressMenuAccessKey(char letter) {
  HeadlessPopupMenu* menu = form_.OpenMenu();
  if (!Live() || !menu) return false;
  // The cast keeps bytes above 0x7F from reaching toupper as negative values. Upper case lets 'o'
  // match the access key 'O'.
  char want = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (int i = 0; i < menu->ItemCount(); ++i) {
    auto& it = static_cast<HeadlessMenuItem&>(menu->Item(i));
    // The first visible match decides: if it is disabled the result is false, and later items are
    // not tried.
    if (it.Visible() && it.AccessKey() == want) return ChooseMenuItem(it.Name());
  }
  return false;
}

// ---------------------------------------------------------------- window

void Gestures::ResizeWindow(int outerWidth, int outerHeight) {
  const dialog::FormTree& t = form_.tree();
  // The tree's own sizes give the frame: outer 616 and client 600 make 16, so an outer width of
  // 800 asks for a client width of 784.
  form_.ResizeClient(outerWidth - (t.outerWidth - t.clientWidth), outerHeight - (t.outerHeight - t.clientHeight));
}

bool Gestures::DragSplitter(const std::string& name, int dx) {
  HeadlessNode& splitter = form_.Node(name);
  form_.CloseMenu();
  if (!Live() || !splitter.IsUsable() || splitter.desc().kind != WidgetKind::Splitter) return false;
  // The target is an absolute width: 200 docked on the left and a dx of -30 ask for 170.
  form_.DragSplitterTo(name, form_.DockedWidthLeftOf(name) + dx);
  return true;
}

}  // namespace velko::headless
