#include "toolkit/common/timer_core.h"

#include "toolkit/common/safely.h"

namespace velko::toolkit {

void TimerCore::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;  // a running timer keeps its wait
  enabled_ = enabled;
  Apply();
}

void TimerCore::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  Apply();
}

void TimerCore::Apply() {
  if (Ticking())
    Arm(interval_);
  else
    Disarm();
}

void TimerCore::Fire() noexcept {
  if (!Ticking()) return;
  Safely(name_.c_str(), [&] {
    if (OnTimer) OnTimer(*this);
  });
}

}  // namespace velko::toolkit
