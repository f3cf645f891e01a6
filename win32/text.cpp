/*
 * Converts the program's strings between UTF-8 and UTF-16 and rebuilds line breaks for message
 * boxes and edit controls; MessageText and EditText both convert through Wide.
 */
#include "win32/text.h"

#include "win32/system_header.h"

namespace win32 {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) {
    return std::wstring();
  }
  // The first call has no buffer and returns just the number of UTF-16 units. With an explicit
  // length no terminator is counted, so "abc" gives 3.
  const int n =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& utf16) {
  if (utf16.empty()) {
    return std::string();
  }
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

std::wstring MessageText(const std::string& utf8) {
  const std::wstring wide = Wide(utf8);
  std::wstring out;
  for (size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\r') {
      out += L'\n';
      // A "\r\n" pair counts as one break: "a\r\nb" becomes "a\nb".
      if (i + 1 < wide.size() && wide[i + 1] == L'\n') {
        ++i;
      }
    } else {
      out += wide[i];
    }
  }
  return out;
}

std::wstring EditText(const std::vector<std::string>& lines) {
  std::wstring out;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Breaks go between lines, so none trails the last.
    if (i > 0) {
      out += L"\r\n";
    }
    out += Wide(lines[i]);
  }
  return out;
}

}  // namespace win32
