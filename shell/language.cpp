#include "shell/language.h"

#include <cstdint>
#include <cstring>

#include "shell/catalogue.h"

namespace shell {

namespace {

// A .mo file: a magic number, the format's revision, the number of messages, and the offsets of
// two tables of (length, offset) pairs, the texts and their translations, the texts sorted as
// strcmp orders them. Each string ends with a zero byte after its length.
class MoFile {
 public:
  explicit MoFile(const Catalogue& c) : data_(c.data), size_(c.size) {
    const uint32_t magic = Word(0);
    if (magic == 0xde120495U) {
      swapped_ = true;
    } else if (magic != 0x950412deU) {
      return;
    }
    count_ = Word(8);
    texts_ = Word(12);
    translations_ = Word(16);
    if (!TableFits(texts_) || !TableFits(translations_)) {
      count_ = 0;
    }
  }

  // The translation of TEXT, or nullptr.
  const char* Find(const char* text) const {
    uint32_t low = 0;
    uint32_t high = count_;
    while (low < high) {
      const uint32_t mid = low + (high - low) / 2;
      const char* s = At(texts_, mid);
      if (s == nullptr) {
        return nullptr;
      }
      const int order = std::strcmp(s, text);
      if (order == 0) {
        const char* t = At(translations_, mid);
        return t != nullptr && *t != '\0' ? t : nullptr;
      }
      if (order < 0) {
        low = mid + 1;
      } else {
        high = mid;
      }
    }
    return nullptr;
  }

 private:
  uint32_t Word(size_t at) const {
    if (at + 4 > size_) {
      return 0;
    }
    uint32_t w = 0;
    for (size_t i = 0; i < 4; ++i) {
      const size_t byte = swapped_ ? 3 - i : i;
      w |= static_cast<uint32_t>(data_[at + byte]) << (8 * i);
    }
    return w;
  }
  bool TableFits(uint32_t table) const { return table <= size_ && (size_ - table) / 8 >= count_; }
  // The string of entry I of TABLE, when it lies in the file with its zero byte.
  const char* At(uint32_t table, uint32_t i) const {
    const uint32_t length = Word(table + 8 * static_cast<size_t>(i));
    const uint32_t offset = Word(table + 8 * static_cast<size_t>(i) + 4);
    if (offset > size_ || size_ - offset <= length || data_[offset + length] != 0) {
      return nullptr;
    }
    return reinterpret_cast<const char*>(data_ + offset);
  }

  const unsigned char* data_;
  size_t size_;
  bool swapped_ = false;
  uint32_t count_ = 0;
  uint32_t texts_ = 0;
  uint32_t translations_ = 0;
};

// The catalogue in use; none while the texts are Russian. Set by the front end at start (and by
// a test that tries a language).
const Catalogue*& InUse() {
  static const Catalogue* inUse = nullptr;
  return inUse;
}

const Catalogue* CatalogueOf(std::string_view language) {
  for (const Catalogue& c : BuiltInCatalogues()) {
    if (language == c.language) {
      return &c;
    }
  }
  return nullptr;
}

}  // namespace

std::string LanguageOf(std::string_view tag) {
  std::string language;
  for (const char c : tag) {
    if (c == '_' || c == '-' || c == '.' || c == '@') {
      break;
    }
    language += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return language;
}

std::string ChooseLanguage(const std::vector<std::string>& wanted) {
  for (const std::string& tag : wanted) {
    std::string language = LanguageOf(tag);
    if (language == SourceLanguage || CatalogueOf(language) != nullptr) {
      SetLanguage(language);
      return language;
    }
  }
  SetLanguage(SourceLanguage);
  return std::string(SourceLanguage);
}

bool SetLanguage(std::string_view language) {
  InUse() = CatalogueOf(language);
  return InUse() != nullptr || language == SourceLanguage;
}

std::string_view Language() {
  return InUse() != nullptr ? InUse()->language : SourceLanguage;
}

std::vector<std::string_view> CatalogueLanguages() {
  std::vector<std::string_view> languages;
  for (const Catalogue& c : BuiltInCatalogues()) {
    languages.emplace_back(c.language);
  }
  return languages;
}

const char* Tr(const char* text) {
  if (InUse() == nullptr || text == nullptr || *text == '\0') {
    return text;
  }
  // The catalogue is read where it lies; nothing is copied.
  const char* translation = MoFile(*InUse()).Find(text);
  return translation != nullptr ? translation : text;
}

}  // namespace shell
