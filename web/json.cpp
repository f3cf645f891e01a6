/*
 * Writes JSON by appending to one string and reads it by moving one position through a text. The
 * writer keeps a single flag, fresh_, that tells whether the next item needs a comma before it, so
 * its calls must come in document order. The reader's calls skip blanks first, then either consume
 * a token or report failure. Neither side checks the nesting of brackets, which is left to the
 * caller.
 */
#include "web/json.h"

#include <cstdio>

namespace web {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    // Where char is signed, the bytes of a UTF-8 sequence are negative and would pass for control
    // characters below 0x20 without this cast.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += ch;  // UTF-8 passes as it is
        }
    }
  }
  return out + "\"";
}

[[gnu::noinline]] Json& Json::Key(const char* name) {
  Separate();
  out_ += JsonString(name);
  out_ += ':';
  // The value that follows belongs to this key, so it must get no comma.
  fresh_ = true;
  return *this;
}

[[gnu::noinline]] Json& Json::Text(const std::string& value) {
  Separate();
  out_ += JsonString(value);
  return *this;
}

[[gnu::noinline]] Json& Json::Number(long long value) {
  Separate();
  out_ += std::to_string(value);
  return *this;
}

[[gnu::noinline]] Json& Json::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
  return *this;
}

[[gnu::noinline]] Json& Json::Open(char bracket) {
  Separate();
  out_ += bracket;
  fresh_ = true;
  return *this;
}

// No comma goes before a closing bracket, so Separate is not called. Clearing fresh_ gives the
// next sibling its comma, even after an empty object or array.
[[gnu::noinline]] Json& Json::Close(char bracket) {
  out_ += bracket;
  fresh_ = false;
  return *this;
}

[[gnu::noinline]] Json& Json::Object(
    const char* key, std::initializer_list<std::pair<const char*, const char*>> items) {
  if (key != nullptr) {
    Key(key);
  }
  Open('{');
  for (const auto& [name, text] : items) {
    Key(name).Text(text);
  }
  return Close('}');
}

[[gnu::noinline]] Json& Json::Texts(const char* key, const std::vector<std::string>& values) {
  Key(key).Open('[');
  for (const std::string& v : values) {
    Text(v);
  }
  return Close(']');
}

// Opening an array and writing the texts a and b gives ["a","b"]: Open leaves fresh_ set, so a
// gets no comma, and writing a clears it, so b gets one.
void Json::Separate() {
  if (!fresh_) {
    out_ += ',';
  }
  fresh_ = false;
}

namespace {

// The lead byte tells the length and each later byte carries six bits: 0x20AC takes the three-byte
// branch and gives E2 82 AC.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr unsigned kReplacement = 0xFFFD;

bool HighSurrogate(unsigned c) {
  return c >= 0xD800 && c < 0xDC00;
}

bool LowSurrogate(unsigned c) {
  return c >= 0xDC00 && c < 0xE000;
}

}  // namespace

void JsonReader::SkipBlanks() {
  while (at_ < text_.size() &&
         (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
    ++at_;
  }
}

// On a miss only blanks have been consumed, so the caller can go on to try another token.
bool JsonReader::Take(char c) {
  SkipBlanks();
  if (at_ < text_.size() && text_[at_] == c) {
    ++at_;
    return true;
  }
  return false;
}

bool JsonReader::AtEnd() {
  SkipBlanks();
  return at_ == text_.size();
}

std::optional<bool> JsonReader::Bool() {
  SkipBlanks();
  for (const bool value : {true, false}) {
    const std::string_view word = value ? "true" : "false";
    // The position never passes the end of the text, so substr cannot throw; at the end it yields
    // an empty view, which matches neither word.
    if (text_.substr(at_, word.size()) == word) {
      at_ += word.size();
      return value;
    }
  }
  return std::nullopt;
}

// The position moves past the number only on success. 0 and -12 are read, while 07, 12.5 and a
// lone minus sign give nothing.
std::optional<int> JsonReader::Int() {
  SkipBlanks();
  const bool minus = at_ < text_.size() && text_[at_] == '-';
  size_t end = at_ + (minus ? 1 : 0);
  int value = 0;
  int digits = 0;
  for (; end < text_.size() && text_[end] >= '0' && text_[end] <= '9'; ++end) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (++digits > 9) {
      return std::nullopt;
    }
    value = value * 10 + (text_[end] - '0');
  }
  // A fraction or an exponent makes it no integer; JSON writes no leading zeros.
  if (digits == 0 || (digits > 1 && text_[end - static_cast<size_t>(digits)] == '0') ||
      (end < text_.size() && (text_[end] == '.' || text_[end] == 'e' || text_[end] == 'E'))) {
    return std::nullopt;
  }
  at_ = end;
  return minus ? -value : value;
}

// Reads exactly four hex digits in either case. A wrong digit leaves the position after it, so a
// caller that wants to go on must restore the position itself.
std::optional<unsigned> JsonReader::Hex4() {
  if (text_.size() - at_ < 4) {
    return std::nullopt;
  }
  unsigned value = 0;
  for (int i = 0; i < 4; ++i) {
    const char c = text_[at_++];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value << 4 | digit;
  }
  return value;
}

// Bytes from 0x20 up are copied unchanged, so UTF-8 passes through undecoded. After a failure the
// position stays where reading stopped, inside the string.
std::optional<std::string> JsonReader::String() {
  if (!Take('"')) {
    return std::nullopt;
  }
  std::string out;
  while (at_ < text_.size()) {
    const char c = text_[at_++];
    if (c == '"') {
      return out;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
      return std::nullopt;  // a control character must come escaped
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (at_ == text_.size()) {
      return std::nullopt;
    }
    const char e = text_[at_++];
    switch (e) {
      case '"':
      case '\\':
      case '/':
        out += e;
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        std::optional<unsigned> code = Hex4();
        if (!code) {
          return std::nullopt;
        }
        if (HighSurrogate(*code) && text_.substr(at_, 2) == "\\u") {
          const size_t before = at_;
          at_ += 2;
          const std::optional<unsigned> low = Hex4();
          if (low && LowSurrogate(*low)) {
            *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
          } else {
            at_ = before;  // read again as a character of its own
            *code = kReplacement;
          }
        } else if (HighSurrogate(*code) || LowSurrogate(*code)) {
          *code = kReplacement;
        }
        AppendUtf8(out, *code);
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;  // no closing quote
}

}  // namespace web
