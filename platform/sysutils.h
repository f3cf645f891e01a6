// Text and integer conversion with the rules the settings file and dialog rely on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// Base of the program's own exceptions.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A text that does not convert into an integer.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A failed file operation.
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// 32-bit signed decimal.
std::string IntToStr(int32_t value);

// Leading blanks and a sign are allowed; `$`, `x`, `X`, `0x` or `0X` introduce hexadecimal
// digits. Anything else (an empty text, characters after the number, a value outside the
// 32-bit range) raises EConvertError.
int32_t StrToInt(const std::string& text);

}  // namespace platform
