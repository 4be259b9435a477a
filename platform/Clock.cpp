#include "Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

double TickTimeOfDay(int64_t millisecondsSinceMidnight) {
  int64_t ticks = millisecondsSinceMidnight * 65536 / 3600000;
  ticks %= TicksPerDay;
  if (ticks < 0) ticks += TicksPerDay;
  return static_cast<double>(static_cast<float>(ticks * SecondsPerTick));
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
