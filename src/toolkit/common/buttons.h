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

// Speed buttons: one outside a group (group index 0) springs back up; of a
// group, one is down at a time and the last one down stays down unless the
// group may be all up.
// Whether SetDown(requested) changes a button that is `down` now.
bool TakesDown(const dialog::WidgetSpec& button, bool down, bool requested);
// What a click asks of a button that is `down` now.
inline bool DownAfterClick(const dialog::WidgetSpec& button, bool down) { return !down || !button.allowAllUp; }

// SetDown of a toolkit's speed button B (a Node with Down() and Keep(bool),
// which stores and shows the state): the group's rules, and a button that
// goes down releases the others of its group.
template <class B>
void SetSpeedButtonDown(FormCore& form, B& button, bool requested) {
  if (!TakesDown(button.desc(), button.Down(), requested)) return;
  button.Keep(requested);
  if (!requested) return;
  for (Node* n : form.GroupOf(button))
    if (auto* other = dynamic_cast<B*>(n); other && other->Down()) other->Keep(false);
}

}  // namespace velko::toolkit
