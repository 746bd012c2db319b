#pragma once
// One set of gesture scripts run on every toolkit: each toolkit builds the
// same small form and performs the gestures with its own native input (a
// Driver); the notifications the widgets raise are logged as text and must
// be the same on all of them.
#include <memory>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"

namespace velko::conformance {

// Key codes as the widgets report them in OnKeyDown.
namespace vk = dialog::key;

// The form every toolkit builds: one list with check boxes, a page control
// of three sheets, a Cancel button kept at the bottom right, one timer.
const dialog::FormTree& ConformanceForm();
inline constexpr const char* kList = "List";
inline constexpr const char* kPages = "Pages";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kTimer = "Timer";

// A person's input, performed the way the toolkit's own window receives it.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual dialog::FormInstance& Form() = 0;
  // A left click on a row's check box.
  virtual void ClickCheckBox(dialog::ListView& list, int row) = 0;
  // A left click on a row's caption, with shift / ctrl held as given.
  virtual void ClickRow(dialog::ListView& list, int row, dialog::ShiftState mods) = 0;
  // A left press in the list's empty space below the rows, dragged to a
  // row's caption and released there.
  virtual void Band(dialog::ListView& list, int toRow, dialog::ShiftState mods) = 0;
  // A key pressed and released on a widget that has the keyboard focus.
  virtual void Key(dialog::Widget& widget, int key, dialog::ShiftState mods) = 0;
  // A right click on a row's caption.
  virtual void RightClick(dialog::ListView& list, int row) = 0;
  // A left click on a tab.
  virtual void ClickTab(dialog::PageControl& pages, int index) = 0;
  // The window's client area resized by the person.
  virtual void ResizeClient(int width, int height) = 0;
  // Lets the toolkit run (timers fire) for a time.
  virtual void Wait(int milliseconds) = 0;
};

// Each toolkit's test program defines this: its form of ConformanceForm(),
// shown, with a driver over it.
std::unique_ptr<Driver> MakeDriver();

}  // namespace velko::conformance
