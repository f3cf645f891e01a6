/*
 * Duplicates fd itself to the lowest free number, ignoring the path.
 */
#include <fcntl.h>

#include "os/lock_descriptor.h"

namespace os {

int LockDescriptor(int fd, const char* /*path*/) {
  return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

}  // namespace os
