// The second descriptor of a new file that a save holds as its lock until the file is renamed
// over its target (POSIX systems). The browser's file system has a twin of its own.
#pragma once

namespace os {

// A second descriptor, closed on exec, of the file open as fd at path; -1 with errno set when
// none could be made.
int LockDescriptor(int fd, const char* path);

}  // namespace os
