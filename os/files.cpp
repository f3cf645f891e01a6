// The part of the file layer that is the same on every system.
#include "os/files.h"

#include <utility>

#include "os/decimal.h"

namespace os {

TextFile::TextFile(std::string name) : name_(std::move(name)) {}

TextFile::~TextFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

void TextFile::Close() {
  if (file_ == nullptr) {
    throw FileError("file not open");
  }
  std::FILE* f = std::exchange(file_, nullptr);
  if (std::fclose(f) != 0) {
    throw FileError("cannot close " + name_);
  }
}

std::string TextFile::Bounded(std::string line) const {
  if (line.size() > MaxLineLength) {
    throw LineTooLong(name_ + ": a line longer than " + Decimal(MaxLineLength) + " characters");
  }
  return line;
}

}  // namespace os
