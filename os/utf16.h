// The system's texts on Windows are UTF-16, the program's UTF-8: the one conversion between
// them, for the file layer's names and the Windows front end's texts (built on Windows only).
#pragma once

#include <stdexcept>
#include <string>

namespace os {

// A text that is not UTF-8.
class NotUtf8 : public std::runtime_error {
 public:
  explicit NotUtf8(const std::string& message) : std::runtime_error(message) {}
};

// The UTF-16 form of a UTF-8 text; a text that is not UTF-8 raises NotUtf8.
std::wstring Wide(const std::string& utf8);
// The UTF-8 form of a UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Narrow(const std::wstring& utf16);

}  // namespace os
