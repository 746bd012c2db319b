// Page controls: the common controls' tab control on one row (its tabs
// scroll with its arrows), the sheets as child windows of it, shown one at a
// time. Only a tab the person picked raises OnChange. Its tabs are as tall
// as the layout, which puts the sheets at dialog::TabSheetBounds, expects.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "dialog/layout.h"
#include "toolkit/win32/win32_classes.h"
#include "toolkit/win32/win32_toolkit.h"

namespace velko::win32 {

// ---- Sheets

Win32TabSheet::Win32TabSheet(Win32Form& form, const dialog::WidgetSpec& desc, Win32PageControl& pages)
    : Win32WidgetImpl(form, desc), pages_(&pages) {
  Create(kPanelClass, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

int Win32TabSheet::PageIndex() const { return pages_->IndexOf(*this); }

void Win32TabSheet::Attached() {
  Win32Node::Attached();
  pages_->AddSheet(*this);
}

void Win32TabSheet::ShowCaption(const std::string&) {
  pages_->SheetCaptionChanged(*this);
  form_->NameLists();
}

// ---- The page control

Win32PageControl::Win32PageControl(Win32Form& form, const dialog::WidgetSpec& desc) : PageControlCore(form, desc) {
  // The strip takes the focus, on a press as from the keyboard; its arrows pick the tab beside.
  Create(WC_TABCONTROLW, TCS_SINGLELINE | TCS_TABS | WS_TABSTOP | WS_CLIPCHILDREN | WS_VISIBLE);
  Subclass(hwnd_, *this);
}

void Win32PageControl::ShowFont(const dialog::Font& font) {
  Win32Node::ShowFont(font);
  // The width stays the text's (0); only the height is set.
  TabCtrl_SetItemSize(hwnd_, 0, form_->scale().ToDevice(dialog::TabHeight(font)));
}

void Win32PageControl::SheetCaptionChanged(const Win32TabSheet& sheet) {
  const int i = IndexOf(sheet);
  if (i < 0) return;
  std::wstring text = ToWide(sheet.Caption());
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  TabCtrl_SetItem(hwnd_, i, &item);
}

void Win32PageControl::ShowTabs() {
  TabCtrl_DeleteAllItems(hwnd_);
  for (std::size_t i = 0; i < Sheets().size(); ++i) {
    std::wstring text = ToWide(Sheets()[i]->Caption());
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    TabCtrl_InsertItem(hwnd_, static_cast<int>(i), &item);
  }
}

void Win32PageControl::ShowActive(Win32TabSheet*) {
  const int active = ActivePageIndex();
  if (TabCtrl_GetCurSel(hwnd_) != active) TabCtrl_SetCurSel(hwnd_, active);
  for (std::size_t i = 0; i < Sheets().size(); ++i)
    ShowWindow(Sheets()[i]->hwnd(), static_cast<int>(i) == active ? SW_SHOWNA : SW_HIDE);
}

// The arrows of a strip whose tabs do not all fit, null when all fit.
static HWND ScrollArrows(HWND tabs) {
  HWND arrows = FindWindowExW(tabs, nullptr, UPDOWN_CLASSW, nullptr);
  return arrows && IsWindowVisible(arrows) ? arrows : nullptr;
}

int Win32PageControl::NativeTabAt(int designX, int designY) const {
  const POINT at = form_->scale().ToDevice(dialog::Point{designX, designY});
  const int x = at.x, y = at.y;
  // The scroll arrows lie over the tabs they hide.
  if (HWND arrows = ScrollArrows(hwnd_)) {
    RECT r{};
    GetWindowRect(arrows, &r);
    MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&r), 2);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return -1;
  }
  TCHITTESTINFO hit{};
  hit.pt = at;
  return TabCtrl_HitTest(hwnd_, &hit);
}

dialog::Rect Win32PageControl::NativeTabRect(int index) const {
  RECT r{};
  TabCtrl_GetItemRect(hwnd_, index, &r);
  return form_->scale().ToDesign(r);
}

void Win32PageControl::NativeScroll(int n) {
  // By the strip's own arrows, one tab a press.
  HWND arrows = ScrollArrows(hwnd_);
  if (!arrows) return;
  int low = 0, high = 0;
  SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  const int now = static_cast<int>(SendMessageW(arrows, UDM_GETPOS32, 0, 0));
  const int to = std::clamp(now + n, low, high);
  SendMessageW(hwnd_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, to), reinterpret_cast<LPARAM>(arrows));
}

LRESULT Win32PageControl::Notify(NMHDR* header) {
  if (header->code != TCN_SELCHANGE) return 0;
  Picked(TabCtrl_GetCurSel(hwnd_));
  return 0;
}

bool Win32PageControl::Intercept(UINT message, WPARAM wParam, LPARAM lParam) {
  // The Alt key's state is a question to the system: asked of mouse messages only.
  const bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
  const dialog::ShiftState shift = mouse ? MouseShift(wParam) : dialog::ShiftState{};
  const dialog::Point at = form_->scale().ToDesign(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
  const int x = at.x, y = at.y;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // The control picks the tab first: a pressed tab is the active one when
      // the press handler runs, as on the other toolkits.
      CallPrevious(hwnd_, message, wParam, lParam);
      if (form_->Dying()) return true;
      if (OnMouseDown)
        OnMouseDown(*this, message == WM_LBUTTONDOWN ? dialog::MouseButton::Left : dialog::MouseButton::Right, shift,
                    x, y);
      // The pressed control keeps the pointer until the release, as a pressed
      // widget does on the other toolkits: a tab drag hears the moves beyond
      // the strip and over its arrows, and the release wherever it happens.
      if (message == WM_LBUTTONDOWN && !form_->Dying() && GetCapture() != hwnd_) ::SetCapture(hwnd_);
      return true;
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(*this, shift, x, y);
      return false;
    case WM_LBUTTONUP:
      if (OnMouseUp) OnMouseUp(*this, dialog::MouseButton::Left, shift, x, y);
      if (GetCapture() == hwnd_) ::ReleaseCapture();
      return false;
    case WM_RBUTTONUP: {
      if (OnMouseUp) OnMouseUp(*this, dialog::MouseButton::Right, shift, x, y);
      bool handled = false;
      if (!form_->Dying() && OnContextPopup) OnContextPopup(*this, {x, y}, handled);
      return true;
    }
    case WM_CONTEXTMENU: {
      if (lParam == -1) {
        bool handled = false;
        if (OnContextPopup) OnContextPopup(*this, {-1, -1}, handled);
      }
      return true;
    }
    case WM_KEYDOWN:
      // The dialog hears the key before the strip moves on it.
      if (OnKeyDown) OnKeyDown(*this, static_cast<int>(wParam), CurrentShift());
      return form_->Dying();
    default: return false;
  }
}

}  // namespace velko::win32
