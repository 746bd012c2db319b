#pragma once
// The rename editor of every toolkit: the text it holds is always one code
// page 932 can hold. A typed character that it cannot hold is refused with
// a warning and the editor shows the text it had (never stored as '?').
// A toolkit's editor derives from EditCore over its own widget base, shows
// the text (ShowText, RestoreText) and hands on the person's edits.
#include <optional>
#include <string>

#include "dialog/widgets.h"
#include "toolkit/common/edit_rules.h"

namespace velko::toolkit {

// Base: the toolkit's widget for dialog::Edit (a NodeWidget).
template <class Base>
class EditCore : public Base {
 public:
  using Base::Base;
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override {
    text_ = text;
    ShowText(text);
  }

  // The person changed the text; nullopt: it holds a character code page
  // 932 cannot hold.
  void Edited(const std::optional<std::string>& typed) {
    if (typed) {
      text_ = *typed;
      return;
    }
    RestoreText(text_);
    ShowUnencodableInput();
  }
  void KeyPressed(char key) {
    if (this->OnKeyPress) this->OnKeyPress(*this, key);
  }
  void FocusLeft() {
    if (this->OnExit) this->OnExit(*this);
  }

 protected:
  virtual void ShowText(const std::string& /*text*/) {}
  // Shows the text kept after a refused edit, the caret where it was.
  virtual void RestoreText(const std::string& text) { ShowText(text); }

 private:
  std::string text_;
};

}  // namespace velko::toolkit
