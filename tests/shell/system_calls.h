// The replaceable system calls under the POSIX file layer, for tests: put back after a test,
// and the bytes that reads return counted.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "os/files_posix.h"

namespace testing_support {

// Puts the system calls back when the scope ends.
template <typename Calls, Calls& (*Get)()>
class CallsGuard {
 public:
  CallsGuard() : saved_(Get()) {}
  ~CallsGuard() { Get() = saved_; }
  CallsGuard(const CallsGuard&) = delete;
  CallsGuard& operator=(const CallsGuard&) = delete;

 private:
  Calls saved_;
};
using ReadCallsGuard = CallsGuard<os::ReadCalls, os::ReadSystemCalls>;
using SaveCallsGuard = CallsGuard<os::SaveCalls, os::SaveSystemCalls>;

// Adds the bytes that every later read returns to bytes; the reads go on as they did.
inline void CountBytesRead(std::size_t& bytes) {
  os::ReadCalls& calls = os::ReadSystemCalls();
  calls.read = [real = calls.read, &bytes](int fd, void* data, std::size_t size) {
    const ssize_t n = real(fd, data, size);
    bytes += n > 0 ? static_cast<std::size_t>(n) : 0;
    return n;
  };
}

}  // namespace testing_support
