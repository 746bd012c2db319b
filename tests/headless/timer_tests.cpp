// The clock: tick count, timers falling due in order, intervals re-read
// after each tick.
#include <functional>
#include <stdexcept>

#include "test_form.h"
#include "report/message_box.h"

namespace velko::headless {
namespace {

// Checks how the form's two timers fall due as g.Wait moves the headless clock forward. The
// fixture hooks both timers to one handler, which logs the timer's name and the elapsed time into
// ticks and then passes the timer on to onTick. There a test can change an interval, stop a timer
// or throw. The log entry is made before onTick runs, so a tick whose handler throws is still in
// the log.
class Clock : public FormTest {
 protected:
  Clock() {
    for (const char* n : {"TmrLvItem", "TmrImgProp"}) {
      HeadlessTimer& t = form.TimerNamed(n);
      t.OnTimer = [this](dialog::Timer& timer) {
        ticks.push_back(timer.Name() + "@" + std::to_string(form.headlessSystem().Elapsed()));
        // onTick stays empty in tests that only watch the log, and calling an empty std::function
        // would throw.
        if (onTick) onTick(timer);
      };
    }
  }
  HeadlessTimer& Lv() { return form.TimerNamed("TmrLvItem"); }
  HeadlessTimer& Img() { return form.TimerNamed("TmrImgProp"); }
  Events ticks;
  std::function<void(dialog::Timer&)> onTick;
};

TEST_F(Clock, TimersStartOffWithTheirIntervals) {
  EXPECT_FALSE(Lv().Enabled());
  EXPECT_EQ(Lv().Interval(), 100);
  EXPECT_EQ(Img().Interval(), 300);
  g.Wait(1000);
  EXPECT_TRUE(ticks.empty());
}

TEST_F(Clock, TicksFallDueInOrderTiesInCreationOrder) {
  // TmrImgProp is enabled first on purpose: at 300 both timers are due, and TmrLvItem still ticks
  // first, so the order of enabling does not decide the tie.
  Img().SetEnabled(true);
  Lv().SetEnabled(true);
  g.Wait(250);
  // The 50 already waited since the tick at 200 carry over into this call, so the next tick comes
  // at 300, not at 350.
  g.Wait(100);
  EXPECT_EQ(ticks, (Events{"TmrLvItem@100", "TmrLvItem@200", "TmrLvItem@300", "TmrImgProp@300"}));
  EXPECT_EQ(form.headlessSystem().Elapsed(), 350u);
}

TEST_F(Clock, NextTickWaitsForTheIntervalSetDuringThisOne) {
  int n = 0;
  onTick = [&](dialog::Timer& t) {
    // The first tick at 100 sets the interval to 30, so the next ones come at 100 + 30 = 130 and
    // at 160, where the third tick stops the timer.
    if (++n == 1) t.SetInterval(30);
    if (n == 3) t.SetEnabled(false);
  };
  Lv().SetEnabled(true);
  g.Wait(500);
  EXPECT_EQ(ticks, (Events{"TmrLvItem@100", "TmrLvItem@130", "TmrLvItem@160"}));
  // Stopping keeps the interval; a new run waits for it first.
  Lv().SetEnabled(true);
  g.Wait(30);
  // The clock ran on to 500 after the timer stopped at 160, so the new run is due at 500 + 30.
  EXPECT_EQ(ticks.back(), "TmrLvItem@530");
}

TEST_F(Clock, OneTimerStoppingTheOtherInItsTick) {
  onTick = [&](dialog::Timer& t) {
    if (t.Name() == "TmrLvItem") Img().SetEnabled(false);
  };
  // Both timers are now due at 100. TmrLvItem ticks first and stops the other, whose tick due at
  // the same moment must then be dropped.
  Img().SetInterval(100);
  Img().SetEnabled(true);
  Lv().SetEnabled(true);
  g.Wait(100);
  EXPECT_EQ(ticks, (Events{"TmrLvItem@100"}));
  EXPECT_FALSE(Img().Enabled());
}

TEST_F(Clock, ChangingTheIntervalOfARunningTimerCountsAnew) {
  Img().SetEnabled(true);
  g.Wait(200);
  Img().SetInterval(150);
  // The wait restarts at 200, so the tick is due at 350. This call ends at 349 and passes 300,
  // where the old interval would have ticked.
  g.Wait(149);
  EXPECT_TRUE(ticks.empty());
  g.Wait(1);
  EXPECT_EQ(ticks, (Events{"TmrImgProp@350"}));
}

TEST_F(Clock, EnablingARunningTimerAgainKeepsItsWait) {
  Img().SetEnabled(true);
  g.Wait(200);
  // The due time stays at 300; a restart here would move it to 500.
  Img().SetEnabled(true);
  g.Wait(100);
  EXPECT_EQ(ticks, (Events{"TmrImgProp@300"}));
}

TEST_F(Clock, TheSameIntervalAgainRestartsARunningTimer) {
  Img().SetEnabled(true);
  g.Wait(200);
  // Setting an equal value is not a no-op: the wait starts over at 200 and ends at 500.
  Img().SetInterval(300);
  g.Wait(299);
  EXPECT_TRUE(ticks.empty());
  g.Wait(1);
  EXPECT_EQ(ticks, (Events{"TmrImgProp@500"}));
}

// A failing tick handler is reported; the clock and the other timers go on.
TEST_F(Clock, AFailingTickIsReportedNotThrown) {
  // Routes message boxes to the scripted ones for this scope, so that the reports can be counted
  // below.
  report::ScopedMessageBoxPort boxes(&form.headlessSystem().Boxes());
  onTick = [&](dialog::Timer& t) {
    if (t.Name() == "TmrLvItem") throw std::runtime_error("broken tick");
  };
  Lv().SetEnabled(true);
  Img().SetEnabled(true);
  EXPECT_NO_THROW(g.Wait(300));
  EXPECT_EQ(ticks, (Events{"TmrLvItem@100", "TmrLvItem@200", "TmrLvItem@300", "TmrImgProp@300"}));
  // One box for each of the three ticks of TmrLvItem; the tick of TmrImgProp at 300 does not throw
  // and adds none.
  ASSERT_EQ(form.headlessSystem().Boxes().Boxes().size(), 3u);
  EXPECT_NE(form.headlessSystem().Boxes().Boxes()[0].request.text.find("TmrLvItem"), std::string::npos);
}

TEST_F(Clock, TickCountIsSettableAndWraps) {
  HeadlessSystem& sys = form.headlessSystem();
  sys.SetTickCount(0xFFFFFFF0u);
  Lv().SetEnabled(true);
  g.Wait(40);
  // 16 steps take the count from 0xFFFFFFF0 past its 32-bit end to 0, and the remaining 24 make
  // 0x18.
  EXPECT_EQ(sys.TickCount(), 0x18u);
  g.Wait(60);
  // 40 + 60 reaches the interval of 100, so the wrap in between neither loses nor repeats the
  // tick.
  EXPECT_EQ(ticks.size(), 1u);
  EXPECT_THROW(g.Wait(-1), std::invalid_argument);
}

}  // namespace
}  // namespace velko::headless
