// The time of day as the PC's clock gave it.
#pragma once

#include <cstdint>

constexpr double SecondsPerTick = 3600.0 / 65536.0;

// Seconds since midnight, rounded down to a whole tick, for a count of
// milliseconds since midnight (wrapping at a day).
double TickTimeOfDay(int64_t millisecondsSinceMidnight);
// How many milliseconds after millisecondsSinceMidnight the next tick begins
// (at least 1).
int64_t MillisecondsToNextTick(int64_t millisecondsSinceMidnight);
// Milliseconds since local midnight now.
int64_t LocalMillisecondsSinceMidnight();
// A length in milliseconds (finite, at least 0) as a whole number of them:
// the nearest, halves to the even neighbour (2.5 gives 2, 3.5 gives 4), as
// the shell rounds everywhere.
int64_t WholeMilliseconds(double milliseconds);
