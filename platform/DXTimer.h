// The frame timer: raises OnTimer from the application's idle turns, at most once per Interval ms.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/Clock.h"
#include "base/Object.h"

class TDXTimer : public TObject {
 public:
  explicit TDXTimer(TClock& clock) : Clock(clock) {}

  // Minimum milliseconds between events; 0 raises an event on every idle turn.
  uint32_t Interval = 1000;
  // While true the timer stops when the application loses activation.
  bool ActiveOnly = true;
  bool Enabled() const { return Running; }
  // Setting true (re)starts the clocks.
  void SetEnabled(bool enabled);
  // Events per second over the last measuring window of at least 1000 ms, rounded.
  int MeasuredFps = 0;

  std::function<void(TObject* sender, int lagCount)> OnTimer;

  // One idle turn of the application; raises OnTimer when due. Called by the message loop.
  void Idle(bool applicationActive);
  // Milliseconds until the next event is due (0 when due now); the loop sleeps that long at most.
  // Returns UINT32_MAX when the timer cannot fire.
  uint32_t MillisecondsUntilDue(bool applicationActive) const;

 private:
  TClock& Clock;
  bool Running = false;
  bool Suspended = false;  // an idle turn found the application inactive (ActiveOnly)
  uint32_t LastEvent = 0;
  uint32_t WindowStart = 0;
  uint32_t WindowCount = 0;
  void RestartClocks();
};
