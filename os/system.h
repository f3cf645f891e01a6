// The free space of the working directory's drive and the local time of day. The POSIX and
// the Windows builds each have their own implementation of this header.
#pragma once

#include <cstdint>

namespace os {

// Local time of day, broken into its parts.
struct TimeOfDay {
  int32_t Hour = 0;    // 0..23
  int32_t Minute = 0;  // 0..59
  int32_t Second = 0;  // 0..59
};

// Free bytes on the drive of the working directory, -1 when it cannot be read.
int64_t WorkingDriveFree();

TimeOfDay LocalTime();

}  // namespace os
