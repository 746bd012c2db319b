// The platform's side of the Windows window benchmark: a bare Win32 program
// with a modal window of the dialog's size holding the same common controls
// (twelve report list views with check boxes, as many rows as the dialog
// shows, two tab controls, the buttons), shown and closed with Esc once
// painted (phase_clock.h), through the same kind of loop.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "phase_clock.h"

namespace {

// Cleared by WindowProc on WM_CLOSE and by the Esc test in main's loop; that loop checks it before
// each GetMessageW, so a close handled during dispatch ends the program without waiting for
// another message.
bool running = true;

// WM_CLOSE is not passed on, because DefWindowProcW would destroy the window at once. The handler
// only clears the flag, and main hides and destroys the window after its loop, so closing takes
// one path however it was asked for.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    running = false;
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h) {
  return CreateWindowExW(lstrcmpW(cls, WC_LISTVIEWW) == 0 ? WS_EX_CLIENTEDGE : 0, cls, text, style | WS_CHILD | WS_VISIBLE, x, y,
                         w, h, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void FillList(HWND list, int rows) {
  // The check-box style has to come before the rows: it gives the list the state images that
  // ListView_SetCheckState picks from.
  ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = 150;
  column.pszText = const_cast<wchar_t*>(L"項目名");
  ListView_InsertColumn(list, 0, &column);
  for (int i = 0; i < rows; ++i) {
    std::wstring text = L"項目 " + std::to_wstring(i);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    // The list view copies the text on insertion, so the string may end with this iteration.
    item.pszText = text.data();
    ListView_InsertItem(list, &item);
    ListView_SetCheckState(list, i, TRUE);
  }
}

}  // namespace

int main() {
  phase_clock::Mark("main");
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  phase_clock::Mark("loaded");
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"BareWindow";
  RegisterClassExW(&wc);
  // The watching thread starts before the window exists and polls for it by class name, so this
  // string must equal lpszClassName above.
  phase_clock::Watch(L"BareWindow");
  // Created without WS_VISIBLE, so the watcher cannot report "shown" before ShowWindow, after
  // "built" has been printed.
  HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, L"BareWindow", L"bare",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                CW_USEDEFAULT, 448, 592, nullptr, nullptr, wc.hInstance, nullptr);
  // The negative height asks for a character height of 12 units, not a cell height. WM_SETFONT
  // does not hand over ownership, so main keeps the one font shared by the controls until they are
  // gone.
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
  HWND pages = Child(window, WC_TABCONTROLW, L"", WS_CLIPCHILDREN, 8, 8, 425, 497);
  HWND inner = Child(pages, WC_TABCONTROLW, L"", WS_CLIPCHILDREN, 130, 60, 280, 400);
  for (HWND tabs : {pages, inner})
    for (int i = 0; i < 4; ++i) {
      std::wstring text = L"ページ " + std::to_wstring(i);
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = text.data();
      TabCtrl_InsertItem(tabs, i, &item);
    }
  // One list shown on each page; the others hidden, as on the dialog's sheets.
  for (int i = 0; i < 12; ++i) {
    HWND list = Child(i < 2 ? pages : inner, WC_LISTVIEWW, L"", LVS_REPORT, i < 2 ? 8 : 8, i < 2 ? 60 : 30, 113, 360);
    FillList(list, i == 0 ? 40 : 20);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Lists 0 and 2 stay visible, the first created on each tab control.
    if (i != 0 && i != 2) ShowWindow(list, SW_HIDE);
  }
  for (int i = 0; i < 6; ++i) {
    HWND button = Child(window, WC_BUTTONW, i < 2 ? L"OK" : L">>", BS_PUSHBUTTON, 20 + 60 * i, 520, 56, 25);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  SendMessageW(pages, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(inner, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  phase_clock::Mark("built");
  ShowWindow(window, SW_SHOW);
  // Paints the window directly instead of waiting for the loop to fetch WM_PAINT.
  UpdateWindow(window);
  MSG msg{};
  // GetMessageW gives 0 for WM_QUIT and -1 on failure; comparing with > 0 ends the loop on both.
  while (running && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Esc must be caught before IsDialogMessageW, which would turn it into an IDCANCEL command
    // that WindowProc does nothing with.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      running = false;
      break;
    }
    if (IsDialogMessageW(window, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  ShowWindow(window, SW_HIDE);
  // Destroys the child controls too, so the font is no longer in use when it is deleted next.
  DestroyWindow(window);
  DeleteObject(font);
  phase_clock::Mark("closed");
  return 0;
}
