/*
 * Asks the system afresh on each call and keeps no state.
 */
#include <sys/statvfs.h>

#include <chrono>

#include "os/system.h"

namespace os {

int64_t WorkingDriveFree() {
  struct statvfs st {};
  if (::statvfs(".", &st) != 0) {
    return -1;
  }
  // f_bavail counts blocks of f_frsize bytes that unprivileged users may take.
  return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

int64_t MonotonicMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace os
