// The timer rule every toolkit shares.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog/form_tree.h"
#include "toolkit/common/timer_core.h"

namespace velko::toolkit {
namespace {

// The timer core over a platform timer that only records what it is told.
class RecordedTimer : public TimerCore {
 public:
  explicit RecordedTimer(const dialog::TimerSpec& desc) : TimerCore(desc) { ArmAsDesigned(); }
  void Tick() { Fire(); }
  std::vector<std::string> calls;

 protected:
  void Arm(int milliseconds) override { calls.push_back("arm " + std::to_string(milliseconds)); }
  void Disarm() override { calls.push_back("disarm"); }
};

struct TimerStep {
  const char* name;
  bool enabled;  // at the start, with an interval of 100
  std::function<void(dialog::Timer&)> step;
  std::vector<std::string> calls;  // what the platform timer is told by the step
};

class TimerRule : public ::testing::TestWithParam<TimerStep> {};

TEST_P(TimerRule, TellsThePlatformTimer) {
  RecordedTimer timer({"Tmr", 100, GetParam().enabled});
  timer.calls.clear();
  GetParam().step(timer);
  EXPECT_EQ(timer.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TimerRule,
    ::testing::Values(
        TimerStep{"EnableRunning", true, [](dialog::Timer& t) { t.SetEnabled(true); }, {}},
        TimerStep{"EnableStopped", false, [](dialog::Timer& t) { t.SetEnabled(true); }, {"arm 100"}},
        TimerStep{"DisableRunning", true, [](dialog::Timer& t) { t.SetEnabled(false); }, {"disarm"}},
        TimerStep{"DisableStopped", false, [](dialog::Timer& t) { t.SetEnabled(false); }, {}},
        TimerStep{"SameIntervalRunning", true, [](dialog::Timer& t) { t.SetInterval(100); }, {"arm 100"}},
        TimerStep{"NewIntervalRunning", true, [](dialog::Timer& t) { t.SetInterval(40); }, {"arm 40"}},
        TimerStep{"NewIntervalStopped", false, [](dialog::Timer& t) { t.SetInterval(40); }, {"disarm"}},
        TimerStep{"ZeroIntervalRunning", true, [](dialog::Timer& t) { t.SetInterval(0); }, {"disarm"}},
        TimerStep{"TagOnly", true, [](dialog::Timer& t) { t.SetTag(7); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimerCore, ArmsWhenDesignedEnabledAndFiresOnlyWhileTicking) {
  RecordedTimer timer({"Tmr", 50, true});
  EXPECT_EQ(timer.calls, (std::vector<std::string>{"arm 50"}));
  int fired = 0;
  timer.OnTimer = [&](dialog::Timer&) { ++fired; };
  timer.Tick();
  timer.SetEnabled(false);
  timer.Tick();  // a tick the platform had queued before the stop
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace velko::toolkit
