// The POSIX monotonic clock read straight from the system, for the clock of the program and the
// seed of the new files' names. std::chrono's steady clock would bring the browser's module its
// exception and the C library's formatted output, for a failure this clock never has.
#pragma once

#include <time.h>

#include <cstdint>

namespace os {

// The reading's type is the one clock_gettime fills.
template <typename Reading>
int64_t ReadNanoseconds(int (*read)(clockid_t, Reading*)) {
  Reading now{};
  read(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + static_cast<int64_t>(now.tv_nsec);
}

// Nanoseconds since some fixed moment, from a clock that only goes forward.
inline int64_t MonotonicNanoseconds() {
  return ReadNanoseconds(::clock_gettime);
}

}  // namespace os
