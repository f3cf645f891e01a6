// Text files and file operations in the working directory.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// A text file opened either for reading or for writing. Every failure raises EInOutError.
class TextFile {
 public:
  explicit TextFile(std::string name);
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  // Opens an existing file for reading.
  void Reset();
  // Creates the file, emptying any old content, for writing.
  void Rewrite();
  // Reads one line; a line ends at CR LF or at a bare LF, and at the end of the file an
  // empty text is read.
  std::string ReadLn();
  // Writes the text followed by CR LF.
  void WriteLn(const std::string& text);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::string name_;
  std::FILE* file_ = nullptr;
};

// True when a regular file of that name exists.
bool FileExists(const std::string& name);
// Deletes the file; true on success.
bool DeleteFile(const std::string& name);

}  // namespace platform
