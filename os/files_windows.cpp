// Files on Windows: names are UTF-8 in the program and UTF-16 for the system; the save is all
// or nothing through a new file beside the target that replaces it in one rename, or in place
// where the folder refuses the new file. The new file is held open without any sharing from
// its creation to its rename, which is the lock that keeps it from the clean-up of other
// saves.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#define UNICODE
#include "os/files_windows.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "os/files.h"
#include "os/utf16.h"

namespace os {

namespace {

// A file's name for the system.
std::wstring SystemName(const std::string& name) {
  try {
    return Wide(name);
  } catch (const NotUtf8&) {
    throw FileError("the name " + name + " is not UTF-8");
  }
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

void TextFile::OpenForReading() {
  if (file_ != nullptr) {
    Close();
  }
  const std::wstring wide = SystemName(name_);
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

namespace {

// The directory part of a path, with its separator, and the file's own name.
std::pair<std::wstring, std::wstring> SplitPath(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/:");
  if (slash == std::wstring::npos) {
    return {std::wstring(), path};
  }
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool AllDigits(const std::wstring& text, size_t from, size_t to) {
  if (from >= to) {
    return false;
  }
  for (size_t i = from; i < to; ++i) {
    if (text[i] < L'0' || text[i] > L'9') {
      return false;
    }
  }
  return true;
}

// Whether the entry is named as the new file of a save of that target:
// ".<name>.<process>-<number>".
bool IsNewFileName(const std::wstring& entry, const std::wstring& name) {
  const std::wstring prefix = L"." + name + L".";
  if (entry.size() <= prefix.size() ||
      ::_wcsnicmp(entry.c_str(), prefix.c_str(), prefix.size()) != 0) {
    return false;
  }
  const size_t dash = entry.find(L'-', prefix.size());
  return dash != std::wstring::npos && AllDigits(entry, prefix.size(), dash) &&
         AllDigits(entry, dash + 1, entry.size());
}

// Removes the new files that earlier saves of the target left behind. A save in progress holds
// its new file open without sharing its deletion, so only what no save holds any more goes.
void RemoveLeftovers(const std::wstring& directory, const std::wstring& name) {
  WIN32_FIND_DATAW entry{};
  HANDLE find = ::FindFirstFileExW((directory + L"." + name + L".*-*").c_str(), FindExInfoBasic,
                                   &entry, FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    if (IsRegular(entry.dwFileAttributes) && IsNewFileName(entry.cFileName, name)) {
      ::DeleteFileW((directory + entry.cFileName).c_str());
    }
  } while (::FindNextFileW(find, &entry) != 0);
  ::FindClose(find);
}

// Writes all the bytes at the handle's position.
void WriteAll(HANDLE h, const std::string& bytes, const std::string& name) {
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1U << 30));
    if (::WriteFile(h, bytes.data() + done, chunk, &written, nullptr) == 0 || written == 0) {
      Fail("cannot write " + name, ::GetLastError());
    }
    done += written;
  }
}

// The save in place: the target, opened without sharing, is emptied, written and flushed under
// its own name, so it keeps its security, its attributes and every name it has. Another
// program that holds it open keeps it as it was.
void WriteInPlace(const SaveCalls& calls, const std::wstring& target, const std::string& bytes,
                  const std::string& name) {
  HANDLE h = calls.createFile(target.c_str(), GENERIC_WRITE, 0, OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE) {
    Fail("cannot open " + name, ::GetLastError());
  }
  struct Handle {
    explicit Handle(HANDLE opened) : h(opened) {}
    HANDLE h;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { ::CloseHandle(h); }
  } file{h};
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(h) != FILE_TYPE_DISK || ::GetFileInformationByHandle(h, &info) == 0 ||
      !IsRegular(info.dwFileAttributes)) {
    throw FileError(name + " is not a regular file");
  }
  if (::SetEndOfFile(h) == 0) {
    Fail("cannot empty " + name, ::GetLastError());
  }
  WriteAll(h, bytes, name);
  if (::FlushFileBuffers(h) == 0) {
    Fail("cannot flush " + name, ::GetLastError());
  }
}

// Renames the open file over the target, replacing it. The name is given in the system's own
// form of a full path.
bool RenameOver(HANDLE h, const std::wstring& target) {
  const DWORD n = ::GetFullPathNameW(target.c_str(), 0, nullptr, nullptr);
  if (n == 0) {
    return false;
  }
  std::wstring full(n, L'\0');
  full.resize(::GetFullPathNameW(target.c_str(), n, full.data(), nullptr));
  const std::wstring system =
      (full.rfind(L"\\\\", 0) == 0 ? L"\\??\\UNC\\" + full.substr(2) : L"\\??\\" + full);
  const size_t bytes = system.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + bytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(bytes);
  std::copy(system.begin(), system.end(), info->FileName);
  return ::SetFileInformationByHandle(h, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) !=
         0;
}

}  // namespace

SaveCalls& SaveSystemCalls() {
  static SaveCalls calls{[](const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
    return ::CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  }};
  return calls;
}

void SaveTextFile(const std::string& name, const std::vector<std::string>& lines) {
  const SaveCalls& calls = SaveSystemCalls();
  const std::wstring target = SystemName(name);
  const DWORD old = ::GetFileAttributesW(target.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (!exists && ::GetLastError() != ERROR_FILE_NOT_FOUND) {
    Fail("cannot look at " + name, ::GetLastError());
  }
  if (exists && !IsRegular(old)) {
    throw FileError(name + " is not a regular file");
  }
  // A read-only file keeps its content, although the rename would replace it.
  if (exists && (old & FILE_ATTRIBUTE_READONLY) != 0) {
    throw FileError("cannot write " + name + ": the file is read-only");
  }

  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }

  const auto [directory, base] = SplitPath(target);
  RemoveLeftovers(directory, base);

  // The new file beside the target, created exclusively under a name no other save uses, and
  // held open without any sharing until it has replaced the target: no other save removes it
  // meanwhile, and once this process ends, killed or not, the next save can.
  static unsigned counter = 0;
  const std::wstring prefix =
      directory + L"." + base + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-";
  std::wstring path;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    path = prefix + std::to_wstring(++counter);
    h = calls.createFile(path.c_str(), GENERIC_WRITE | DELETE, 0, CREATE_NEW);
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
      break;
    }
  }
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A folder that refuses a new file: a file there that may be written is written in place.
    if (exists && error == ERROR_ACCESS_DENIED) {
      WriteInPlace(calls, target, bytes, name);
      return;
    }
    Fail("cannot create a new file for " + name, error);
  }
  // Until its rename the new file is removed when the save stops for any reason, a throw of
  // anything included: deleted as it is closed, through this handle, so that no other name
  // can be hit.
  struct NewFile {
    explicit NewFile(HANDLE opened) : handle(opened) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
      if (!placed) {
        FILE_DISPOSITION_INFO remove{TRUE};
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &remove, sizeof remove);
      }
      ::CloseHandle(handle);
    }
    HANDLE handle;
    bool placed = false;
  } file{h};
  WriteAll(h, bytes, name);
  if (::FlushFileBuffers(h) == 0) {
    Fail("cannot flush " + name, ::GetLastError());
  }
  if (!RenameOver(h, target)) {
    Fail("cannot move the new file over " + name, ::GetLastError());
  }
  // The rename is done: the new content is in place whatever follows. The flush writes the
  // changed entry through.
  file.placed = true;
  ::FlushFileBuffers(h);
}

bool FileExists(const std::string& name) {
  try {
    return IsRegular(::GetFileAttributesW(SystemName(name).c_str()));
  } catch (const FileError&) {
    return false;
  }
}

bool NameTaken(const std::string& name) {
  try {
    if (::GetFileAttributesW(Wide(name).c_str()) != INVALID_FILE_ATTRIBUTES) {
      return true;
    }
    const DWORD error = ::GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
  } catch (const FileError&) {
    return true;
  }
}

bool RemoveFile(const std::string& name) {
  try {
    return ::DeleteFileW(SystemName(name).c_str()) != 0;
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace os
