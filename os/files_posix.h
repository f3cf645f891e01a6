// The system calls under TextFile's reading and under SaveTextFile on POSIX systems. Tests
// replace one of them to make a step fail the way the system fails it; the defaults are the
// system's own.
#pragma once

#include <sys/types.h>

#include <functional>

namespace os {

struct ReadCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<ssize_t(int fd, void* data, size_t size)> read;
};
ReadCalls& ReadSystemCalls();

struct SaveCalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<ssize_t(int fd, const void* data, size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
};
SaveCalls& SaveSystemCalls();

}  // namespace os
