// JSON, the one form of every text that passes between the module and the page: a writer for
// what the module sends, and a reader for what the page sends back.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace web {

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

// A JSON text under construction: keys, values, and objects and arrays opened and closed in
// order; commas come by themselves. Every step is a call of its own, out of line: the page's
// texts are many and the code for each stays one call.
class Json {
 public:
  Json& Key(const char* name);
  Json& Text(const std::string& value);
  Json& Number(long long value);
  Json& Bool(bool value);
  Json& Open(char bracket);
  Json& Close(char bracket);
  // Pairs of a key and a text, in an object of their own under the key (none in an array).
  Json& Object(const char* key, std::initializer_list<std::pair<const char*, const char*>> items);
  // An array of texts under the key.
  Json& Texts(const char* key, const std::vector<std::string>& values);
  const std::string& Out() const { return out_; }

 private:
  void Separate();
  std::string out_;
  bool fresh_ = true;
};

// Reads a JSON text from its start, one token at a time; blanks between tokens are skipped.
// A read that does not find what it asks for returns false or nothing; the caller gives up.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}
  // Takes the punctuation mark c ('[', ']', '{', '}', ',', ':') when it comes next.
  bool Take(char c);
  // A string, its escapes undone (\uXXXX as UTF-8; a lone surrogate becomes U+FFFD).
  std::optional<std::string> String();
  std::optional<bool> Bool();
  // An integer of at most nine digits, with or without a minus sign (no fraction, no exponent).
  std::optional<int> Int();
  // Whether only blanks are left.
  bool AtEnd();

 private:
  void SkipBlanks();
  std::optional<unsigned> Hex4();
  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace web
