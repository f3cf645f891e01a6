/*
 * Turns 32-bit integers into text and back; parsing runs once from left to right, and every
 * rejected text leaves through Fail with a ConvertError.
 */
#include "shell/convert.h"

#include <cstddef>

#include "os/decimal.h"

namespace shell {

std::string IntToStr(int32_t value) {
  return os::Decimal(value);
}

namespace {

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (hex && c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (hex && c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

[[noreturn]] void Fail(const std::string& text) {
  throw ConvertError("'" + text + "' is not a valid integer value");
}

}  // namespace

int32_t StrToInt(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') {
    ++i;
  }
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Without this test a bare sign or prefix, such as "-" or "0x", would pass as 0.
  if (i == n) {
    Fail(text);
  }
  const int base = hex ? 16 : 10;
  // "-2147483648" passes but "2147483648" fails, and so does "$FFFFFFFF", which is not read as -1.
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t magnitude = 0;
  for (; i < n; ++i) {
    const int digit = DigitValue(text[i], hex);
    if (digit < 0) {
      Fail(text);
    }
    magnitude = magnitude * base + digit;
    // Testing after each digit keeps the 64-bit magnitude from overflowing, however long the text.
    if (magnitude > limit) {
      Fail(text);
    }
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace shell
