// A whole number as decimal digits, as std::to_string writes it, without the C library's
// formatted output (which the browser's module would otherwise carry only for this).
#pragma once

#include <charconv>
#include <concepts>
#include <string>

namespace os {

template <std::integral Number>
std::string Decimal(Number value) {
  char digits[24];  // the longest 64-bit number with its sign
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, end.ptr);
}

}  // namespace os
