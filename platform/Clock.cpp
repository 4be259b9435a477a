/*
 * Reads the local time of day in milliseconds and converts such counts to clock ticks, 65536 to
 * the hour, by integer arithmetic.
 */
#include "Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

double TickTimeOfDay(int64_t millisecondsSinceMidnight) {
  constexpr int64_t Day = 86400 * int64_t{1000};
  int64_t ms = millisecondsSinceMidnight % Day;
  // The remainder keeps the sign of a negative count, so -1 becomes 86399999, the last millisecond
  // of the day.
  if (ms < 0) ms += Day;
  const int64_t ticks = ms * 65536 / 3600000;
  return static_cast<double>(static_cast<float>(static_cast<double>(ticks) * SecondsPerTick));
}

int64_t MillisecondsToNextTick(int64_t millisecondsSinceMidnight) {
  const int64_t ms = millisecondsSinceMidnight;
  const int64_t tick = ms * 65536 / 3600000;
  // Rounded up, so that the result already lies in the next tick: from 0, tick 1 begins at 54.93
  // ms and gives 55.
  const int64_t next = ((tick + 1) * 3600000 + 65535) / 65536;
  return std::max<int64_t>(1, next - ms);
}

int64_t LocalMillisecondsSinceMidnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * int64_t{1000} + ms;
}

int64_t WholeMilliseconds(double milliseconds) {
  // The default floating-point environment rounds to the nearest, ties to even.
  return static_cast<int64_t>(std::nearbyint(milliseconds));
}
