/*
 * Tracks whether a window may close and with what result, and runs a button's click so that its
 * handler's own close request takes precedence over the button's modal result.
 */
#include "toolkit/common/buttons.h"

namespace velko::toolkit {

bool CloseRequests::Ask(dialog::Window& window, dialog::ModalResult result) {
  ++count_;
  bool canClose = true;
  if (window.OnCloseQuery) window.OnCloseQuery(window, canClose);
  if (!canClose) return false;
  Force(result);
  return true;
}

void CloseRequests::Force(dialog::ModalResult result) {
  allowed_ = true;
  result_ = result;
}

void CloseRequests::NewShowing() {
  allowed_ = false;
  result_ = dialog::ModalResult::None;
}

void ClickThenClose(dialog::Button& button, dialog::ModalResult result, dialog::Window& window,
                    const CloseRequests& requests) {
  // Ask raises the count even when refused, so a refused request in OnClick is not followed by a
  // second one here. Force leaves the count alone, which is why Allowed is tested too.
  const int before = requests.Count();
  if (button.OnClick) button.OnClick(button);
  if (result != dialog::ModalResult::None && requests.Count() == before && !requests.Allowed()) window.Close(result);
}

}  // namespace velko::toolkit
