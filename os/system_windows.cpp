// The free space, the monotonic clock and the user's language on Windows.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#define UNICODE
#include <windows.h>

#include "os/system.h"

namespace os {

int64_t WorkingDriveFree() {
  ULARGE_INTEGER available{};
  // The working directory's drive, as the caller may use it (quotas included).
  if (::GetDiskFreeSpaceExW(L".", &available, nullptr, nullptr) == 0) {
    return -1;
  }
  return available.QuadPart > static_cast<ULONGLONG>(INT64_MAX)
             ? INT64_MAX
             : static_cast<int64_t>(available.QuadPart);
}

int64_t MonotonicMilliseconds() {
  // Milliseconds since the system started; a change of the time of day does not move it.
  return static_cast<int64_t>(::GetTickCount64());
}

std::vector<std::string> UserLanguages() {
  // The user's interface language, as a tag: "en-US". Its letters are ASCII.
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID id = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
  if (::LCIDToLocaleName(id, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
    return {};
  }
  std::string tag;
  for (const wchar_t* c = name; *c != L'\0'; ++c) {
    tag += *c < 0x80 ? static_cast<char>(*c) : '?';
  }
  return {tag};
}

}  // namespace os
