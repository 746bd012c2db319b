#pragma once
// The real window of the Windows DLL: the dialog's form on the platform's
// own controls (the common controls' list view and tab control, buttons,
// static texts, the edit control). Every text goes through the wide API.
//
// As on the Qt window, the controls never change the dialog's state behind
// its back: a press, a click on a check box and the list's keys are taken
// from the list view before it acts on them and replayed through the shared
// rows (toolkit::ListRows), which raise the notifications in the dialog's
// order; the native list only shows what the rows hold.
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"
#include "report/message_box.h"
#include "toolkit/common/buttons.h"
#include "toolkit/common/edit_core.h"
#include "toolkit/common/form_core.h"
#include "toolkit/common/list_input.h"
#include "toolkit/common/list_rows.h"
#include "toolkit/common/list_search.h"
#include "toolkit/common/menu_core.h"
#include "toolkit/common/node.h"
#include "toolkit/common/page_control_core.h"
#include "toolkit/common/speed_button.h"
#include "toolkit/common/timer_core.h"
#include "toolkit/common/safely.h"
#include "toolkit/win32/win32_dpi.h"
#include "toolkit/win32/win32_glyphs.h"

namespace velko::win32 {

class Win32Form;

// UTF-16 of code page 932 bytes; bytes that are not code page 932 show as
// they would in the ANSI code page rather than not at all.
std::wstring ToWide(const std::string& cp932);
dialog::ShiftState CurrentShift();
// The keys and buttons a mouse message says were down when it was sent.
dialog::ShiftState MouseShift(WPARAM wParam);

// What every control of the form shares; reachable from any dialog::Widget
// by dynamic_cast.
class Win32Node : public toolkit::Node {
 public:
  Win32Node(Win32Form& form, const dialog::WidgetSpec& desc);
  ~Win32Node() override;
  HWND hwnd() const { return hwnd_; }
  // The window children of this node are created in.
  virtual HWND ContainerHwnd() const { return hwnd_; }

  void Place(const dialog::Rect& bounds) override;
  void ShowCaption(const std::string& caption) override;
  void ShowHint(const std::string& hint) override;
  void ShowEnabled(bool enabled) override;
  void ShowVisible(bool visible) override;
  void ShowFont(const dialog::Font& font) override;
  // A control without a font of its own takes its parent's: windows do not inherit fonts.
  void Attached() override;

  // Messages the parent window passes on: a command (WM_COMMAND's code) and
  // a notification (WM_NOTIFY); the latter's result goes back to the control.
  virtual void Command(WORD) {}
  virtual LRESULT Notify(NMHDR*) { return 0; }
  // WM_DRAWITEM of an owner-drawn control.
  virtual void DrawItem(const DRAWITEMSTRUCT&) {}
  // The form's DPI changed: what the control sized itself by is made anew
  // (its rectangle comes with the next layout).
  virtual void DpiChanged();

  Win32Form& form() const { return *form_; }

 protected:
  // Creates the control under the parent node's container and registers it.
  void Create(const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
  Win32Form* form_;
  HWND hwnd_ = nullptr;
};

template <class I>
class Win32WidgetImpl : public toolkit::NodeWidget<I, Win32Node> {
 public:
  using toolkit::NodeWidget<I, Win32Node>::NodeWidget;

  void SetParent(dialog::Widget& parent) override;
  void SetFocus() override;
  bool Focused() const override;
  dialog::Rect Bounds() const override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  dialog::Point ScreenToClient(dialog::Point screen) const override;
  dialog::Point ClientToScreen(dialog::Point client) const override;
};

// Panels, the group box and tab sheets: a window of the library's own class
// that passes its children's commands and notifications to their nodes.
class Win32Plain : public Win32WidgetImpl<dialog::Widget> {
 public:
  Win32Plain(Win32Form& form, const dialog::WidgetSpec& desc);
};

class Win32Label : public Win32WidgetImpl<dialog::Widget> {
 public:
  Win32Label(Win32Form& form, const dialog::WidgetSpec& desc);
  void ShowCaption(const std::string& caption) override;  // also the name of a list it names
};

// Dragging the splitter gives the docked panel left of it a new width.
class Win32Splitter : public Win32WidgetImpl<dialog::Widget> {
 public:
  Win32Splitter(Win32Form& form, const dialog::WidgetSpec& desc);
  // From the splitter's window.
  void Pressed(int screenX);
  void Dragged(int screenX);
  void Released();

 private:
  bool dragging_ = false;
  int startX_ = 0, startWidth_ = 0;
};

// A button with a picture draws its own face (owner-drawn); one without is
// the platform's push button.
class Win32Button : public Win32WidgetImpl<dialog::Button>, public toolkit::Pressable {
 public:
  Win32Button(Win32Form& form, const dialog::WidgetSpec& desc);
  bool Press() override;
  void ShowCaption(const std::string& caption) override;
  void Command(WORD code) override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;
};

// Owner-drawn: its face shows whether it is held down. A press by the
// pointer never takes the keyboard focus (see Subclass).
class Win32SpeedButton : public toolkit::SpeedButtonCore<Win32WidgetImpl<dialog::SpeedButton>> {
 public:
  Win32SpeedButton(Win32Form& form, const dialog::WidgetSpec& desc);
  void ShowCaption(const std::string& caption) override;
  void ShowHint(const std::string& hint) override;  // also its window text, its name: it shows no text
  void Command(WORD code) override;
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 protected:
  void ShowDown(bool down) override;
};

class Win32Edit : public toolkit::EditCore<Win32WidgetImpl<dialog::Edit>> {
 public:
  Win32Edit(Win32Form& form, const dialog::WidgetSpec& desc);
  void Command(WORD code) override;
  // From the edit control.
  void Typed(wchar_t c);
  void FocusLost();

 protected:
  void ShowText(const std::string& text) override;
  void RestoreText(const std::string& text) override;
};

class Win32ListView : public Win32WidgetImpl<toolkit::RowListView>, public toolkit::ListSurface {
 public:
  Win32ListView(Win32Form& form, const dialog::WidgetSpec& desc);
  LRESULT Notify(NMHDR* header) override;

  dialog::ListItem* ItemAt(int x, int y) const override;
  void ScrollBy(int dx, int dy) override;
  void Place(const dialog::Rect& bounds) override;
  void ShowFont(const dialog::Font& font) override;
  void DpiChanged() override;

  // From the list view's window; true when the message was the list's.
  bool Intercept(UINT message, WPARAM wParam, LPARAM lParam);
  // A key down that reaches the list (the dialog's Esc as well).
  void UserKey(int key);

  // ---- toolkit::ListSurface
  void TakeFocus() override;
  toolkit::ListRow* RowAt(dialog::Point at) const override;
  bool OnCheckBox(const toolkit::ListRow& row, dialog::Point at) const override;
  bool InRows(dialog::Point at) const override;
  dialog::Rect RowBounds(int index) const override;
  int RowsPerPage() const override;
  void ScrollTo(const toolkit::ListRow& row) override;
  void ShowBand(const dialog::Rect* band) override;

 protected:
  void ShowColumnCaption(int column, const std::string& caption) override;

 private:
  void Show(const toolkit::RowsChange& change);
  void ShowRow(int index);
  void ShowState(int index);
  void ShowAllRows();
  void FitColumns();
  void ShowColumnWidths();  // the design widths at the form's scale
  void HoldRedraw();        // until kRowsShown comes back through the message loop
  void ResumeRedraw();
  void DrawGridLines(HDC dc) const;
  void FitRowHeight();
  void ShowImages(int height);
  int MeasuredRowHeight();
  int HeaderBottom() const;
  int RowHeight() const;
  void UserPress(dialog::MouseButton button, dialog::ShiftState shift, dialog::Point at);
  void UserChar(wchar_t typed);
  void ReleasePressCapture(WPARAM buttonsStillDown);
  LRESULT CustomDraw(NMLVCUSTOMDRAW* draw) const;
  // A mouse message's point, in design pixels.
  dialog::Point At(LPARAM l) const;

  bool mirroring_ = false;  // the list shows a change of the rows: let it through
  bool redrawHeld_ = false;
  toolkit::ListInput input_;
  RECT bandShown_{};  // the band drawn now; empty when none
};

class Win32PageControl;

class Win32TabSheet : public Win32WidgetImpl<dialog::TabSheet> {
 public:
  Win32TabSheet(Win32Form& form, const dialog::WidgetSpec& desc, Win32PageControl& pages);
  int PageIndex() const override;
  void ShowCaption(const std::string& caption) override;
  void ShowVisible(bool) override {}  // its page control shows it
  void Attached() override;
  Win32PageControl& pages() const { return *pages_; }

 private:
  Win32PageControl* pages_;
};

class Win32PageControl : public toolkit::PageControlCore<Win32WidgetImpl<dialog::PageControl>, Win32TabSheet> {
 public:
  Win32PageControl(Win32Form& form, const dialog::WidgetSpec& desc);
  LRESULT Notify(NMHDR* header) override;
  void ShowFont(const dialog::Font& font) override;

  void SheetCaptionChanged(const Win32TabSheet& sheet);
  bool Intercept(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  void ShowActive(Win32TabSheet* old) override;  // the active sheet shown, the others hidden
  void ShowAdded(Win32TabSheet&) override { ShowTabs(); }
  void ShowMoved(int, int) override { ShowTabs(); }
  int NativeTabAt(int x, int y) const override;
  dialog::Rect NativeTabRect(int index) const override;
  void NativeScroll(int n) override;

 private:
  void ShowTabs();  // the tab items from the sheets in display order
};

// The items are kept here; the native menu is made anew at each popup.
using Win32MenuItem = toolkit::MenuItemCore;

class Win32PopupMenu : public toolkit::PopupMenuCore<Win32MenuItem> {
 public:
  Win32PopupMenu(Win32Form& form, const dialog::MenuSpec& desc);

 protected:
  Win32MenuItem* Track(const std::vector<Win32MenuItem*>& visible, dialog::Point screen) override;

 private:
  Win32Form* form_;
};

class Win32Timer : public toolkit::TimerCore {
 public:
  Win32Timer(Win32Form& form, const dialog::TimerSpec& desc, UINT_PTR id);
  ~Win32Timer() override;
  UINT_PTR id() const { return id_; }
  void Fired();  // WM_TIMER

 protected:
  void Arm(int milliseconds) override;
  void Disarm() override;

 private:
  Win32Form* form_;
  UINT_PTR id_;
};

// Message boxes owned by the dialog window (MessageBoxW).
class Win32MessageBoxes : public report::MessageBoxPort {
 public:
  explicit Win32MessageBoxes(Win32Form& form) : form_(&form) {}
  report::Answer Show(const report::MessageBoxRequest& request) override;

 private:
  Win32Form* form_;
};

class Win32System : public dialog::System {
 public:
  explicit Win32System(Win32Form& form) : form_(&form), boxes_(form) {}
  std::uint32_t TickCount() override { return GetTickCount(); }
  dialog::Point CursorPos() override;
  void SetCapture(dialog::Widget& widget) override;
  void ReleaseCapture() override;
  report::MessageBoxPort& MessageBoxes() override { return boxes_; }

 private:
  Win32Form* form_;
  Win32MessageBoxes boxes_;
};

class Win32Window : public Win32WidgetImpl<dialog::Window> {
 public:
  Win32Window(Win32Form& form, const dialog::WidgetSpec& desc, HWND owner);
  ~Win32Window() override;

  dialog::ModalResult ShowModal() override;
  void Close(dialog::ModalResult result) override;
  bool LoadIcon(const std::string& path) override;
  dialog::Widget* FocusedControl() const override;
  void ShowVisible(bool) override {}  // ShowModal shows it
  dialog::Rect Bounds() const override;
  void Place(const dialog::Rect& bounds) override;

  const toolkit::CloseRequests& closeRequests() const { return requests_; }
  // From the window procedure.
  void CloseBox();
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  bool PreTranslate(MSG& msg);  // keys the form takes before the focused control
  HWND owner_;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
  toolkit::CloseRequests requests_;
  bool running_ = false;
};

class Win32Form : public toolkit::FormCore {
 public:
  // owner: the host's window (may be null); the dialog belongs to it.
  Win32Form(const dialog::FormTree& tree, HWND owner);
  ~Win32Form() override;

  dialog::Window& window() override { return *window_; }
  dialog::System& system() override { return *system_; }
  Win32Window& win32Window() { return *window_; }
  HWND windowHwnd() const;
  HWND owner() const { return owner_; }

  bool Dying() const { return dying_; }

  // ---- For the controls
  void Register(HWND hwnd, Win32Node& node) { byHwnd_[hwnd] = &node; }
  void Unregister(HWND hwnd) { byHwnd_.erase(hwnd); }
  Win32Node* NodeOf(HWND hwnd) const;  // the control or its nearest ancestor of the form
  HFONT FontFor(const dialog::Font& font);  // at the form's scale
  GlyphImages& glyphs() { return glyphs_; }
  // Design pixels (96 dpi) to the window's and back.
  const DpiScale& scale() const { return scale_; }
  // Where a container's client area starts in the window's, in device pixels.
  POINT OriginOf(HWND container) const;
  // The height of the images that give a list of this font the shared row
  // height, once a list has measured it (0 until then).
  int RowImagesFor(HFONT font, bool checkBoxes) const;
  void RememberRowImages(HFONT font, bool checkBoxes, int height) { rowImages_[{font, checkBoxes}] = height; }
  // The window is shown at this DPI now: fonts, pictures and what each
  // control sized itself by are made anew for it.
  void TakeDpi(int dpi);
  // The tooltip shown over a control (empty: none).
  void SetToolTip(HWND control, const std::wstring& text);
  // The lists' names for assistive tools, which read them as the lists' window texts.
  void NameLists();
  // WM_COMMAND, WM_NOTIFY and WM_TIMER of any window of the form.
  bool Dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  Win32Timer* TimerById(UINT_PTR id) const;
  UINT_PTR NextTimerId() { return ++timerIds_; }
  // The node a control being made goes under (its parent is set once it is made).
  Win32Node& ParentOfNew() const { return *parentOfNew_; }

 protected:
  std::unique_ptr<toolkit::Node> MakeWindow(const dialog::WidgetSpec& desc) override;
  std::unique_ptr<toolkit::Node> MakeWidget(const dialog::WidgetSpec& desc, toolkit::Node& parent) override;
  std::unique_ptr<dialog::PopupMenu> MakeMenu(const dialog::MenuSpec& desc) override;
  std::unique_ptr<dialog::Timer> MakeTimer(const dialog::TimerSpec& desc) override;
  bool ClientSize(int& width, int& height) const override;

 private:
  HWND owner_;
  std::unique_ptr<Win32System> system_;
  Win32Window* window_ = nullptr;
  std::map<HWND, Win32Node*> byHwnd_;
  std::vector<std::pair<dialog::Font, HFONT>> fonts_;
  GlyphImages glyphs_;
  DpiScale scale_;
  std::map<std::pair<HFONT, bool>, int> rowImages_;
  HWND tooltips_ = nullptr;
  UINT_PTR timerIds_ = 0;
  Win32Node* parentOfNew_ = nullptr;
  bool dying_ = false;
};

class Win32Toolkit : public dialog::Toolkit {
 public:
  explicit Win32Toolkit(HWND owner) : owner_(owner) {}
  std::unique_ptr<dialog::FormInstance> CreateForm(const dialog::FormTree& tree) override;

 private:
  HWND owner_;
};

using toolkit::Safely;

}  // namespace velko::win32
