// The free space of the working directory's drive and a clock for measuring time. The POSIX
// and the Windows builds each have their own implementation of this header.
#pragma once

#include <cstdint>

namespace os {

// Free bytes on the drive of the working directory, -1 when it cannot be read.
int64_t WorkingDriveFree();

// Milliseconds since some fixed moment, from a clock that only ever goes forward at a steady
// rate: a change of the time of day (by the user, a time server or summer time) does not
// move it.
int64_t MonotonicMilliseconds();

}  // namespace os
