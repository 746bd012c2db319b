#pragma once
// What a person does to a headless form, delivered the way the real window
// delivers it: the pointer is moved to where the gesture happens, the
// control's own behaviour (selecting rows, picking tabs, taking the focus)
// runs before the form's handlers hear of the event, and the notifications
// follow dialog/widgets.h.
//
// A gesture returns false when the person could not do it: the target is
// hidden, disabled, on a sheet that is not shown, or the window was closed.
// Naming a widget the form does not have is a fault of the test and throws.
// Any gesture but the menu ones first closes an open popup menu, as a click
// elsewhere does.
#include <string>

#include "toolkit/headless/headless_toolkit.h"

namespace velko::headless {

namespace key = dialog::key;

class Gestures {
 public:
  explicit Gestures(HeadlessForm& form) : form_(form) {}
  HeadlessForm& form() { return form_; }

  // ---- Buttons
  // Push and bitmap buttons take the focus, raise OnClick and then close the
  // window with their modal result unless OnClick already asked to close.
  // Speed buttons of a group go down (or up, when all may be up) first.
  bool Click(const std::string& button);
  bool CloseBox();  // the title bar's close box: a Cancel close request

  // ---- Lists (client coordinates; the header is inside, at the top)
  // A left click on a row, scrolled into view first: plain selects it alone,
  // ctrl toggles it, shift selects the range from the last plain or ctrl click.
  bool ClickRow(const std::string& list, int row, dialog::ShiftState shift = {});
  // A click on its check box: a press (the tick, then OnMouseDown) and a release.
  bool ToggleCheck(const std::string& list, int row);
  bool ClickColumn(const std::string& list, int column);
  dialog::Point RowPoint(const std::string& list, int row);  // the middle of a row's caption

  // ---- Pointer on a list or page control. A press takes the focus and does
  // the control's own part (a list does what toolkit::ListInput::Press does:
  // ticks on a check box, selects as ClickRow does elsewhere, a right press
  // on an unselected row selects it alone, beside the rows starts a rubber
  // band; a left press on a tab picks it). A right release ends with the
  // context-menu request.
  bool MouseDown(const std::string& widget, dialog::MouseButton button, dialog::ShiftState shift, int x, int y);
  bool MouseMove(const std::string& widget, dialog::ShiftState shift, int x, int y);
  bool MouseUp(const std::string& widget, dialog::MouseButton button, dialog::ShiftState shift, int x, int y);
  bool RightClick(const std::string& widget, int x, int y);
  bool ContextKey(const std::string& widget);  // the menu key: a request at (-1, -1)

  // ---- Pages
  // A click on a tab (the strip is scrolled to it first if needed).
  bool PickTab(const std::string& pageControl, int index);
  dialog::Point TabPoint(const std::string& pageControl, int index);

  // ---- Keyboard
  // To the focused control. A focused list does what toolkit::ListInput::Key
  // does (OnKeyDown, then Esc presses the cancel button, then the list's own
  // keys), a letter or digit without ctrl searching the captions as
  // toolkit::TypeAhead does. Otherwise Escape presses the cancel button when
  // it can take it (no modifier held); the edit hears Enter, Backspace and
  // Escape as OnKeyPress; Enter and Space click a push or bitmap button. With
  // a menu open, keys go to it. Before the focused control the form takes
  // Tab and Shift+Tab (the tree's focus order), the page keys
  // (toolkit::FormCore::SwitchPageByKey), Shift+F10 and the menu key (as
  // ContextKey); a focused tab strip hears OnKeyDown, and Left and Right
  // pick the tab beside.
  bool PressKey(int key, dialog::ShiftState shift = {});
  bool PressKeyOn(const std::string& widget, int key, dialog::ShiftState shift = {});
  // Types code page 932 bytes into the edit, each raising OnKeyPress first;
  // stops when the edit loses the focus.
  bool TypeText(const std::string& edit, const std::string& text);
  bool Focus(const std::string& widget);

  // ---- Popup menus
  bool ChooseMenuItem(const std::string& item);  // closes the menu, then OnClick
  bool PressMenuAccessKey(char letter);
  void CloseMenu() { form_.CloseMenu(); }

  // ---- Window
  void ResizeClient(int width, int height) { form_.ResizeClient(width, height); }
  void ResizeWindow(int outerWidth, int outerHeight);
  bool DragSplitter(const std::string& splitter, int dx);

  // ---- Time
  void Wait(int milliseconds) { form_.headlessSystem().AdvanceTime(milliseconds); }

 private:
  bool Live();
  void PointerAt(HeadlessNode& node, int x, int y);
  void PickTabAt(HeadlessPageControl& pc, int index);

  HeadlessForm& form_;
};

}  // namespace velko::headless
