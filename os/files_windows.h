// The system call under SaveTextFile on Windows that makes its files. Tests replace it to make
// a step fail the way the system fails it; the default is the system's own.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <functional>

namespace os {

struct SaveCalls {
  // CreateFileW without security attributes or template, with FILE_ATTRIBUTE_NORMAL.
  std::function<HANDLE(const wchar_t* path, DWORD access, DWORD share, DWORD disposition)>
      createFile;
};
SaveCalls& SaveSystemCalls();

}  // namespace os
