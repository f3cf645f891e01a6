// Text and integer conversion with the rules the settings file and dialog rely on.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace shell {

// A text that does not convert into an integer.
class ConvertError : public std::runtime_error {
 public:
  explicit ConvertError(const std::string& message) : std::runtime_error(message) {}
};

// 32-bit signed decimal.
std::string IntToStr(int32_t value);

// Leading blanks and a sign are allowed; `$`, `x`, `X`, `0x` or `0X` introduce hexadecimal
// digits. Anything else (an empty text, characters after the number, a value outside the
// 32-bit range) raises ConvertError.
int32_t StrToInt(const std::string& text);

}  // namespace shell
