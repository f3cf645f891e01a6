/*
 * Answers from statvfs, the monotonic clock and the environment, keeping no state between calls.
 * An empty variable counts as unset.
 */
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "os/monotonic_posix.h"
#include "os/system.h"

namespace os {

int64_t WorkingDriveFree() {
  struct statvfs st {};
  if (::statvfs(".", &st) != 0) {
    return -1;
  }
  // Blocks open to ordinary users, in units of f_frsize; widened before multiplying so that large
  // drives do not overflow.
  return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

int64_t MonotonicMilliseconds() {
  return MonotonicNanoseconds() / 1000000;
}

std::vector<std::string> UserLanguages() {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string_view(value != nullptr ? value : "");
  };
  std::string_view locale = variable("LC_ALL");
  if (locale.empty()) {
    locale = variable("LC_MESSAGES");
  }
  if (locale.empty()) {
    locale = variable("LANG");
  }
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
    return {};
  }
  std::vector<std::string> languages;
  const std::string_view list = variable("LANGUAGE");
  size_t from = 0;
  // Empty entries are skipped: "a::b" gives a and b. An empty list passes once and adds nothing,
  // leaving the locale alone.
  while (from <= list.size()) {
    const size_t end = std::min(list.find(':', from), list.size());
    if (end > from) {
      languages.emplace_back(list.substr(from, end - from));
    }
    from = end + 1;
  }
  languages.emplace_back(locale);
  return languages;
}

}  // namespace os
