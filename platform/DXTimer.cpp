// The frame timer: minimum interval, lag count, measured rate, and the activation rule.
#include "platform/DXTimer.h"

#include <algorithm>
#include <climits>

void TDXTimer::SetEnabled(bool enabled) {
  Running = enabled;
  if (enabled) RestartClocks();
}

void TDXTimer::RestartClocks() {
  LastEvent = WindowStart = Clock.Milliseconds();
  WindowCount = 0;
}

void TDXTimer::Idle(bool applicationActive) {
  if (ActiveOnly && !applicationActive) {
    Suspended = true;
    return;
  }
  if (Suspended) {
    // Back from the background: the pause counts neither as lag nor in the measured rate.
    Suspended = false;
    RestartClocks();
  }
  if (!Running) return;
  const uint32_t now = Clock.Milliseconds();
  const uint32_t elapsed = now - LastEvent;  // unsigned: survives the tick counter wrapping
  if (elapsed < Interval) return;
  LastEvent = now;
  const uint32_t lag = std::max<uint32_t>(elapsed / std::max<uint32_t>(Interval, 1), 1);
  ++WindowCount;
  const uint32_t windowLength = now - WindowStart;
  if (windowLength >= 1000) {
    MeasuredFps = static_cast<int>((uint64_t{WindowCount} * 1000 + windowLength / 2) / windowLength);
    WindowStart = now;
    WindowCount = 0;
  }
  // Everything is recorded first: the handler may raise, and the next turn must still be sound.
  if (OnTimer) OnTimer(this, static_cast<int>(std::min<uint32_t>(lag, INT_MAX)));
}

uint32_t TDXTimer::MillisecondsUntilDue(bool applicationActive) const {
  if (!Running || (ActiveOnly && !applicationActive)) return UINT32_MAX;
  // Back from the background: the next idle turn restarts the clocks, so it should come at once.
  if (Suspended) return 0;
  const uint32_t elapsed = Clock.Milliseconds() - LastEvent;
  return elapsed >= Interval ? 0 : Interval - elapsed;
}
