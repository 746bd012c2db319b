#pragma once
// How buttons and the window's close requests behave on every toolkit.
#include "dialog/form_tree.h"
#include "dialog/widgets.h"
#include "toolkit/common/form_core.h"

namespace velko::toolkit {

// The close requests of a window (OK, Cancel, Esc, the close box): counted,
// and whether one was allowed in the current showing and with what result.
class CloseRequests {
 public:
  // Asks OnCloseQuery; true, with the result kept, when it allows the close.
  bool Ask(dialog::Window& window, dialog::ModalResult result);
  // Closes without asking (a window that must go).
  void Force(dialog::ModalResult result);
  void NewShowing();  // nothing allowed yet, no result
  void ShowingEnded() { allowed_ = false; }  // the result stays readable
  int Count() const { return count_; }
  bool Allowed() const { return allowed_; }
  dialog::ModalResult Result() const { return result_; }

 private:
  int count_ = 0;
  bool allowed_ = false;
  dialog::ModalResult result_ = dialog::ModalResult::None;
};

// A push or bitmap button that a click or the Esc key presses.
class Pressable {
 public:
  virtual ~Pressable() = default;
  // False when it cannot take the press now (hidden, disabled, the form going).
  virtual bool Press() = 0;
};

// A button's click: OnClick, then the window closes with the button's modal
// result unless OnClick asked to close already.
void ClickThenClose(dialog::Button& button, dialog::ModalResult result, dialog::Window& window,
                    const CloseRequests& requests);

}  // namespace velko::toolkit
