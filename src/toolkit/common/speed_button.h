#pragma once
// The speed button of every toolkit: its pressed state and the group's rule.
// One outside a group (group index 0) springs back up; of a group, one is
// down at a time and the last one down stays down unless the group may be
// all up. A toolkit's speed button derives from SpeedButtonCore over its own
// widget base and shows the state (ShowDown); its native click calls Click.
#include "dialog/widgets.h"
#include "toolkit/common/form_core.h"

namespace velko::toolkit {

// Whether SetDown(requested) changes a button that is `down` now.
inline bool TakesDown(const dialog::WidgetSpec& button, bool down, bool requested) {
  if (requested == down || button.groupIndex == 0) return false;
  return requested || button.allowAllUp;
}
// What a click asks of a button that is `down` now.
inline bool DownAfterClick(const dialog::WidgetSpec& button, bool down) { return !down || !button.allowAllUp; }

// Base: the toolkit's widget for dialog::SpeedButton (a NodeWidget).
template <class Base>
class SpeedButtonCore : public Base {
 public:
  using Base::Base;
  bool Down() const override { return down_; }
  int GroupIndex() const override { return this->desc_.groupIndex; }
  // A button that goes down releases the others of its group.
  void SetDown(bool requested) override {
    if (!TakesDown(this->desc_, down_, requested)) return;
    Keep(requested);
    if (!requested) return;
    for (Node* n : this->core_->GroupOf(*this))
      if (auto* other = dynamic_cast<SpeedButtonCore*>(n); other && other != this && other->down_) other->Keep(false);
  }
  // The person's click: the group's rule, then OnClick.
  void Click() {
    SetDown(DownAfterClick(this->desc_, down_));
    ShowDown(down_);  // the native button may have changed its own state
    if (this->OnClick) this->OnClick(*this);
  }

 protected:
  virtual void ShowDown(bool /*down*/) {}

 private:
  void Keep(bool down) {
    down_ = down;
    ShowDown(down);
  }
  bool down_ = false;
};

}  // namespace velko::toolkit
