/*
 * Reads and writes text files line by line through a C stream that the object owns. Reset or
 * Rewrite must open it before ReadLn or WriteLn, and both first close a stream still open.
 * TextFile's failures throw EInOutError, while FileExists and DeleteFile answer false.
 */
#include "platform/files.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

#include "platform/sysutils.h"

namespace platform {

TextFile::TextFile(std::string name) : name_(std::move(name)) {}

// A failed close goes unnoticed here; call Close to learn that buffered text was not written.
TextFile::~TextFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

void TextFile::Reset() {
  if (file_ != nullptr) {
    Close();
  }
  file_ = std::fopen(name_.c_str(), "rb");
  if (file_ == nullptr) {
    throw EInOutError("cannot open " + name_);
  }
}

void TextFile::Rewrite() {
  if (file_ != nullptr) {
    Close();
  }
  file_ = std::fopen(name_.c_str(), "wb");
  if (file_ == nullptr) {
    throw EInOutError("cannot create " + name_);
  }
}

std::string TextFile::ReadLn() {
  if (file_ == nullptr) {
    throw EInOutError("file not open");
  }
  std::string line;
  for (;;) {
    const int c = std::fgetc(file_);
    if (c == EOF) {
      if (std::ferror(file_) != 0) {
        throw EInOutError("cannot read " + name_);
      }
      // Text after the last line feed is returned as it stands, a trailing CR included.
      return line;
    }
    if (c == '\n') {
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

void TextFile::WriteLn(const std::string& text) {
  if (file_ == nullptr) {
    throw EInOutError("file not open");
  }
  if (std::fputs(text.c_str(), file_) == EOF || std::fputs("\r\n", file_) == EOF) {
    throw EInOutError("cannot write " + name_);
  }
}

void TextFile::Close() {
  if (file_ == nullptr) {
    throw EInOutError("file not open");
  }
  // Cleared first, because a stream is unusable even after a failed fclose and the destructor must
  // not close it again.
  std::FILE* f = std::exchange(file_, nullptr);
  if (std::fclose(f) != 0) {
    throw EInOutError("cannot close " + name_);
  }
}

bool FileExists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const std::string& name) {
  return std::remove(name.c_str()) == 0;
}

}  // namespace platform
