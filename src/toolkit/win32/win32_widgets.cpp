// The plain controls, buttons, the splitter, the rename editor, menus and timers.
#include <windows.h>

#include <commctrl.h>

#include "text/resource_text.h"
#include "text/wide_win32.h"
#include "toolkit/common/edit_rules.h"
#include "toolkit/win32/win32_classes.h"
#include "toolkit/win32/win32_toolkit.h"

namespace velko::win32 {

namespace {

// Backs the form's widgets with real Win32 windows, popup menus and window timers. The widget
// constructors create their window from a spec. What the user does then arrives through methods
// such as Command, DrawItem, Dragged or Fired, which update the stored state first and then run
// the form's callbacks, several of them through Safely. Clicks, edits and timer ticks are dropped
// once the form is Dying. Owner-drawn buttons share DrawFace and paint from the node's current
// values, so a change of state has to be followed by Redraw. Menus and timers have no window of
// their own and use the form's.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The face of an owner-drawn button of the form: its picture (greyed while
// disabled) and its caption in its font.
void DrawFace(Win32Form& form, Win32Node& node, const DRAWITEMSTRUCT& item, bool down) {
  const dialog::Glyph glyph = node.desc().glyph;
  const dialog::Widget& widget = node.AsWidget();
  DrawButton(item, {form.glyphs().Image(glyph, item.itemState & ODS_DISABLED), form.glyphs().Size(glyph),
                    ToWide(widget.Caption()), form.FontFor(widget.GetFont()), down, form.scale().ToDevice(4)});
}

}  // namespace

// ---- Plain controls

Win32Plain::Win32Plain(Win32Form& form, const dialog::WidgetSpec& desc) : Win32WidgetImpl(form, desc) {
  Create(kPanelClass, WS_CLIPCHILDREN | WS_VISIBLE, WS_EX_CONTROLPARENT);
}

Win32Label::Win32Label(Win32Form& form, const dialog::WidgetSpec& desc) : Win32WidgetImpl(form, desc) {
  // SS_NOPREFIX shows an ampersand in the caption as it is instead of underlining the next letter.
  Create(WC_STATICW, SS_LEFT | SS_NOPREFIX | WS_VISIBLE);
}

void Win32Label::ShowCaption(const std::string& caption) {
  Win32Node::ShowCaption(caption);
  form_->NameLists();
}

Win32Splitter::Win32Splitter(Win32Form& form, const dialog::WidgetSpec& desc) : Win32WidgetImpl(form, desc) {
  Create(kSplitterClass, WS_VISIBLE);
}

void Win32Splitter::Pressed(int screenX) {
  dragging_ = true;
  startX_ = form_->scale().ToDesign(screenX);
  startWidth_ = form_->DockedWidthLeftOf(desc_.name);
  ::SetCapture(hwnd_);
}

void Win32Splitter::Dragged(int screenX) {
  if (!dragging_) return;
  const int x = form_->scale().ToDesign(screenX);
  Safely(desc_.name.c_str(), [&] { form_->DragSplitterTo(desc_.name, startWidth_ + x - startX_); });
}

void Win32Splitter::Released() {
  if (!dragging_) return;
  // Cleared before the capture goes: ReleaseCapture sends WM_CAPTURECHANGED at once, and a call
  // back into here must find the drag already over.
  dragging_ = false;
  if (GetCapture() == hwnd_) ::ReleaseCapture();
}

// ---- Buttons

Win32Button::Win32Button(Win32Form& form, const dialog::WidgetSpec& desc) : Win32WidgetImpl(form, desc) {
  // No button is the default one: Enter presses only the focused button (Win32Window::PreTranslate).
  const DWORD kind = desc.glyph != dialog::Glyph::None ? BS_OWNERDRAW : BS_PUSHBUTTON;
  Create(WC_BUTTONW, kind | WS_TABSTOP | WS_VISIBLE);
  if (desc.accessibleDescription) Describe(hwnd_, ToWide(desc.accessibleDescription->sjis()));
}

// False means the press was refused. IsWindowVisible looks at the parents too, so a button on a
// hidden panel cannot be pressed. True says only that the click was carried out, not what its
// handler did.
bool Win32Button::Press() {
  if (form_->Dying() || !IsWindowEnabled(hwnd_) || !IsWindowVisible(hwnd_)) return false;
  Win32Window& window = form_->win32Window();
  Safely(desc_.name.c_str(), [&] { toolkit::ClickThenClose(*this, desc_.modalResult, window, window.closeRequests()); });
  return true;
}

void Win32Button::ShowCaption(const std::string& caption) {
  // The face draws the caption; the window text is what assistive tools
  // read, the picture-only buttons' name where they have no caption.
  const dialog::JapaneseText name = desc_.accessibleName;
  Win32Node::ShowCaption(caption.empty() && name ? name->sjis() : caption);
  Redraw(hwnd_);
}

void Win32Button::Command(WORD code) {
  if (code == BN_CLICKED) Press();
}

void Win32Button::DrawItem(const DRAWITEMSTRUCT& item) { DrawFace(*form_, *this, item, false); }

Win32SpeedButton::Win32SpeedButton(Win32Form& form, const dialog::WidgetSpec& desc) : SpeedButtonCore(form, desc) {
  // No tab stop: it never takes the keyboard focus from the control that has it.
  Create(WC_BUTTONW, BS_OWNERDRAW | WS_VISIBLE);
  Subclass(hwnd_, *this);
}

void Win32SpeedButton::ShowCaption(const std::string& caption) {
  Win32Node::ShowCaption(caption);
  Redraw(hwnd_);
}

void Win32SpeedButton::ShowHint(const std::string& hint) {
  Win32Node::ShowHint(hint);
  if (Caption().empty()) Win32Node::ShowCaption(hint);
}

void Win32SpeedButton::ShowDown(bool) { Redraw(hwnd_); }

void Win32SpeedButton::Command(WORD code) {
  if (code == BN_CLICKED && !form_->Dying()) Click();
}

void Win32SpeedButton::DrawItem(const DRAWITEMSTRUCT& item) { DrawFace(*form_, *this, item, Down()); }

// ---- The rename editor: one line, no border

Win32Edit::Win32Edit(Win32Form& form, const dialog::WidgetSpec& desc) : EditCore(form, desc) {
  Create(WC_EDITW, ES_AUTOHSCROLL | ES_LEFT | WS_TABSTOP | (desc.visible ? WS_VISIBLE : 0));
  Subclass(hwnd_, *this);
}

void Win32Edit::ShowText(const std::string& text) { SetWindowTextW(hwnd_, ToWide(text).c_str()); }

void Win32Edit::RestoreText(const std::string& text) {
  DWORD start = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  const std::wstring before = ToWide(text);
  SetWindowTextW(hwnd_, before.c_str());
  const DWORD at = std::min<DWORD>(start, static_cast<DWORD>(before.size()));
  SendMessageW(hwnd_, EM_SETSEL, at, at);
}

void Win32Edit::Command(WORD code) {
  if (code != EN_CHANGE || form_->Dying()) return;
  const int n = GetWindowTextLengthW(hwnd_);
  std::wstring typed(static_cast<std::size_t>(n) + 1, L'\0');
  typed.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, typed.data(), n + 1)));
  Edited(text::WideToCp932(typed));
}

void Win32Edit::Typed(wchar_t c) {
  Safely(desc_.name.c_str(), [&] { KeyPressed(static_cast<char>(c)); });
}

void Win32Edit::FocusLost() {
  Safely(desc_.name.c_str(), [&] { FocusLeft(); });
}

// ---- Menus

Win32PopupMenu::Win32PopupMenu(Win32Form& form, const dialog::MenuSpec& desc) : PopupMenuCore(desc), form_(&form) {
  for (const dialog::MenuItemSpec& item : desc.items) Add(std::make_unique<Win32MenuItem>(item));
}

Win32MenuItem* Win32PopupMenu::Track(const std::vector<Win32MenuItem*>& visible, dialog::Point screen) {
  // Made anew each time from what the items hold now; the shortcut text is
  // shown after a tab, as menus show accelerators, and never dispatched.
  HMENU menu = CreatePopupMenu();
  for (std::size_t i = 0; i < visible.size(); ++i) {
    const Win32MenuItem& item = *visible[i];
    if (item.IsSeparator()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::wstring text = ToWide(item.Caption());
    if (!item.ShortcutText().empty()) text += L"\t" + ToWide(item.ShortcutText());
    AppendMenuW(menu, MF_STRING, i + 1, text.c_str());
  }
  const POINT at = form_->scale().ToDevice(screen);
  const UINT picked = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y,
                                     0, form_->windowHwnd(), nullptr);
  DestroyMenu(menu);
  if (picked == 0 || picked > visible.size() || form_->Dying()) return nullptr;
  return visible[picked - 1];
}

// ---- Timers

Win32Timer::Win32Timer(Win32Form& form, const dialog::TimerSpec& desc, UINT_PTR id)
    : TimerCore(desc), form_(&form), id_(id) {
  ArmAsDesigned();
}

// Reads the window from form_, so the form has to outlive its timers.
Win32Timer::~Win32Timer() { KillTimer(form_->windowHwnd(), id_); }

// The same id again replaces the running timer: the wait starts anew.
void Win32Timer::Arm(int milliseconds) {
  SetTimer(form_->windowHwnd(), id_, static_cast<UINT>(milliseconds), nullptr);
}

void Win32Timer::Disarm() { KillTimer(form_->windowHwnd(), id_); }

void Win32Timer::Fired() {
  if (!form_->Dying()) Fire();
}

}  // namespace velko::win32
