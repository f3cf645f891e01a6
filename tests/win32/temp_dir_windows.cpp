/*
 * Makes a directory by overwriting the trailing XXXXXX in the caller's buffer with six digits, and
 * tries again while a directory of that name already exists.
 */
#include "tests/win32/temp_dir_windows.h"

#include <windows.h>

#include <cstring>
#include <string>

char* mkdtemp(char* name) {
  const size_t n = std::strlen(name);
  if (n < 6 || std::strcmp(name + n - 6, "XXXXXX") != 0) {
    return nullptr;
  }
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const unsigned value =
        (::GetCurrentProcessId() * 7919U + ::GetTickCount() + ++counter) % 1000000U;
    std::string digits = std::to_string(value);
    // Zero padding keeps the suffix at six characters: 42 becomes 000042.
    digits.insert(0, 6 - digits.size(), '0');
    std::memcpy(name + n - 6, digits.data(), 6);
    if (::CreateDirectoryA(name, nullptr) != 0) {
      return name;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS) {
      return nullptr;
    }
  }
  return nullptr;
}
