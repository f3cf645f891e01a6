#include <fcntl.h>

#include "os/lock_descriptor.h"

namespace os {

// Emscripten duplicates a descriptor by opening its path again with the same flags, which fails
// for a file made exclusively; the file is opened again without them instead (its locks do
// nothing, and the browser starts no other program).
int LockDescriptor(int /*fd*/, const char* path) {
  return ::open(path, O_WRONLY | O_CLOEXEC);
}

}  // namespace os
