// Files on Windows: names are UTF-8 in the program and UTF-16 for the system; the save is all
// or nothing through a new file beside the target that replaces it in one move.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#define UNICODE
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "os/files.h"

namespace os {

namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) {
    return std::wstring();
  }
  const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                      static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) {
    throw FileError("the name " + text + " is not UTF-8");
  }
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), n);
  return wide;
}

[[noreturn]] void Fail(const std::string& what, DWORD error) {
  throw FileError(what + ": system error " + std::to_string(error));
}

// Whether the entry is a plain file: not a directory, not a device, not a link of any kind.
bool IsRegular(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

}  // namespace

void TextFile::Reset() {
  if (file_ != nullptr) {
    Close();
  }
  const std::wstring wide = Wide(name_);
  // A directory is not opened without backup semantics; a device or a pipe is refused by its
  // type once open, before anything is read from it.
  HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    Fail("cannot open " + name_, ::GetLastError());
  }
  if (::GetFileType(h) != FILE_TYPE_DISK || !IsRegular(::GetFileAttributesW(wide.c_str()))) {
    ::CloseHandle(h);
    throw FileError(name_ + " is not a regular file");
  }
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(h);
    throw FileError("cannot open " + name_);
  }
  file_ = ::_fdopen(fd, "rb");
  if (file_ == nullptr) {
    ::_close(fd);
    throw FileError("cannot open " + name_);
  }
}

std::string TextFile::ReadLn() {
  if (file_ == nullptr) {
    throw FileError("file not open");
  }
  std::string line;
  // Never more than the longest line, a CR after it and one character beyond.
  while (line.size() <= MaxLineLength + 1) {
    const int c = std::fgetc(file_);
    if (c == EOF) {
      if (std::ferror(file_) != 0) {
        throw FileError("cannot read " + name_);
      }
      break;  // the end of the file: a CR at the end stays
    }
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return Bounded(std::move(line));
}

void SaveTextFile(const std::string& name, const std::vector<std::string>& lines) {
  const std::wstring target = Wide(name);
  const DWORD old = ::GetFileAttributesW(target.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
    Fail("cannot look at " + name, ::GetLastError());
  }
  if (exists && !IsRegular(old)) {
    throw FileError(name + " is not a regular file");
  }
  // A read-only file keeps its content, although the move would replace it.
  if (exists && (old & FILE_ATTRIBUTE_READONLY) != 0) {
    throw FileError("cannot write " + name + ": the file is read-only");
  }

  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }

  // The new file beside the target, created exclusively under a name no other save uses.
  static unsigned counter = 0;
  std::wstring path;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    path = target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter) + L".new";
    h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  if (h == INVALID_HANDLE_VALUE) {
    Fail("cannot create a new file for " + name, ::GetLastError());
  }
  const auto abandon = [&](const std::string& what, DWORD error) {
    if (h != INVALID_HANDLE_VALUE) {
      ::CloseHandle(h);
    }
    ::DeleteFileW(path.c_str());
    Fail(what + " " + name, error);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1U << 30));
    if (::WriteFile(h, bytes.data() + done, chunk, &written, nullptr) == 0 || written == 0) {
      abandon("cannot write", ::GetLastError());
    }
    done += written;
  }
  if (::FlushFileBuffers(h) == 0) {
    abandon("cannot flush", ::GetLastError());
  }
  if (::CloseHandle(std::exchange(h, INVALID_HANDLE_VALUE)) == 0) {
    abandon("cannot close", ::GetLastError());
  }
  if (::MoveFileExW(path.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    abandon("cannot move the new file over", ::GetLastError());
  }
}

bool FileExists(const std::string& name) {
  try {
    return IsRegular(::GetFileAttributesW(Wide(name).c_str()));
  } catch (const FileError&) {
    return false;
  }
}

bool RemoveFile(const std::string& name) {
  try {
    return ::DeleteFileW(Wide(name).c_str()) != 0;
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace os
