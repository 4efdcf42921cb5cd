// The real clock's time of day; its tick counter is each system's own (ClockTicks*.cpp).
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

#include "platform/system/System.h"

uint32_t TSystemClock::TimeOfDayMs() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const std::tm local = LocalTime(seconds);
  const auto sinceEpoch = now.time_since_epoch();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + millis);
}
