// The form: the dialog window built from the widget tree, placed by the
// shared layout on every resize; its modal loop; the system services and
// the message boxes; what every control shares.
#include <windows.h>

#include <windowsx.h>

#include "text/wide_win32.h"
#include "toolkit/win32/win32_classes.h"
#include "toolkit/common/accessible_names.h"
#include "toolkit/win32/win32_toolkit.h"

namespace velko::win32 {

std::wstring ToWide(const std::string& cp932) {
  // Text that does not convert is still shown, one character per byte. The unsigned type matters:
  // byte 0x83 becomes U+0083, where a signed char would be extended to 0xFF83.
  if (std::optional<std::wstring> wide = text::Cp932ToWide(cp932)) return *wide;
  std::wstring shown;
  for (unsigned char c : cp932) shown += static_cast<wchar_t>(c);
  return shown;
}

dialog::ShiftState CurrentShift() {
  dialog::ShiftState s;
  // A negative value means that the high bit is set, which is the key being down. GetKeyState
  // answers for the input messages this thread has taken from its queue.
  s.shift = GetKeyState(VK_SHIFT) < 0;
  s.ctrl = GetKeyState(VK_CONTROL) < 0;
  s.alt = GetKeyState(VK_MENU) < 0;
  s.left = GetKeyState(VK_LBUTTON) < 0;
  s.right = GetKeyState(VK_RBUTTON) < 0;
  s.middle = GetKeyState(VK_MBUTTON) < 0;
  return s;
}

dialog::ShiftState MouseShift(WPARAM wParam) {
  dialog::ShiftState s;
  s.shift = (wParam & MK_SHIFT) != 0;
  s.ctrl = (wParam & MK_CONTROL) != 0;
  s.alt = GetKeyState(VK_MENU) < 0;  // not in the message
  s.left = (wParam & MK_LBUTTON) != 0;
  s.right = (wParam & MK_RBUTTON) != 0;
  s.middle = (wParam & MK_MBUTTON) != 0;
  return s;
}

// ---- Win32Node

Win32Node::Win32Node(Win32Form& form, const dialog::WidgetSpec& desc) : Node(form, desc), form_(&form) {}

Win32Node::~Win32Node() {
  if (hwnd_) {
    // The handle leaves the form's map first, so that messages sent during the destruction find no
    // node for it.
    form_->Unregister(hwnd_);
    // The window may already be gone, since Windows destroys children together with their parent.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }
}

void Win32Node::Create(const wchar_t* windowClass, DWORD style, DWORD exStyle) {
  Win32Node* parent = &form_->ParentOfNew();
  const RECT b = form_->scale().ToDeviceIn(form_->OriginOf(parent->ContainerHwnd()), desc_.bounds);
  hwnd_ = CreateWindowExW(exStyle, windowClass, L"", style | WS_CHILD | WS_CLIPSIBLINGS, b.left, b.top,
                          b.right - b.left, b.bottom - b.top, parent->ContainerHwnd(), nullptr, ModuleHandle(), form_);
  if (!hwnd_) throw std::runtime_error("cannot create the control " + desc_.name);
  form_->Register(hwnd_, *this);
}

void Win32Node::Place(const dialog::Rect& bounds) {
  if (!hwnd_) return;
  const RECT b = form_->scale().ToDeviceIn(form_->OriginOf(GetParent(hwnd_)), bounds);
  if (hwnd_) MoveWindow(hwnd_, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
}

void Win32Node::ShowCaption(const std::string& caption) {
  if (hwnd_) SetWindowTextW(hwnd_, ToWide(caption).c_str());
}

void Win32Node::ShowHint(const std::string& hint) {
  if (hwnd_) form_->SetToolTip(hwnd_, ToWide(hint));
}

void Win32Node::ShowEnabled(bool enabled) {
  if (hwnd_) EnableWindow(hwnd_, enabled);
}

void Win32Node::ShowVisible(bool visible) {
  // SW_SHOWNA shows the control without activating it.
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Node::ShowFont(const dialog::Font& font) {
  if (hwnd_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(form_->FontFor(font)), TRUE);
}

void Win32Node::Attached() {
  // A node without a font of its own takes the effective one; a node with font_ set is left as it
  // is.
  if (!font_) ShowFont(EffectiveFont());
}

void Win32Node::DpiChanged() {
  if (hwnd_) ShowFont(EffectiveFont());
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

// ---- The members every control shares

template <class I>
void Win32WidgetImpl<I>::SetParent(dialog::Widget& parent) {
  auto* node = dynamic_cast<Win32Node*>(&parent);
  if (!node) throw dialog::WidgetError("not a widget of this form");
  const dialog::Rect b = Bounds();
  this->setParentNode(node);
  ::SetParent(this->hwnd_, node->ContainerHwnd());
  this->setPlacedByDialog();
  this->Place(b);
}

template <class I>
void Win32WidgetImpl<I>::SetFocus() {
  // A hidden or disabled control is passed over silently, and the focus stays where it was.
  if (this->hwnd_ && IsWindowVisible(this->hwnd_) && IsWindowEnabled(this->hwnd_)) ::SetFocus(this->hwnd_);
}

template <class I>
bool Win32WidgetImpl<I>::Focused() const {
  return this->hwnd_ && GetFocus() == this->hwnd_;
}

template <class I>
dialog::Rect Win32WidgetImpl<I>::Bounds() const {
  RECT r{};
  GetWindowRect(this->hwnd_, &r);
  HWND parent = GetParent(this->hwnd_);
  if (parent) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return this->form_->scale().ToDesignIn(this->form_->OriginOf(parent), r);
}

template <class I>
int Win32WidgetImpl<I>::ClientWidth() const {
  RECT r{};
  GetClientRect(this->hwnd_, &r);
  return this->form_->scale().FitDesign(r.right);
}

template <class I>
int Win32WidgetImpl<I>::ClientHeight() const {
  RECT r{};
  GetClientRect(this->hwnd_, &r);
  return this->form_->scale().FitDesign(r.bottom);
}

template <class I>
dialog::Point Win32WidgetImpl<I>::ScreenToClient(dialog::Point screen) const {
  POINT p = this->form_->scale().ToDevice(screen);
  ::ScreenToClient(this->hwnd_, &p);
  return this->form_->scale().ToDesign(p);
}

template <class I>
dialog::Point Win32WidgetImpl<I>::ClientToScreen(dialog::Point client) const {
  POINT p = this->form_->scale().ToDevice(client);
  ::ClientToScreen(this->hwnd_, &p);
  return this->form_->scale().ToDesign(p);
}

// The member bodies live in this source file, so the template is instantiated here for each
// interface the controls implement. A new interface needs its own line or it will not link.
template class Win32WidgetImpl<dialog::Widget>;
template class Win32WidgetImpl<dialog::Button>;
template class Win32WidgetImpl<dialog::SpeedButton>;
template class Win32WidgetImpl<dialog::Edit>;
template class Win32WidgetImpl<toolkit::RowListView>;
template class Win32WidgetImpl<dialog::TabSheet>;
template class Win32WidgetImpl<dialog::PageControl>;
template class Win32WidgetImpl<dialog::Window>;

// ---- Message boxes

report::Answer Win32MessageBoxes::Show(const report::MessageBoxRequest& request) {
  UINT type = MB_OK;
  if (request.buttons == report::Buttons::YesNo) type = MB_YESNO;
  if (request.buttons == report::Buttons::RetryCancel) type = MB_RETRYCANCEL;
  type |= request.icon == report::Icon::Warning ? MB_ICONWARNING : MB_ICONINFORMATION;
  if (request.buttons != report::Buttons::Ok && request.defaultButton == 1) type |= MB_DEFBUTTON2;
  const int answer = MessageBoxW(form_->windowHwnd(), ToWide(request.text).c_str(), ToWide(request.caption).c_str(),
                                 type | MB_APPLMODAL);
  switch (request.buttons) {
    case report::Buttons::YesNo: return answer == IDYES ? report::Answer::Yes : report::Answer::No;
    case report::Buttons::RetryCancel: return answer == IDRETRY ? report::Answer::Retry : report::Answer::Cancel;
    case report::Buttons::Ok: break;
  }
  return report::Answer::Ok;
}

// ---- System

dialog::Point Win32System::CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  return form_->scale().ToDesign(p);
}

void Win32System::SetCapture(dialog::Widget& widget) {
  if (auto* node = dynamic_cast<Win32Node*>(&widget); node && node->hwnd()) ::SetCapture(node->hwnd());
}

void Win32System::ReleaseCapture() {
  // The capture is released if a window of this form holds it; the host's own capture is left
  // alone.
  if (GetCapture() && form_->NodeOf(GetCapture())) ::ReleaseCapture();
}

// ---- The window

Win32Window::Win32Window(Win32Form& form, const dialog::WidgetSpec& desc, HWND owner)
    : Win32WidgetImpl(form, desc), owner_(owner) {
  const dialog::FormTree& t = form.tree();
  hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kFormClass, L"",
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, CW_USEDEFAULT,
                          CW_USEDEFAULT, form.scale().ToDevice(t.outerWidth), form.scale().ToDevice(t.outerHeight),
                          owner, nullptr, ModuleHandle(), &form);
  if (!hwnd_) throw std::runtime_error("cannot create the dialog window");
  form.Register(hwnd_, *this);
  // The owner's DPI was a guess: the window's own is the one it is shown at.
  if (const int dpi = WindowDpi(hwnd_); dpi != form.scale().dpi()) {
    form.TakeDpi(dpi);
    SetWindowPos(hwnd_, nullptr, 0, 0, form.scale().ToDevice(t.outerWidth), form.scale().ToDevice(t.outerHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

Win32Window::~Win32Window() {
  // Icons loaded from a file without sharing belong to this object, which has to destroy them.
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
}

dialog::Rect Win32Window::Bounds() const {
  RECT r{};
  GetWindowRect(hwnd_, &r);
  return form_->scale().ToDesign(r);
}

void Win32Window::Place(const dialog::Rect& bounds) {
  const RECT b = form_->scale().ToDevice(bounds);
  MoveWindow(hwnd_, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
}

bool Win32Window::LoadIcon(const std::string& path) {
  const std::optional<std::wstring> named = text::PathToWide(path);
  if (!named) return false;
  const std::wstring& file = *named;
  auto load = [&](int size) {
    return static_cast<HICON>(LoadImageW(nullptr, file.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
  };
  HICON big = load(GetSystemMetrics(SM_CXICON));
  HICON small = load(GetSystemMetrics(SM_CXSMICON));
  if (!big && !small) return false;
  if (bigIcon_) DestroyIcon(bigIcon_);
  if (smallIcon_) DestroyIcon(smallIcon_);
  bigIcon_ = big;
  smallIcon_ = small;
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big ? big : small));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : big));
  return true;
}

dialog::Widget* Win32Window::FocusedControl() const {
  // The focus may be in an inner window of a control; NodeOf climbs to the control that holds it.
  // Focus outside the form, or on the window itself, gives null.
  Win32Node* node = form_->NodeOf(GetFocus());
  if (!node || node == this) return nullptr;
  return &node->AsWidget();
}

namespace {

// The top left corner of a w x h window centred in area, moved into it where
// it would stand out (a window larger than the area keeps its top left corner in).
POINT CentredWithin(const RECT& area, int w, int h) {
  auto place = [](long from, long to, int size) {
    return std::max(from, std::min(from + (to - from - size) / 2, to - size));
  };
  return {place(area.left, area.right, w), place(area.top, area.bottom, h)};
}

}  // namespace

dialog::ModalResult Win32Window::ShowModal() {
  requests_.NewShowing();
  // Centred on the work area of the screen (the one the owner is on), and
  // within it wherever the owner is; the owner is disabled while the dialog
  // is up, as a modal dialog of the platform does.
  RECT area{};
  MONITORINFO screen{};
  screen.cbSize = sizeof screen;
  if (GetMonitorInfoW(MonitorFromWindow(owner_ ? owner_ : hwnd_, MONITOR_DEFAULTTOPRIMARY), &screen)) {
    area = screen.rcWork;
  } else {
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT own{};
  GetWindowRect(hwnd_, &own);
  const POINT at = CentredWithin(area, own.right - own.left, own.bottom - own.top);
  SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const bool ownerWasEnabled = owner_ && IsWindowEnabled(owner_);
  if (ownerWasEnabled) EnableWindow(owner_, FALSE);
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  running_ = true;  // before OnShow, which may close the window already
  Safely("FormShow", [&] {
    if (OnShow) OnShow(*this);
  });
  MSG msg{};
  while (running_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // the host's loop ends too
      requests_.Force(dialog::ModalResult::Cancel);
      break;
    }
    if (got < 0) break;
    if (PreTranslate(msg)) continue;
    if (IsDialogMessageW(hwnd_, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  running_ = false;
  // The owner comes back before the dialog goes, so that it gets the activation.
  if (ownerWasEnabled) EnableWindow(owner_, TRUE);
  ShowWindow(hwnd_, SW_HIDE);
  if (owner_ && ownerWasEnabled) SetActiveWindow(owner_);
  requests_.ShowingEnded();
  return requests_.Result();
}

namespace {

// Shift+F10 (a system key) and the menu key, down or up.
bool IsMenuRequest(const MSG& msg, bool shift, bool ctrl, bool alt) {
  if (msg.wParam == VK_APPS) return !shift && !ctrl && !alt;
  return msg.wParam == VK_F10 && shift && !ctrl && !alt;
}

}  // namespace

bool Win32Window::PreTranslate(MSG& msg) {
  const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool keyUp = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  if ((!keyDown && !keyUp) || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  // A menu asked from the keyboard opens at the focus; the key's release,
  // which would ask the platform for it again, goes nowhere.
  if (IsMenuRequest(msg, shift, ctrl, alt)) {
    if (keyDown) SendMessageW(GetFocus() ? GetFocus() : hwnd_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetFocus()), -1);
    return true;
  }
  if (msg.message != WM_KEYDOWN) return false;
  const bool modified = shift || ctrl || alt;
  // The form's walk and page keys, ahead of the focused control. Once the
  // keyboard moved the focus, the focus rectangle shows.
  if (msg.wParam == VK_TAB && !ctrl && !alt) {
    bool walked = false;
    Safely("FormKeyDown", [&] { walked = form_->MoveFocusByTab(shift); });
    if (!walked) return false;  // the dialog manager's own walk
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return true;
  }
  bool switched = false;
  Safely("FormKeyDown", [&] {
    switched = form_->SwitchPageByKey(static_cast<int>(msg.wParam), dialog::ShiftState{shift, ctrl, alt});
  });
  if (switched) {
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    return true;
  }
  if (msg.wParam == VK_ESCAPE && !modified) {
    // The focused list hears the key before Cancel takes it.
    if (auto* list = dynamic_cast<Win32ListView*>(form_->NodeOf(msg.hwnd)))
      Safely(list->Name().c_str(), [&] { list->UserKey(VK_ESCAPE); });
    else
      Safely("Escape", [&] { form_->PressCancel(); });
    return true;
  }
  // No default button: Enter presses the focused button, if any, and nothing
  // else (the rename editor takes it itself).
  if (msg.wParam == VK_RETURN && !dynamic_cast<Win32Edit*>(form_->NodeOf(msg.hwnd))) {
    if (auto* button = dynamic_cast<Win32Button*>(form_->NodeOf(msg.hwnd)); button && !modified) button->Press();
    return true;
  }
  return false;
}

void Win32Window::Close(dialog::ModalResult result) {
  // The loop in ShowModal stops after the current message, and only if the request is granted; a
  // refusal leaves the dialog open.
  if (requests_.Ask(*this, result)) running_ = false;
}

void Win32Window::CloseBox() {
  Safely("FormClose", [&] { Close(dialog::ModalResult::Cancel); });
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: CloseBox(); return 0;
    case WM_SIZE:
      if (!form_->Dying()) Safely("FormResize", [&] { form_->ApplyLayout(); });
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize = form_->scale().ToDevice(dialog::Point{form_->tree().minOuterWidth,
                                                                    form_->tree().minOuterHeight});
      return 0;
    }
    case WM_DPICHANGED: {
      // Moved to a screen of another DPI (a per-monitor-aware host only): the
      // rectangle the system suggests, and everything shown anew at the new scale.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      Safely("FormResize", [&] { form_->TakeDpi(LOWORD(wParam)); });
      SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      if (!form_->Dying()) Safely("FormResize", [&] { form_->ApplyLayout(); });
      return 0;
    }
    case WM_COMMAND:
      // IsDialogMessage's Esc and Enter: the form took them already.
      if (lParam == 0 && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) return 0;
      break;
    default: break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

// ---- The form

Win32Form::Win32Form(const dialog::FormTree& tree, HWND owner)
    : FormCore(tree), owner_(owner), system_(std::make_unique<Win32System>(*this)), scale_(WindowDpi(owner)) {
  RegisterClasses();
  glyphs_.SetScale(scale_);
  Build();
  RECT client{};
  GetClientRect(windowHwnd(), &client);
  ApplyLayout();
}

void Win32Form::NameLists() {
  for (const auto& [node, name] : toolkit::NamedLists(*this))
    if (HWND list = static_cast<Win32Node*>(node)->hwnd()) SetWindowTextW(list, ToWide(name).c_str());
}

// The order matters. dying_ goes up first, so that messages sent during the teardown no longer
// reach the nodes. The capture is released while the window map can still tell whose it is, and
// the fonts are deleted last, when no control uses them.
Win32Form::~Win32Form() {
  dying_ = true;
  system_->ReleaseCapture();
  timers_.clear();
  menus_.clear();
  // The children go with the window; then the nodes forget their handles.
  HWND window = windowHwnd();
  nodes_.clear();
  if (window && IsWindow(window)) DestroyWindow(window);  // its tooltips with it
  for (auto& [font, handle] : fonts_) DeleteObject(handle);
}

HWND Win32Form::windowHwnd() const { return window_ ? window_->hwnd() : nullptr; }

int Win32Form::RowImagesFor(HFONT font, bool checkBoxes) const {
  auto it = rowImages_.find({font, checkBoxes});
  return it == rowImages_.end() ? 0 : it->second;
}

POINT Win32Form::OriginOf(HWND container) const {
  POINT origin{0, 0};
  if (container && windowHwnd() && container != windowHwnd()) MapWindowPoints(container, windowHwnd(), &origin, 1);
  return origin;
}

// Finds the nearest registered window, starting with the given one and going up. An inner window
// of a control thus leads to that control. The climb stops at the dialog, because its GetParent is
// the owner, which belongs to the host.
Win32Node* Win32Form::NodeOf(HWND hwnd) const {
  for (HWND h = hwnd; h; h = GetParent(h)) {
    auto it = byHwnd_.find(h);
    if (it != byHwnd_.end()) return it->second;
    if (h == windowHwnd()) break;
  }
  return nullptr;
}

void Win32Form::TakeDpi(int dpi) {
  if (dpi <= 0 || dpi == scale_.dpi()) return;
  scale_ = DpiScale(dpi);
  glyphs_.SetScale(scale_);
  // The old fonts go once no control holds them any more.
  std::vector<std::pair<dialog::Font, HFONT>> old = std::move(fonts_);
  fonts_.clear();
  rowImages_.clear();  // measured with the old fonts
  for (const auto& node : nodes_)
    if (auto* control = dynamic_cast<Win32Node*>(node.get())) control->DpiChanged();
  for (auto& [font, handle] : old) DeleteObject(handle);
}

HFONT Win32Form::FontFor(const dialog::Font& font) {
  for (auto& [f, handle] : fonts_)
    if (f == font) return handle;
  const std::wstring face = ToWide(font.face).substr(0, LF_FACESIZE - 1);
  HFONT handle = CreateFontW(-scale_.ToDevice(font.height), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  fonts_.emplace_back(font, handle);
  return handle;
}

void Win32Form::SetToolTip(HWND control, const std::wstring& text) {
  // One tooltip window serves the whole form and is made when the first hint is set.
  if (!tooltips_) {
    tooltips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0,
                                0, 0, 0, windowHwnd(), nullptr, ModuleHandle(), nullptr);
    if (!tooltips_) return;  // shown without hints
  }
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // The id is the control's handle, and the tooltip watches that control's mouse messages itself,
  // so nothing has to be relayed.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = windowHwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  // The old entry goes first, so a changed hint replaces it and an empty one just removes it.
  // Deleting a tool that was not added does no harm.
  SendMessageW(tooltips_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  if (text.empty()) return;
  // lpszText is a pointer to writable text, hence the local copy.
  std::wstring shown = text;
  tool.lpszText = shown.data();
  SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// True means that the message was handled and result is set; false leaves it to the caller's own
// default. The form, the panels and the tab control call this, as they are the parents that
// controls report to.
bool Win32Form::Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (dying_) return false;
  switch (message) {
    case WM_COMMAND: {
      auto it = byHwnd_.find(reinterpret_cast<HWND>(lParam));
      // A command without a window handle comes from a menu or an accelerator, not from a control.
      if (lParam == 0 || it == byHwnd_.end()) return false;
      Win32Node* node = it->second;
      Safely(node->desc().name.c_str(), [&] { node->Command(HIWORD(wParam)); });
      result = 0;
      return true;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // The sender is looked up directly and not through its parents, so a notification from an
      // unregistered window goes on to the default procedure.
      auto it = byHwnd_.find(header->hwndFrom);
      if (it == byHwnd_.end()) return false;
      Win32Node* node = it->second;
      result = 0;
      Safely(node->desc().name.c_str(), [&] { result = node->Notify(header); });
      return true;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      auto it = byHwnd_.find(item->hwndItem);
      if (item->CtlType != ODT_BUTTON || it == byHwnd_.end()) return false;
      Win32Node* node = it->second;
      Safely(node->desc().name.c_str(), [&] { node->DrawItem(*item); });
      result = TRUE;
      return true;
    }
    case WM_TIMER:
      if (Win32Timer* timer = TimerById(wParam)) {
        timer->Fired();
        result = 0;
        return true;
      }
      return false;
    default: return false;
  }
}

Win32Timer* Win32Form::TimerById(UINT_PTR id) const {
  // The cast holds because MakeTimer fills this form's timers with Win32Timer objects.
  for (const auto& t : timers_)
    if (auto* w = static_cast<Win32Timer*>(t.get()); w->id() == id) return w;
  return nullptr;
}

std::unique_ptr<toolkit::Node> Win32Form::MakeWindow(const dialog::WidgetSpec& desc) {
  auto window = std::make_unique<Win32Window>(*this, desc, owner_);
  // A plain pointer for quick access; ownership goes to the caller with the return value.
  window_ = window.get();
  return window;
}

std::unique_ptr<toolkit::Node> Win32Form::MakeWidget(const dialog::WidgetSpec& desc, toolkit::Node& parent) {
  // Must be set before the constructors below run, because Win32Node::Create reads it to find the
  // new control's parent window.
  parentOfNew_ = static_cast<Win32Node*>(&parent);
  switch (desc.kind) {
    case dialog::WidgetKind::ListView: return std::make_unique<Win32ListView>(*this, desc);
    case dialog::WidgetKind::PageControl: return std::make_unique<Win32PageControl>(*this, desc);
    case dialog::WidgetKind::TabSheet:
      // The cast is unchecked: the tree must place a sheet directly under a page control.
      return std::make_unique<Win32TabSheet>(*this, desc, static_cast<Win32PageControl&>(parent));
    case dialog::WidgetKind::PushButton:
    case dialog::WidgetKind::BitmapButton: return std::make_unique<Win32Button>(*this, desc);
    case dialog::WidgetKind::SpeedButton: return std::make_unique<Win32SpeedButton>(*this, desc);
    case dialog::WidgetKind::Edit: return std::make_unique<Win32Edit>(*this, desc);
    case dialog::WidgetKind::Splitter: return std::make_unique<Win32Splitter>(*this, desc);
    case dialog::WidgetKind::Label: return std::make_unique<Win32Label>(*this, desc);
    // Kinds without a case of their own, group boxes among them, become plain containers.
    default: return std::make_unique<Win32Plain>(*this, desc);
  }
}

std::unique_ptr<dialog::PopupMenu> Win32Form::MakeMenu(const dialog::MenuSpec& desc) {
  return std::make_unique<Win32PopupMenu>(*this, desc);
}

std::unique_ptr<dialog::Timer> Win32Form::MakeTimer(const dialog::TimerSpec& desc) {
  return std::make_unique<Win32Timer>(*this, desc, NextTimerId());
}

bool Win32Form::ClientSize(int& width, int& height) const {
  if (dying_ || !window_) return false;
  RECT client{};
  GetClientRect(windowHwnd(), &client);
  width = scale_.FitDesign(client.right);
  height = scale_.FitDesign(client.bottom);
  return true;
}

std::unique_ptr<dialog::FormInstance> Win32Toolkit::CreateForm(const dialog::FormTree& tree) {
  return std::make_unique<Win32Form>(tree, owner_);
}

}  // namespace velko::win32
