#include "toolkit/win32/win32_classes.h"

#include <commctrl.h>
#include <windowsx.h>

#include <string>

#include "toolkit/win32/win32_accessible.h"
#include "toolkit/win32/win32_toolkit.h"

namespace velko::win32 {

namespace {

// The form's pointer travels as the creation parameter and is stored on WM_NCCREATE. A message
// that comes before that one yields null, so callers test the result.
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
  // window_ is set after the Win32Window constructor returns, so windowHwnd() does not match
  // during creation and those messages take the default path.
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
    // Screen coordinates keep their meaning if the splitter window itself moves under the pointer;
    // client coordinates would shift with it.
    ClientToScreen(hwnd, &p);
    switch (message) {
      case WM_LBUTTONDOWN: splitter->Pressed(p.x); return 0;
      case WM_MOUSEMOVE: splitter->Dragged(p.x); return 0;
      case WM_LBUTTONUP:
      // A drag ends on the button's release or on the loss of capture. Released can therefore come
      // twice for one drag, or without a press.
      case WM_CAPTURECHANGED: splitter->Released(); return 0;
      default: break;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Register(const wchar_t* name, WNDPROC proc, HCURSOR cursor) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A class already registered for this module is left as it is, which makes a repeated call
  // harmless.
  if (GetClassInfoExW(ModuleHandle(), name, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = ModuleHandle();
  wc.hCursor = cursor;
  // The class takes a system colour index plus one in place of a brush handle, so there is no
  // brush to free.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

// ---- Subclassing
//
// A control the form subclasses keeps what its window procedure was, its
// hook and its description in a record of its own, in its GWLP_USERDATA
// (the application's slot on the system's control classes). The common
// controls' SetWindowSubclass keeps its chain in a window property and
// looks it up on every message; under wine each look-up is a round trip
// to the server, some ten thousand on a first show.

using HookProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, void* data);

struct Hooked {
  WNDPROC previous = nullptr;
  HookProc proc = nullptr;
  void* data = nullptr;
  std::wstring description;  // for assistive tools, when not empty
};

Hooked* HookedOf(HWND hwnd) { return reinterpret_cast<Hooked*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

LRESULT CALLBACK HookedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Hooked* hooked = HookedOf(hwnd);
  if (!hooked) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The last message: the record goes, the control's own procedure ends it.
    const WNDPROC previous = hooked->previous;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    delete hooked;
    return CallWindowProcW(previous, hwnd, message, wParam, lParam);
  }
  if (message == WM_GETOBJECT && !hooked->description.empty()) {
    LRESULT result = 0;
    if (DescribedObject(hwnd, wParam, lParam, hooked->description, result)) return result;
  }
  if (hooked->proc) return hooked->proc(hwnd, message, wParam, lParam, hooked->data);
  return CallWindowProcW(hooked->previous, hwnd, message, wParam, lParam);
}

// The control's record, made and put in front of its procedure on first use.
Hooked& Hook(HWND hwnd) {
  if (Hooked* hooked = HookedOf(hwnd)) return *hooked;
  auto* hooked = new Hooked;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hooked));
  hooked->previous =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookedProc)));
  return *hooked;
}

void Hook(HWND hwnd, HookProc proc, void* data) {
  Hooked& hooked = Hook(hwnd);
  hooked.proc = proc;
  hooked.data = data;
}

template <class N>
LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, void* data);

template <>
LRESULT ControlProc<Win32ListView>(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, void* data) {
  auto* list = static_cast<Win32ListView*>(data);
  if (!list->form().Dying()) {
    bool taken = false;
    Safely(list->Name().c_str(), [&] { taken = list->Intercept(message, wParam, lParam); });
    if (taken) return message == WM_GETDLGCODE ? DLGC_WANTARROWS | DLGC_WANTCHARS : 0;
  }
  return CallPrevious(hwnd, message, wParam, lParam);
}

template <>
LRESULT ControlProc<Win32PageControl>(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, void* data) {
  auto* pages = static_cast<Win32PageControl*>(data);
  if (!pages->form().Dying()) {
    LRESULT result = 0;
    // The sheets are children of the tab control: their controls' messages arrive here.
    if (pages->form().Dispatch(message, wParam, lParam, result)) return result;
    bool taken = false;
    Safely(pages->Name().c_str(), [&] { taken = pages->Intercept(message, wParam, lParam); });
    if (taken) return 0;
  }
  return CallPrevious(hwnd, message, wParam, lParam);
}

template <>
LRESULT ControlProc<Win32Edit>(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, void* data) {
  auto* edit = static_cast<Win32Edit*>(data);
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
        const LRESULT r = CallPrevious(hwnd, message, wParam, lParam);
        edit->FocusLost();
        return r;
      }
      default: break;
    }
  }
  return CallPrevious(hwnd, message, wParam, lParam);
}

template <>
LRESULT ControlProc<Win32SpeedButton>(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, void*) {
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
    default: return CallPrevious(hwnd, message, wParam, lParam);
  }
}

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, void* height) {
  if (message != HDM_LAYOUT) return CallPrevious(hwnd, message, wParam, lParam);
  auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
  const LONG top = layout && layout->prc ? layout->prc->top : 0;
  const LRESULT laid = CallPrevious(hwnd, message, wParam, lParam);
  if (laid && layout->pwpos->cy > 0) {
    layout->pwpos->cy = static_cast<int>(reinterpret_cast<INT_PTR>(height));
    layout->prc->top = top + layout->pwpos->cy;
  }
  return laid;
}

}  // namespace

HINSTANCE ModuleHandle() {
  HMODULE module = nullptr;
  // The module is found from the address of a function inside it, since a null name would give the
  // host program. The reference count is left unchanged, so there is nothing to free.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ModuleHandle), &module);
  return module;
}

// Needed before the first window is created: the list and tab classes come from the common
// controls, the other three are registered here.
void RegisterClasses() {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&icc);
  Register(kFormClass, FormProc, LoadCursorW(nullptr, IDC_ARROW));
  Register(kPanelClass, PanelProc, LoadCursorW(nullptr, IDC_ARROW));
  Register(kSplitterClass, SplitterProc, LoadCursorW(nullptr, IDC_SIZEWE));
}

LRESULT CallPrevious(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const Hooked* hooked = HookedOf(hwnd);
  return hooked ? CallWindowProcW(hooked->previous, hwnd, message, wParam, lParam)
                : DefWindowProcW(hwnd, message, wParam, lParam);
}

void Subclass(HWND hwnd, Win32ListView& list) { Hook(hwnd, ControlProc<Win32ListView>, &list); }
void Subclass(HWND hwnd, Win32PageControl& pages) { Hook(hwnd, ControlProc<Win32PageControl>, &pages); }
void Subclass(HWND hwnd, Win32Edit& edit) { Hook(hwnd, ControlProc<Win32Edit>, &edit); }
void Subclass(HWND hwnd, Win32SpeedButton& button) { Hook(hwnd, ControlProc<Win32SpeedButton>, &button); }
void FixHeaderHeight(HWND header, int height) {
  Hook(header, HeaderProc, reinterpret_cast<void*>(static_cast<INT_PTR>(height)));
}
void Describe(HWND control, const std::wstring& description) { Hook(control).description = description; }

}  // namespace velko::win32
