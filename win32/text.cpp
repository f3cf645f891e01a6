/*
 * Converts the program's UTF-8 texts to the UTF-16 strings that message boxes and multi-line edits
 * take, each with its own kind of line break.
 */
#include "win32/text.h"

#include "win32/system_header.h"

namespace win32 {

std::wstring MessageText(const std::string& utf8) {
  const std::wstring wide = Wide(utf8);
  std::wstring out;
  for (size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\r') {
      out += L'\n';
      // A "\r\n" pair makes one break: "a\r\nb" gives "a\nb".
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
    if (i > 0) {
      out += L"\r\n";
    }
    out += Wide(lines[i]);
  }
  return out;
}

}  // namespace win32
