// The frame timer on a hand-moved clock: interval, lag count, measured rate, enabling, activation.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/DXTimer.h"

namespace {

struct TimerTest : ::testing::Test {
  TManualClock Clock;
  TDXTimer Timer{Clock};
  std::vector<int> Lags;  // LagCount of every event, in order

  TimerTest() { Timer.OnTimer = [this](TObject*, int lagCount) { Lags.push_back(lagCount); }; }
  void Start(uint32_t intervalMs) {
    Timer.Interval = intervalMs;
    Timer.SetEnabled(true);
  }
  // count idle turns, the clock moving stepMs before each.
  void Turns(int count, uint32_t stepMs, bool active = true) {
    for (int i = 0; i < count; ++i) {
      Clock.Advance(stepMs);
      Timer.Idle(active);
    }
  }
};

TEST_F(TimerTest, DisabledTimerNeverFires) {
  Timer.Interval = 0;
  Turns(5, 10);
  EXPECT_TRUE(Lags.empty());
  EXPECT_EQ(Timer.MillisecondsUntilDue(true), UINT32_MAX);
}

TEST_F(TimerTest, IntervalZeroFiresOnEveryIdleTurnWithLagAtLeastOne) {
  Start(0);
  Turns(3, 0);
  Turns(1, 5);
  EXPECT_EQ(Lags, (std::vector<int>{1, 1, 1, 5}));
  EXPECT_EQ(Timer.MillisecondsUntilDue(true), 0u);
}

TEST_F(TimerTest, IntervalIsTheMinimumTimeBetweenEvents) {
  Start(100);
  Turns(9, 10);
  EXPECT_TRUE(Lags.empty());
  EXPECT_EQ(Timer.MillisecondsUntilDue(true), 10u);
  Turns(1, 10);
  EXPECT_EQ(Lags, std::vector<int>{1});
  // A late turn fires once, and the next interval counts from that turn, not from the due time.
  Turns(1, 150);
  Turns(1, 99);
  EXPECT_EQ(Lags, (std::vector<int>{1, 1}));
  Turns(1, 1);
  EXPECT_EQ(Lags, (std::vector<int>{1, 1, 1}));
}

TEST_F(TimerTest, LongPauseGivesOneEventWithTheLagCount) {
  Start(16);
  Turns(1, 1000);
  EXPECT_EQ(Lags, std::vector<int>{62});  // 1000 div 16
  Turns(1, 15);
  EXPECT_EQ(Lags.size(), 1u);
}

TEST_F(TimerTest, MeasuredFpsIsRoundedOverWindowsOfAtLeastOneSecond) {
  struct Case {
    uint32_t StepMs;
    int EventsToFirstWindow;
    int Fps;
  };
  // 400 ms: 3 events in 1200 ms = 2.5, rounded up; 700 ms: 2 in 1400 = 1.43.
  const Case cases[] = {{100, 10, 10}, {400, 3, 3}, {300, 4, 3}, {700, 2, 1}, {1500, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.StepMs);
    TManualClock clock;
    TDXTimer timer(clock);
    timer.Interval = 0;
    timer.SetEnabled(true);
    for (int i = 1; i < c.EventsToFirstWindow; ++i) {
      clock.Advance(c.StepMs);
      timer.Idle(true);
    }
    EXPECT_EQ(timer.MeasuredFps, 0);
    clock.Advance(c.StepMs);
    timer.Idle(true);
    EXPECT_EQ(timer.MeasuredFps, c.Fps);
  }
}

TEST_F(TimerTest, MeasuringStartsAFreshWindow) {
  Start(0);
  Turns(10, 100);
  EXPECT_EQ(Timer.MeasuredFps, 10);
  Turns(4, 250);
  EXPECT_EQ(Timer.MeasuredFps, 4);
}

TEST_F(TimerTest, EnablingRestartsTheClocksAndDisablingStops) {
  Start(100);
  Turns(1, 90);
  Timer.SetEnabled(true);
  Turns(1, 20);
  EXPECT_TRUE(Lags.empty());
  Turns(1, 80);
  EXPECT_EQ(Lags, std::vector<int>{1});
  Timer.SetEnabled(false);
  Turns(3, 500);
  EXPECT_EQ(Lags.size(), 1u);
}

TEST_F(TimerTest, ActiveOnlyFreezesWhileInactiveAndRestartsOnReactivation) {
  Start(100);
  Turns(5, 100, false);
  EXPECT_TRUE(Lags.empty());
  EXPECT_EQ(Timer.MillisecondsUntilDue(false), UINT32_MAX);
  EXPECT_EQ(Timer.MillisecondsUntilDue(true), 0u);  // the next turn restarts the clocks
  // Back in front: the 500 ms in the background are neither lag nor an immediate event.
  Turns(1, 0);
  EXPECT_TRUE(Lags.empty());
  Turns(1, 100);
  EXPECT_EQ(Lags, std::vector<int>{1});
}

TEST_F(TimerTest, WithoutActiveOnlyTheTimerRunsInTheBackground) {
  Timer.ActiveOnly = false;
  Start(100);
  Turns(3, 100, false);
  EXPECT_EQ(Lags, (std::vector<int>{1, 1, 1}));
}

TEST_F(TimerTest, TickCounterWrapAroundKeepsTheInterval) {
  Clock.Now = UINT32_MAX - 50;
  Start(100);
  Turns(1, 99);
  EXPECT_TRUE(Lags.empty());
  Turns(1, 1);
  EXPECT_EQ(Lags, std::vector<int>{1});
}

TEST_F(TimerTest, ARaisingHandlerLeavesTheTimerConsistent) {
  Start(100);
  Timer.OnTimer = [](TObject*, int) { throw std::runtime_error("frame failed"); };
  Clock.Advance(100);
  EXPECT_THROW(Timer.Idle(true), std::runtime_error);
  EXPECT_EQ(Timer.MillisecondsUntilDue(true), 100u);
}

}  // namespace
