// The millisecond clock the frame timer and the asteroids' random seed read; tests inject their own.
#pragma once
#include <cstdint>

class TClock {
 public:
  virtual ~TClock() = default;
  // Milliseconds since an arbitrary start; read by the frame timer on every idle turn.
  virtual uint32_t Milliseconds() = 0;
  // Time of day in milliseconds (hours, minutes, seconds, milliseconds); seeds the asteroids.
  virtual uint32_t TimeOfDayMs() = 0;
};

// The real clock: SDL's tick counter and the local time of day.
class TSystemClock : public TClock {
 public:
  uint32_t Milliseconds() override;
  uint32_t TimeOfDayMs() override;
};

// A clock that moves only when told to; the headless driver and the tests own one.
class TManualClock : public TClock {
 public:
  uint32_t Now = 0;
  uint32_t TimeOfDay = 0;
  uint32_t Milliseconds() override { return Now; }
  uint32_t TimeOfDayMs() override { return TimeOfDay; }
  void Advance(uint32_t ms) { Now += ms; TimeOfDay += ms; }
};
