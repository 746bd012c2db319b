#pragma once
// A timer of any toolkit: its state and the one rule for restarting it. A
// toolkit's timer derives from TimerCore, says how to start and stop the
// platform's timer (Arm, Disarm) and calls Fire when that timer ticks.
//
// Re-enabling a running timer keeps its wait; SetInterval restarts a running
// timer's wait from now, even with the interval it has.
#include <string>

#include "dialog/form_tree.h"
#include "dialog/widgets.h"

namespace velko::toolkit {

class TimerCore : public dialog::Timer {
 public:
  explicit TimerCore(const dialog::TimerSpec& desc)
      : name_(desc.name), enabled_(desc.enabled), interval_(desc.interval) {}

  const std::string& Name() const override { return name_; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;
  int Interval() const override { return interval_; }
  void SetInterval(int milliseconds) override;
  int Tag() const override { return tag_; }
  void SetTag(int tag) override { tag_ = tag; }

  // Enabled with an interval that ticks.
  bool Ticking() const { return enabled_ && interval_ > 0; }

 protected:
  // The platform's timer: Arm (re)starts it to tick every `milliseconds`
  // from now, Disarm stops it. Neither is called from the constructor: the
  // toolkit's constructor calls ArmAsDesigned once it can arm.
  virtual void Arm(int milliseconds) = 0;
  virtual void Disarm() = 0;
  void ArmAsDesigned() { Apply(); }
  // The platform's timer ticked: OnTimer, when the timer still ticks. A
  // failure is reported, never thrown into the platform's event loop.
  void Fire() noexcept;

 private:
  void Apply();
  std::string name_;
  bool enabled_;
  int interval_;
  int tag_ = 0;
};

}  // namespace velko::toolkit
