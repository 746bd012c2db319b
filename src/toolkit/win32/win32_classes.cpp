#include "toolkit/win32/win32_classes.h"

#include <commctrl.h>
#include <windowsx.h>

#include "toolkit/win32/win32_toolkit.h"

namespace velko::win32 {

namespace {

Win32Form* FormOf(HWND hwnd, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Win32Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Form* form = FormOf(hwnd, message, lParam);
  LRESULT result = 0;
  if (form && form->Dispatch(message, wParam, lParam, result)) return result;
  if (form && !form->Dying() && form->windowHwnd() == hwnd) return form->win32Window().Handle(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// A group box draws its frame and caption; a panel and a sheet only their face.
void PaintGroupBox(HWND hwnd, Win32Node& node) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r{};
  GetClientRect(hwnd, &r);
  HFONT old = static_cast<HFONT>(SelectObject(dc, node.form().FontFor(node.EffectiveFont())));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  RECT frame = r;
  frame.top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::wstring caption = ToWide(node.AsWidget().Caption());
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(node.AsWidget().Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  if (!caption.empty()) {
    const int indent = node.form().scale().ToDevice(8);
    RECT text{indent, 0, r.right - indent, tm.tmHeight};
    DrawTextW(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_CALCRECT);
    ExtTextOutW(dc, indent, 0, ETO_OPAQUE, &text, caption.c_str(), static_cast<UINT>(caption.size()), nullptr);
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Form* form = FormOf(hwnd, message, lParam);
  LRESULT result = 0;
  if (form && form->Dispatch(message, wParam, lParam, result)) return result;
  if ((message == WM_PAINT || message == WM_SIZE) && form && !form->Dying()) {
    auto it = form->NodeOf(hwnd);
    if (it && it->hwnd() == hwnd && it->desc().kind == dialog::WidgetKind::GroupBox) {
      // A resize moves the frame: the old one, where the new size no longer
      // reaches it, is painted over too, not only the part newly shown.
      if (message == WM_SIZE) {
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      }
      PaintGroupBox(hwnd, *it);
      return 0;
    }
  }
  if (message == WM_SETTEXT) InvalidateRect(hwnd, nullptr, TRUE);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK SplitterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Win32Form* form = FormOf(hwnd, message, lParam);
  auto* splitter = form && !form->Dying() ? dynamic_cast<Win32Splitter*>(form->NodeOf(hwnd)) : nullptr;
  if (splitter) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &p);
    switch (message) {
      case WM_LBUTTONDOWN: splitter->Pressed(p.x); return 0;
      case WM_MOUSEMOVE: splitter->Dragged(p.x); return 0;
      case WM_LBUTTONUP:
      case WM_CAPTURECHANGED: splitter->Released(); return 0;
      default: break;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Register(const wchar_t* name, WNDPROC proc, HCURSOR cursor) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(ModuleHandle(), name, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = ModuleHandle();
  wc.hCursor = cursor;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

template <class N>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data);

template <>
LRESULT CALLBACK ControlProc<Win32ListView>(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                            DWORD_PTR data) {
  auto* list = reinterpret_cast<Win32ListView*>(data);
  if (!list->form().Dying()) {
    bool taken = false;
    Safely(list->Name().c_str(), [&] { taken = list->Intercept(message, wParam, lParam); });
    if (taken) return message == WM_GETDLGCODE ? DLGC_WANTARROWS | DLGC_WANTCHARS : 0;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

template <>
LRESULT CALLBACK ControlProc<Win32PageControl>(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR data) {
  auto* pages = reinterpret_cast<Win32PageControl*>(data);
  if (!pages->form().Dying()) {
    LRESULT result = 0;
    // The sheets are children of the tab control: their controls' messages arrive here.
    if (pages->form().Dispatch(message, wParam, lParam, result)) return result;
    bool taken = false;
    Safely(pages->Name().c_str(), [&] { taken = pages->Intercept(message, wParam, lParam); });
    if (taken) return 0;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

template <>
LRESULT CALLBACK ControlProc<Win32Edit>(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data) {
  auto* edit = reinterpret_cast<Win32Edit*>(data);
  if (!edit->form().Dying()) {
    switch (message) {
      case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
      case WM_CHAR:
        if (wParam < 0x20) edit->Typed(static_cast<wchar_t>(wParam));  // the key handler sees every character
        // Enter and Esc are the dialog's; the others edit (BackSpace, Ctrl+C,
        // Ctrl+V, Ctrl+X, Ctrl+Z), as in any edit box.
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
        if (wParam == 0x01) {  // Ctrl+A, which the classic edit control leaves out: the whole text
          SendMessageW(hwnd, EM_SETSEL, 0, -1);
          return 0;
        }
        break;
      case WM_KILLFOCUS: {
        const LRESULT r = DefSubclassProc(hwnd, message, wParam, lParam);
        edit->FocusLost();
        return r;
      }
      default: break;
    }
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

template <>
LRESULT CALLBACK ControlProc<Win32SpeedButton>(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR) {
  // The button's own tracking, less its SetFocus: pushed while the pointer
  // is held on it, clicked when released there.
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetCapture(hwnd);
      SendMessageW(hwnd, BM_SETSTATE, TRUE, 0);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const BOOL inside = PtInRect(&r, at);
        if (inside != ((SendMessageW(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0))
          SendMessageW(hwnd, BM_SETSTATE, inside, 0);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      const bool pushed = SendMessageW(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED;
      ReleaseCapture();  // WM_CAPTURECHANGED lets the button up
      if (pushed)
        SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    case WM_CAPTURECHANGED: SendMessageW(hwnd, BM_SETSTATE, FALSE, 0); return 0;
    default: return DefSubclassProc(hwnd, message, wParam, lParam);
  }
}

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR height) {
  if (message != HDM_LAYOUT) return DefSubclassProc(hwnd, message, wParam, lParam);
  auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
  const LONG top = layout && layout->prc ? layout->prc->top : 0;
  const LRESULT laid = DefSubclassProc(hwnd, message, wParam, lParam);
  if (laid && layout->pwpos->cy > 0) {
    layout->pwpos->cy = static_cast<int>(height);
    layout->prc->top = top + static_cast<LONG>(height);
  }
  return laid;
}

}  // namespace

HINSTANCE ModuleHandle() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModuleHandle), &module);
  return module;
}

void RegisterClasses() {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&icc);
  Register(kFormClass, FormProc, LoadCursorW(nullptr, IDC_ARROW));
  Register(kPanelClass, PanelProc, LoadCursorW(nullptr, IDC_ARROW));
  Register(kSplitterClass, SplitterProc, LoadCursorW(nullptr, IDC_SIZEWE));
}

void Subclass(HWND hwnd, Win32ListView& list) {
  SetWindowSubclass(hwnd, ControlProc<Win32ListView>, 1, reinterpret_cast<DWORD_PTR>(&list));
}
void Subclass(HWND hwnd, Win32PageControl& pages) {
  SetWindowSubclass(hwnd, ControlProc<Win32PageControl>, 1, reinterpret_cast<DWORD_PTR>(&pages));
}
void Subclass(HWND hwnd, Win32Edit& edit) {
  SetWindowSubclass(hwnd, ControlProc<Win32Edit>, 1, reinterpret_cast<DWORD_PTR>(&edit));
}
void Subclass(HWND hwnd, Win32SpeedButton& button) {
  SetWindowSubclass(hwnd, ControlProc<Win32SpeedButton>, 1, reinterpret_cast<DWORD_PTR>(&button));
}
void FixHeaderHeight(HWND header, int height) {
  SetWindowSubclass(header, HeaderProc, 1, static_cast<DWORD_PTR>(height));
}

}  // namespace velko::win32
