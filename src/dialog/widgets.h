#pragma once
// The toolkit-neutral widget interface the dialog logic is written against.
// Three toolkits implement it: an in-memory one for tests (toolkit/headless),
// the Qt window (toolkit/qt) and the native Windows window (toolkit/win32);
// what a kind of widget does is written once, in toolkit/common. Texts are
// code page 932 bytes; a toolkit that shows Unicode converts at its own
// boundary.
//
// Notifications run synchronously inside the operation that causes them, in
// this order, and only when something actually changes:
//   tick:      OnChanging(row, old tick still readable) -> OnChange(row, State)
//   selection: OnChanging -> OnChange(row, State) -> OnSelectItem(row, selected)
//   focus mark moved onto / off a row: OnChanging -> OnChange(row, State)
//   caption:   OnChanging -> OnChange(row, Text); writing the same caption raises nothing
// Adding, inserting, deleting or clearing rows and changing second-column
// texts raise nothing. Writing a page control's active index raises nothing;
// PageControl::OnChange is only for a tab the user picked. A user's click on a
// check box, the space bar, a click on a row or a rubber band all go through
// the same operations, so every toolkit raises the same sequence.
//
// The person's gestures on a list:
//   a press:   the list takes the focus; a left press on a row's check box
//              (no shift or ctrl) ticks it (the tick's pair above) and leaves
//              the selection as it is, a press elsewhere selects as the list
//              control does; a left press beside the rows starts a rubber
//              band; then OnMouseDown, whatever the press did;
//   a key:     OnKeyDown first, whatever the key; then Esc without a modifier
//              presses the Cancel button, so a focused list hears
//              OnKeyDown(Escape) before Cancel takes it; then the list's own
//              keys move the focus mark and select, Space ticks;
//   Shift+F10 or the menu key: OnContextPopup at (-1, -1), the menu's place
//              left to the handler (the focused row).
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/message_box.h"

namespace velko::dialog {

// A widget operation that cannot be done (reading a second-column text that a
// row does not have, an index out of range).
class WidgetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool operator==(const Rect&) const = default;
};

// The key codes the dialog hears (ListView::OnKeyDown): Windows
// virtual-key codes, whatever the platform; a toolkit translates its own
// keys into these. Letters and digits are their upper-case ASCII codes.
namespace key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int A = 65;
inline constexpr int Apps = 93;  // the menu key
inline constexpr int F10 = 121;
}  // namespace key

enum class MouseButton { Left, Right, Middle };

struct ShiftState {
  bool shift = false, ctrl = false, alt = false;
  bool left = false, right = false, middle = false;  // buttons held
};

enum class ItemChange { Text, Image, State };

struct Font {
  std::string face;  // code page 932, e.g. "ＭＳ Ｐゴシック"
  int height = 12;   // character height in pixels
  bool bold = false;
  bool operator==(const Font&) const = default;
};

enum class WidgetKind {
  Window, Panel, GroupBox, PageControl, TabSheet, ListView,
  PushButton, BitmapButton, SpeedButton, Label, Splitter, Edit,
};

// Every visible element of the form.
class Widget {
 public:
  virtual ~Widget() = default;
  virtual WidgetKind Kind() const = 0;
  virtual const std::string& Name() const = 0;
  virtual Widget* Parent() const = 0;
  virtual void SetParent(Widget& parent) = 0;  // keeps its bounds, now in the new parent

  virtual int Tag() const = 0;
  virtual void SetTag(int tag) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Hint() const = 0;
  virtual void SetHint(const std::string& hint) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual Font GetFont() const = 0;
  virtual void SetFont(const Font& font) = 0;

  // Keyboard focus.
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;

  // Geometry: bounds in the parent's client coordinates; client size and
  // conversions of the widget's own client area.
  virtual Rect Bounds() const = 0;
  virtual void SetBounds(const Rect& bounds) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual Point ScreenToClient(Point screen) const = 0;
  virtual Point ClientToScreen(Point client) const = 0;
};

class ListView;

class ListItem {
 public:
  virtual ~ListItem() = default;
  virtual ListView& Owner() const = 0;
  // Unique for the life of the toolkit and never reused, so a remembered row
  // can be compared after it was deleted.
  virtual std::uint64_t Id() const = 0;
  virtual int Index() const = 0;

  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool selected) = 0;

  // Second-column texts ("sub items").
  virtual int SubItemCount() const = 0;
  virtual std::string SubItem(int index) const = 0;  // WidgetError when missing
  virtual void AddSubItem(const std::string& text) = 0;
  virtual void SetSubItem(int index, const std::string& text) = 0;  // WidgetError when missing
  virtual std::vector<std::string> SubItems() const = 0;
  virtual void SetSubItems(const std::vector<std::string>& texts) = 0;
};

// A report-style list: rows, column headers, optional check boxes, several
// rows selectable, one row carrying the focus mark.
class ListView : public Widget {
 public:
  virtual void Clear() = 0;
  virtual ListItem& Add() = 0;                 // unticked, unselected, empty caption, no sub items
  virtual ListItem& Insert(int index) = 0;     // rows from index on move down
  virtual void Delete(ListItem& item) = 0;
  virtual int Count() const = 0;
  virtual ListItem& Item(int index) const = 0;  // WidgetError when out of range
  virtual ListItem* Selected() const = 0;       // first selected row in list order, or null
  virtual ListItem* GetNextSelected(const ListItem& after) const = 0;
  virtual int SelCount() const = 0;
  virtual ListItem* FocusedItem() const = 0;
  virtual void SetFocusedItem(ListItem* item) = 0;  // the focus mark; null removes it
  // Sorts rows ascending by caption with the given three-way comparison.
  virtual void SortByCaption(const std::function<int(const std::string&, const std::string&)>& compare) = 0;

  virtual int ColumnCount() const = 0;
  virtual std::string ColumnCaption(int column) const = 0;
  virtual void SetColumnCaption(int column, const std::string& caption) = 0;

  // Hit test in client coordinates (the header lies inside, at the top).
  virtual ListItem* ItemAt(int x, int y) const = 0;
  // Scrolls the rows; dy < 0 towards the first row. May move by whole rows.
  virtual void ScrollBy(int dx, int dy) = 0;
  // Scrolls the rows as little as shows the whole row.
  virtual void MakeVisible(const ListItem& item) = 0;
  // A row's rectangle in client coordinates; empty while it is not laid out.
  virtual Rect ItemRect(const ListItem& item) const = 0;

  std::function<void(ListView&, ListItem&)> OnChanging;
  std::function<void(ListView&, ListItem&, ItemChange)> OnChange;
  std::function<void(ListView&, ListItem&, bool selected)> OnSelectItem;
  std::function<void(ListView&, int column)> OnColumnClick;
  std::function<void(ListView&, MouseButton, ShiftState, int x, int y)> OnMouseDown;
  std::function<void(ListView&, ShiftState, int x, int y)> OnMouseMove;
  std::function<void(ListView&, MouseButton, ShiftState, int x, int y)> OnMouseUp;
  std::function<void(ListView&, Point, bool& handled)> OnContextPopup;
  std::function<void(ListView&, int key, ShiftState)> OnKeyDown;
};

class TabSheet : public Widget {
 public:
  virtual int PageIndex() const = 0;  // display index in its page control
};

class PageControl : public Widget {
 public:
  virtual int PageCount() const = 0;
  virtual TabSheet& Page(int displayIndex) const = 0;
  virtual TabSheet* ActivePage() const = 0;
  virtual int ActivePageIndex() const = 0;
  virtual void SetActivePageIndex(int index) = 0;  // raises no OnChange
  virtual void SetActivePage(TabSheet& sheet) = 0;  // raises no OnChange
  // Display index of the tab at a client point, -1 outside the client area or on no tab.
  virtual int IndexOfTabAt(int x, int y) const = 0;
  virtual Rect TabRect(int index) const = 0;  // client coordinates
  // Moves a sheet to a display index; the sheets between shift towards its old
  // place; it keeps Tag, caption, contents and active state.
  virtual void MoveSheet(TabSheet& sheet, int newIndex) = 0;
  // Scrolls the tab strip by whole tabs (n < 0 towards the first); nothing when all fit.
  virtual void ScrollTabs(int n) = 0;

  std::function<void(PageControl&)> OnChange;  // the user picked another tab
  std::function<void(PageControl&, MouseButton, ShiftState, int x, int y)> OnMouseDown;
  std::function<void(PageControl&, ShiftState, int x, int y)> OnMouseMove;
  std::function<void(PageControl&, MouseButton, ShiftState, int x, int y)> OnMouseUp;
  std::function<void(PageControl&, Point, bool& handled)> OnContextPopup;
  // A key down while the tab strip has the focus (dialog::key).
  std::function<void(PageControl&, int key, ShiftState)> OnKeyDown;
};

class Button : public Widget {  // push buttons and bitmap buttons
 public:
  std::function<void(Button&)> OnClick;
};

class SpeedButton : public Widget {
 public:
  virtual bool Down() const = 0;
  virtual void SetDown(bool down) = 0;  // pressing one of a group releases the others
  virtual int GroupIndex() const = 0;
  std::function<void(SpeedButton&)> OnClick;
};

class Edit : public Widget {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  std::function<void(Edit&, char key)> OnKeyPress;
  std::function<void(Edit&)> OnExit;  // lost the keyboard focus
};

class MenuItem {
 public:
  virtual ~MenuItem() = default;
  virtual const std::string& Name() const = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Enabled() const = 0;
  virtual std::string ShortcutText() const = 0;  // shown beside the item, never dispatched
  std::function<void(MenuItem&)> OnClick;
};

class PopupMenu {
 public:
  virtual ~PopupMenu() = default;
  virtual const std::string& Name() const = 0;
  virtual int ItemCount() const = 0;
  virtual MenuItem& Item(int position) const = 0;
  // Raises OnPopup, then shows the menu modally at a screen position.
  virtual void Popup(Point screen) = 0;
  std::function<void(PopupMenu&)> OnPopup;
};

class Timer {
 public:
  virtual ~Timer() = default;
  virtual const std::string& Name() const = 0;
  virtual bool Enabled() const = 0;
  // Start / stop. Enabling a timer that runs already keeps its wait: the
  // next tick comes when it was due.
  virtual void SetEnabled(bool enabled) = 0;
  virtual int Interval() const = 0;
  // A running timer waits the new interval from now, even when it is the
  // interval it had; a stopped one keeps it for its next start.
  virtual void SetInterval(int milliseconds) = 0;
  virtual int Tag() const = 0;
  virtual void SetTag(int tag) = 0;
  std::function<void(Timer&)> OnTimer;
};

enum class ModalResult { None, Ok, Cancel };

class Window : public Widget {
 public:
  // Shows the window modally: raises OnShow, runs the loop until a close
  // request that OnCloseQuery allows, and returns how it was closed.
  virtual ModalResult ShowModal() = 0;
  // A close request (OK, Cancel, Esc, the close box): asks OnCloseQuery.
  virtual void Close(ModalResult result) = 0;
  virtual bool LoadIcon(const std::string& path) = 0;  // false when it cannot be loaded
  virtual Widget* FocusedControl() const = 0;

  std::function<void(Window&)> OnShow;
  std::function<void(Window&, bool& canClose)> OnCloseQuery;
};

// The system services of the dialog's platform.
class System {
 public:
  virtual ~System() = default;
  virtual std::uint32_t TickCount() = 0;  // milliseconds
  virtual Point CursorPos() = 0;          // screen coordinates
  virtual void SetCapture(Widget& widget) = 0;
  virtual void ReleaseCapture() = 0;
  // Message boxes owned by the dialog window.
  virtual report::MessageBoxPort& MessageBoxes() = 0;
};

struct FormTree;

// One instantiated form: every widget, menu and timer of the tree, by name.
class FormInstance {
 public:
  virtual ~FormInstance() = default;
  virtual Window& window() = 0;
  virtual Widget* Find(const std::string& name) = 0;
  virtual PopupMenu* FindMenu(const std::string& name) = 0;
  virtual Timer* FindTimer(const std::string& name) = 0;
  virtual System& system() = 0;
};

// A toolkit builds a form from the widget tree data.
class Toolkit {
 public:
  virtual ~Toolkit() = default;
  virtual std::unique_ptr<FormInstance> CreateForm(const FormTree& tree) = 0;
};

}  // namespace velko::dialog
