#include <sys/statvfs.h>

#include <ctime>

#include "os/system.h"

namespace os {

int64_t WorkingDriveFree() {
  struct statvfs st {};
  if (::statvfs(".", &st) != 0) {
    return -1;
  }
  return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

TimeOfDay LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace os
