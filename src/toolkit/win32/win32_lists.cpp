// The report-style list: the common controls' list view showing the shared
// rows. The control never changes a row itself: its own item changes are
// refused (LVN_ITEMCHANGING) unless the rows are being shown, and presses
// and keys are taken before it sees them and replayed through the rows.
// Its header and rows have the shared heights (toolkit/common/list_geometry.h),
// so a pixel names the same row here as on the other toolkits.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "text/wide_win32.h"
#include "toolkit/common/list_geometry.h"
#include "toolkit/win32/win32_classes.h"
#include "toolkit/win32/win32_toolkit.h"

namespace velko::win32 {

namespace {

// The control's own state of a row: selection, focus mark and tick.
UINT StateOf(const toolkit::ListRow& row, bool checkBoxes) {
  UINT state = (row.Selected() ? LVIS_SELECTED : 0) | (row.HasFocusMark() ? LVIS_FOCUSED : 0);
  if (checkBoxes) state |= INDEXTOSTATEIMAGEMASK(row.Checked() ? 2 : 1);
  return state;
}

// The check boxes as state images (1 unticked, 2 ticked) of the given
// height: the control's own are as tall as a small icon.
HIMAGELIST CheckBoxImages(int height, const DpiScale& scale) {
  const int kWidth = scale.ToDevice(16), kBox = scale.ToDevice(13), kInset = scale.ToDevice(2);
  const COLORREF key = RGB(255, 0, 255);
  HIMAGELIST images = ImageList_Create(kWidth, height, ILC_COLOR32 | ILC_MASK, 2, 0);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP strip = CreateCompatibleBitmap(screen, kWidth * 2, height);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, strip);
  HBRUSH background = CreateSolidBrush(key);
  const RECT all{0, 0, kWidth * 2, height};
  FillRect(dc, &all, background);
  DeleteObject(background);
  for (int ticked = 0; ticked < 2; ++ticked) {
    const int top = (height - kBox) / 2;
    RECT box{ticked * kWidth + kInset, top, ticked * kWidth + kInset + kBox, top + kBox};
    DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (ticked ? DFCS_CHECKED : 0));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  ImageList_AddMasked(images, strip, key);
  DeleteObject(strip);
  return images;
}

// Images as wide as a pixel: they give the rows of a list without check
// boxes their height and take no room.
HIMAGELIST SpacerImages(int height) { return ImageList_Create(1, height, ILC_COLOR32, 0, 1); }

void Replace(HWND list, int which, HIMAGELIST images) {
  HIMAGELIST old = ListView_SetImageList(list, images, which);
  if (old && old != images) ImageList_Destroy(old);
}

}  // namespace

Win32ListView::Win32ListView(Win32Form& form, const dialog::WidgetSpec& desc)
    : Win32WidgetImpl(form, desc), input_(*this, *this, form) {
  Create(WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER * !desc.columnClick | WS_TABSTOP |
                           WS_VISIBLE,
         WS_EX_CLIENTEDGE);
  // The grid lines are drawn by the list (DrawGridLines): the control's own
  // would move the rows 2 px down from the header. A cut-off name unfolds
  // in a tip over the row.
  DWORD ex = LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_INFOTIP;
  if (desc.checkBoxes) ex |= LVS_EX_CHECKBOXES;
  ListView_SetExtendedListViewStyle(hwnd_, ex);
  Setup(desc);
  for (std::size_t c = 0; c < desc.columns.size(); ++c) {
    std::wstring text = ToWide(desc.columns[c].caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = form.scale().ToDevice(desc.columns[c].width > 0 ? desc.columns[c].width : 100);
    column.pszText = text.data();
    ListView_InsertColumn(hwnd_, static_cast<int>(c), &column);
  }
  rows_.onChanged = [this](const toolkit::RowsChange& change) { Show(change); };
  rows_.muted = [this] { return form_->Dying(); };
  Subclass(hwnd_, *this);
  FixHeaderHeight(ListView_GetHeader(hwnd_), form.scale().ToDevice(toolkit::kHeaderHeight));
}

void Win32ListView::DpiChanged() {
  FixHeaderHeight(ListView_GetHeader(hwnd_), form_->scale().ToDevice(toolkit::kHeaderHeight));
  ShowColumnWidths();
  Win32Node::DpiChanged();  // the font, and the rows' height with it
}

void Win32ListView::ShowColumnWidths() {
  for (int c = 1; c < ColumnCount() && c < static_cast<int>(desc_.columns.size()); ++c)
    ListView_SetColumnWidth(hwnd_, c, form_->scale().ToDevice(desc_.columns[c].width > 0 ? desc_.columns[c].width : 100));
  FitColumns();
}

void Win32ListView::ShowColumnCaption(int column, const std::string& caption) {
  std::wstring text = ToWide(caption);
  LVCOLUMNW c{};
  c.mask = LVCF_TEXT;
  c.pszText = text.data();
  ListView_SetColumn(hwnd_, column, &c);
}

void Win32ListView::Place(const dialog::Rect& bounds) {
  Win32Node::Place(bounds);
  FitColumns();
}

void Win32ListView::ShowFont(const dialog::Font& font) {
  Win32Node::ShowFont(font);
  FitRowHeight();
}

void Win32ListView::ShowImages(int height) {
  if (rows_.CheckBoxes())
    Replace(hwnd_, LVSIL_STATE, CheckBoxImages(height, form_->scale()));
  else
    Replace(hwnd_, LVSIL_SMALL, SpacerImages(height));
}

int Win32ListView::MeasuredRowHeight() {
  // A row to measure when the list has none yet.
  const bool probe = ListView_GetItemCount(hwnd_) == 0;
  mirroring_ = true;
  if (probe) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"");
    ListView_InsertItem(hwnd_, &item);
  }
  RECT r{};
  const int height = ListView_GetItemRect(hwnd_, 0, &r, LVIR_BOUNDS) ? r.bottom - r.top : 0;
  if (probe) ListView_DeleteItem(hwnd_, 0);
  mirroring_ = false;
  return height;
}

void Win32ListView::FitRowHeight() {
  // A row is as tall as the font or the images, whichever is taller, and
  // the control's own padding: images of the row height less that padding
  // make the rows the shared height (a font taller than that cannot).
  // Lists of the same font and kind of images need the same: measured once.
  const auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0));
  if (const int known = form_->RowImagesFor(font, rows_.CheckBoxes()); known > 0) {
    ShowImages(known);
    return;
  }
  const int target = form_->scale().ToDevice(toolkit::kRowHeight);
  int images = target - 1, shown = images;
  for (int attempt = 0; attempt < 2; ++attempt) {
    ShowImages(images);
    shown = images;
    const int measured = MeasuredRowHeight();
    if (measured <= 0) return;  // nothing learnt
    if (measured == target || images + target - measured <= 0) break;
    images += target - measured;
  }
  form_->RememberRowImages(font, rows_.CheckBoxes(), shown);
}

void Win32ListView::FitColumns() {
  // The first column takes what the others leave, but never less than its minimum.
  RECT client{};
  GetClientRect(hwnd_, &client);
  int others = 0;
  for (int c = 1; c < ColumnCount(); ++c) others += ListView_GetColumnWidth(hwnd_, c);
  const int minimum = desc_.columns.empty() ? 0 : form_->scale().ToDevice(desc_.columns[0].minWidth);
  const int width = std::max(minimum, static_cast<int>(client.right) - others);
  if (ListView_GetColumnWidth(hwnd_, 0) != width) ListView_SetColumnWidth(hwnd_, 0, width);
}

// ---- Showing the rows

namespace {
// Posted to the list when rows come or go: the list is drawn again once the
// message loop runs, after the whole fill.
constexpr UINT kRowsShown = WM_APP + 0x56;
}  // namespace

void Win32ListView::HoldRedraw() {
  if (redrawHeld_ || form_->Dying()) return;
  redrawHeld_ = true;
  SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  PostMessageW(hwnd_, kRowsShown, 0, 0);
}

void Win32ListView::ResumeRedraw() {
  if (!redrawHeld_) return;
  redrawHeld_ = false;
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  FitColumns();  // the vertical scroll bar may have come or gone
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32ListView::Show(const toolkit::RowsChange& change) {
  using Kind = toolkit::RowsChange::Kind;
  // Rows added one by one are not drawn one by one.
  if (change.kind == Kind::Inserted || change.kind == Kind::Removing) HoldRedraw();
  mirroring_ = true;
  switch (change.kind) {
    case Kind::Inserted: {
      // Its caption and state come with it: one message to the control, and
      // one more for each sub-item that has text.
      const toolkit::ListRow& row = rows_.Row(change.index);
      LVITEMW item{};
      item.mask = LVIF_TEXT | LVIF_STATE;
      item.iItem = change.index;
      std::wstring text = ToWide(row.Caption());
      item.pszText = text.data();
      item.state = StateOf(row, rows_.CheckBoxes());
      item.stateMask = LVIS_SELECTED | LVIS_FOCUSED | (rows_.CheckBoxes() ? LVIS_STATEIMAGEMASK : 0);
      ListView_InsertItem(hwnd_, &item);
      for (int c = 1; c < ColumnCount() && c - 1 < row.SubItemCount(); ++c) {
        std::wstring sub = ToWide(row.SubItem(c - 1));
        if (!sub.empty()) ListView_SetItemText(hwnd_, change.index, c, sub.data());
      }
      break;
    }
    case Kind::Removing: ListView_DeleteItem(hwnd_, change.index); break;
    case Kind::Removed: break;
    case Kind::Caption:
    case Kind::SubItems:
      if (change.row->Index() >= 0) ShowRow(change.row->Index());
      break;
    case Kind::State:  // the texts stay: only the state goes to the control
      if (change.row->Index() >= 0) ShowState(change.row->Index());
      break;
    case Kind::Sorted: ShowAllRows(); break;
    case Kind::Inserting:
    case Kind::Sorting: break;
  }
  mirroring_ = false;
}

void Win32ListView::ShowRow(int index) {
  const toolkit::ListRow& row = rows_.Row(index);
  std::wstring caption = ToWide(row.Caption());
  ListView_SetItemText(hwnd_, index, 0, caption.data());
  for (int c = 1; c < std::max(1, ColumnCount()); ++c) {
    std::wstring text = c - 1 < row.SubItemCount() ? ToWide(row.SubItem(c - 1)) : std::wstring();
    ListView_SetItemText(hwnd_, index, c, text.data());
  }
  ShowState(index);
}

void Win32ListView::ShowState(int index) {
  const UINT mask = LVIS_SELECTED | LVIS_FOCUSED | (rows_.CheckBoxes() ? LVIS_STATEIMAGEMASK : 0);
  ListView_SetItemState(hwnd_, index, StateOf(rows_.Row(index), rows_.CheckBoxes()), mask);
}

void Win32ListView::ShowAllRows() {
  SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
  ListView_DeleteAllItems(hwnd_);
  for (int i = 0; i < rows_.Count(); ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<wchar_t*>(L"");
    ListView_InsertItem(hwnd_, &item);
    ShowRow(i);
  }
  SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT Win32ListView::Notify(NMHDR* header) {
  switch (header->code) {
    case LVN_ITEMCHANGING: return mirroring_ ? FALSE : TRUE;  // TRUE refuses the control's own change
    case NM_CUSTOMDRAW: return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    case LVN_COLUMNCLICK:
      if (desc_.columnClick && OnColumnClick) OnColumnClick(*this, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return 0;
    default: return 0;
  }
}

void Win32ListView::DrawGridLines(HDC dc) const {
  // Under each shown row and right of each of its cells, over what the row shows.
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
  HGDIOBJ old = SelectObject(dc, pen);
  const int first = ListView_GetTopIndex(hwnd_);
  const int last = std::min(rows_.Count(), first + ListView_GetCountPerPage(hwnd_) + 1);
  for (int i = first; i < last; ++i) {
    RECT r{};
    if (!ListView_GetItemRect(hwnd_, i, &r, LVIR_BOUNDS)) continue;
    MoveToEx(dc, r.left, r.bottom - 1, nullptr);
    LineTo(dc, r.right, r.bottom - 1);
    int x = r.left;
    for (int c = 0; c < std::max(1, ColumnCount()); ++c) {
      x += ListView_GetColumnWidth(hwnd_, c);
      MoveToEx(dc, x - 1, r.top, nullptr);
      LineTo(dc, x - 1, r.bottom);
    }
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// ---- Geometry

int Win32ListView::HeaderBottom() const {
  HWND header = ListView_GetHeader(hwnd_);
  RECT r{};
  if (!header || !IsWindowVisible(header) || !GetWindowRect(header, &r)) return 0;
  MapWindowPoints(HWND_DESKTOP, hwnd_, reinterpret_cast<POINT*>(&r), 2);
  return r.bottom;
}

dialog::ListItem* Win32ListView::ItemAt(int designX, int designY) const {
  const POINT at = form_->scale().ToDevice(dialog::Point{designX, designY});
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (at.x < 0 || at.x >= client.right || at.y < HeaderBottom() || at.y >= client.bottom) return nullptr;
  LVHITTESTINFO hit{};
  hit.pt = at;
  const int index = ListView_SubItemHitTest(hwnd_, &hit);
  return index >= 0 && index < rows_.Count() ? &rows_.Row(index) : nullptr;
}

bool Win32ListView::OnCheckBox(const toolkit::ListRow& row, dialog::Point at) const {
  LVHITTESTINFO hit{};
  hit.pt = form_->scale().ToDevice(at);
  return ListView_HitTest(hwnd_, &hit) == row.Index() && (hit.flags & LVHT_ONITEMSTATEICON);
}

toolkit::ListRow* Win32ListView::RowAt(dialog::Point at) const {
  return static_cast<toolkit::ListRow*>(ItemAt(at.x, at.y));
}

bool Win32ListView::InRows(dialog::Point designAt) const {
  // Below the rows, not on the header.
  const POINT at = form_->scale().ToDevice(designAt);
  RECT client{};
  GetClientRect(hwnd_, &client);
  return at.x >= 0 && at.x < client.right && at.y >= HeaderBottom() && at.y < client.bottom;
}

dialog::Rect Win32ListView::RowBounds(int index) const {
  RECT r{};
  if (!ListView_GetItemRect(hwnd_, index, &r, LVIR_BOUNDS)) return {};
  return form_->scale().ToDesign(r);
}

int Win32ListView::RowsPerPage() const { return ListView_GetCountPerPage(hwnd_); }

void Win32ListView::ScrollTo(const toolkit::ListRow& row) { ListView_EnsureVisible(hwnd_, row.Index(), FALSE); }

void Win32ListView::TakeFocus() {
  if (IsWindowEnabled(hwnd_)) ::SetFocus(hwnd_);
}

int Win32ListView::RowHeight() const {
  RECT r{};
  if (rows_.Count() > 0 && ListView_GetItemRect(hwnd_, 0, &r, LVIR_BOUNDS)) return r.bottom - r.top;
  return form_->scale().ToDevice(toolkit::kRowHeight);
}

void Win32ListView::ScrollBy(int dx, int dy) {
  ListView_Scroll(hwnd_, form_->scale().ToDevice(dx), toolkit::ScrollRows(dy) * RowHeight());
}

// ---- Gestures

dialog::Point Win32ListView::At(LPARAM l) const {
  return form_->scale().ToDesign(POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))});
}

bool Win32ListView::Intercept(UINT message, WPARAM wParam, LPARAM lParam) {
  // The Alt key's state is a question to the system: asked of mouse messages only.
  const bool mouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
  const dialog::ShiftState shift = mouse ? MouseShift(wParam) : dialog::ShiftState{};
  const dialog::Point at = At(lParam);
  if (message == kRowsShown) {
    ResumeRedraw();
    return true;
  }
  // Whatever the person does meets the list drawn.
  if (redrawHeld_ && message >= WM_KEYFIRST && message <= WM_MOUSELAST) ResumeRedraw();
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: UserPress(dialog::MouseButton::Left, shift, at); return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: UserPress(dialog::MouseButton::Right, shift, at); return true;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: UserPress(dialog::MouseButton::Middle, shift, at); return true;
    case WM_MOUSEMOVE:
      // The list keeps the pointer to itself while it draws the band.
      return input_.Move(shift, at);
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
      if (input_.Release(message == WM_LBUTTONUP ? dialog::MouseButton::Left : dialog::MouseButton::Middle, shift,
                         at))
        return true;
      ReleasePressCapture(wParam);
      return true;
    case WM_RBUTTONUP: {
      input_.Release(dialog::MouseButton::Right, shift, at);
      ReleasePressCapture(wParam);
      // The context request comes after the right button's release.
      bool handled = false;
      if (!form_->Dying() && OnContextPopup) OnContextPopup(*this, at, handled);
      return true;
    }
    case WM_CAPTURECHANGED:
      input_.EndBand();  // a box or menu took the pointer
      return false;
    case WM_CONTEXTMENU:
      if (lParam == -1) {  // the menu key
        bool handled = false;
        if (OnContextPopup) OnContextPopup(*this, {-1, -1}, handled);
      }
      return true;
    case WM_KEYDOWN:
      if (wParam == VK_TAB || wParam == VK_RETURN) return false;
      UserKey(static_cast<int>(wParam));
      return true;
    case WM_SYSKEYDOWN:
      // Alt with an arrow reorders; the other Alt keys are the window's.
      if (wParam != VK_UP && wParam != VK_DOWN) return false;
      UserKey(static_cast<int>(wParam));
      return true;
    case WM_SETFOCUS:
      // The control takes the focus first; then a row gets the mark if none has it.
      CallPrevious(hwnd_, message, wParam, lParam);
      if (!form_->Dying()) input_.FocusIn();
      return true;
    case WM_CHAR:
      UserChar(static_cast<wchar_t>(wParam));
      return true;
    default: return false;
  }
}

void Win32ListView::UserPress(dialog::MouseButton button, dialog::ShiftState shift, dialog::Point at) {
  input_.Press(button, shift, at);
  // The pressed list keeps the pointer until the last button is released, as
  // a pressed widget does on the other toolkits: the release reaches it
  // wherever it happens (and a rubber band follows it outside the list).
  if (!form_->Dying() && GetCapture() != hwnd_) ::SetCapture(hwnd_);
}

void Win32ListView::ReleasePressCapture(WPARAM buttonsStillDown) {
  if (buttonsStillDown & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) return;
  if (!form_->Dying() && GetCapture() == hwnd_) ::ReleaseCapture();
}

// ---- The rubber band

void Win32ListView::ShowBand(const dialog::Rect* band) {
  InvalidateRect(hwnd_, &bandShown_, TRUE);
  bandShown_ = band ? form_->scale().ToDevice(*band) : RECT{};
  if (band)
    InvalidateRect(hwnd_, &bandShown_, TRUE);  // drawn after the rows (CustomDraw)
  else if (GetCapture() == hwnd_)
    ::ReleaseCapture();
}

LRESULT Win32ListView::CustomDraw(NMLVCUSTOMDRAW* draw) const {
  // After the rows: the grid lines, then the rubber band over them.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYPOSTPAINT;
  if (draw->nmcd.dwDrawStage == CDDS_POSTPAINT) {
    DrawGridLines(draw->nmcd.hdc);
    if (input_.BandActive()) DrawFocusRect(draw->nmcd.hdc, &bandShown_);
  }
  return CDRF_DODEFAULT;
}

void Win32ListView::UserKey(int key) { input_.Key(key, CurrentShift()); }

// A typed character goes on with the search for a caption that starts with
// what was typed (type-ahead). Space ticks (WM_KEYDOWN).
void Win32ListView::UserChar(wchar_t typed) {
  const std::optional<std::string> character = text::WideToCp932(std::wstring_view(&typed, 1));
  if (character && !form_->Dying()) input_.Type(*character, CurrentShift());
}

}  // namespace velko::win32
