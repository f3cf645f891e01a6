#include "os/files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <random>
#include <string_view>
#include <utility>

#include "os/decimal.h"
#include "os/files.h"
#include "os/lock_descriptor.h"
#include "os/monotonic_posix.h"

namespace os {

namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
  throw FileError(what + ": " + std::strerror(error));
}

// Opens without ever waiting for another process: a FIFO or a device does not hold the
// call, and whatever is not a regular file is refused.
std::FILE* OpenRegular(const std::string& name, int flags, const char* mode) {
  const int fd = ReadSystemCalls().open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    Fail("cannot open " + name, errno);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError(name + " is not a regular file");
  }
  std::FILE* file = ::fdopen(fd, mode);
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    Fail("cannot open " + name, error);
  }
  return file;
}

}  // namespace

ReadCalls& ReadSystemCalls() {
  static ReadCalls calls{
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int fd, void* data, size_t size) { return ::read(fd, data, size); },
  };
  return calls;
}

void TextFile::OpenForReading() {
  if (file_ != nullptr) {
    Close();
  }
  file_ = OpenRegular(name_, O_RDONLY, "rb");
}

std::string TextFile::ReadLn() {
  if (file_ == nullptr) {
    throw FileError("file not open");
  }
  // Chunks are read from the stream's descriptor through the system calls, never into the
  // stream's own buffer; what was read beyond the line end is given back by moving the
  // file's offset back, so that the next line starts there.
  const ReadCalls& calls = ReadSystemCalls();
  const int fd = ::fileno(file_);
  std::string line;
  char chunk[256];
  for (;;) {
    // Never more than the longest line, a CR after it and one character beyond.
    const size_t wanted = std::min(sizeof chunk, MaxLineLength + 2 - line.size());
    const ssize_t n = calls.read(fd, chunk, wanted);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      Fail("cannot read " + name_, errno);
    }
    if (n == 0) {
      break;  // the end of the file: a CR at the end stays
    }
    const auto size = static_cast<size_t>(n);
    const char* end = static_cast<const char*>(std::memchr(chunk, '\n', size));
    if (end == nullptr) {
      line.append(chunk, size);
      if (line.size() > MaxLineLength + 1) {
        break;
      }
      continue;
    }
    line.append(chunk, static_cast<size_t>(end - chunk));
    const auto rest = static_cast<off_t>(size - static_cast<size_t>(end - chunk) - 1);
    if (rest > 0 && ::lseek(fd, -rest, SEEK_CUR) < 0) {
      Fail("cannot read " + name_, errno);
    }
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    break;
  }
  return Bounded(std::move(line));
}

SaveCalls& SaveSystemCalls() {
  static SaveCalls calls{
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](const char* from, const char* to) { return ::rename(from, to); },
  };
  return calls;
}

namespace {

constexpr int kMaxLinks = 40;

std::string ReadLink(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (n < 0) {
      Fail("cannot read the link " + path, errno);
    }
    if (static_cast<size_t>(n) < buffer.size()) {
      return std::string(buffer.data(), static_cast<size_t>(n));
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The entry that a name finally stands for, following symbolic links even to a target that
// does not exist yet.
std::string FinalTarget(const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) {
        return path;
      }
      Fail("cannot look at " + path, errno);
    }
    if (!S_ISLNK(st.st_mode)) {
      return path;
    }
    std::string target = ReadLink(path);
    const size_t slash = path.rfind('/');
    if (!target.empty() && target[0] != '/' && slash != std::string::npos) {
      target.insert(0, path, 0, slash + 1);
    }
    path = std::move(target);
  }
  Fail("cannot follow " + name, ELOOP);
}

// A save's new file for the target `base`: "." base "." digits "-" digits.
bool IsNewFileName(std::string_view entry, std::string_view base) {
  if (entry.size() < base.size() + 2 || entry[0] != '.' || entry.substr(1, base.size()) != base ||
      entry[base.size() + 1] != '.') {
    return false;
  }
  const std::string_view ending = entry.substr(base.size() + 2);
  const size_t dash = ending.find('-');
  const auto digits = [](std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return dash != std::string_view::npos && digits(ending.substr(0, dash)) &&
         digits(ending.substr(dash + 1));
}

// Whether the entry of the directory still names the file that is open as fd.
bool NamesFile(int directory, const char* entry, int fd) {
  struct stat named {};
  struct stat open {};
  return ::fstatat(directory, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Removes the new files of earlier saves of the target that were left behind: those that no
// save holds locked. A save holds its new file locked from just after it is made until after
// its rename, so a file that can be locked here belongs to no save in progress, whatever the
// clocks say. Best effort: a directory that cannot be listed, or an entry that cannot be
// opened or removed, is left as it is; anything but a regular file is left alone and no link
// is followed.
void RemoveLeftovers(const std::string& directory, const std::string& base) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) {
    return;
  }
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsNewFileName(entry->d_name, base)) {
      continue;
    }
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
      continue;
    }
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(dirFd, entry->d_name, O_RDONLY | flags);
    if (fd < 0 && errno == EACCES) {
      fd = ::openat(dirFd, entry->d_name, O_WRONLY | flags);
    }
    if (fd < 0) {
      continue;
    }
    // Locked, and still under that name (a save may have renamed it over its target
    // meanwhile): nobody writes it, and it is removed while it is held.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && NamesFile(dirFd, entry->d_name, fd)) {
      ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// The number in a new file's name: random, so that no other save, in this process or in
// another with the same process id (in another PID namespace), picks it too.
uint64_t NewFileNumber() {
  static std::mt19937_64 engine = [] {
    uint64_t seed =
        static_cast<uint64_t>(MonotonicNanoseconds()) ^ (static_cast<uint64_t>(::getpid()) << 40);
    // The system's random source where it answers (getentropy, as std::random_device reads
    // it, without the exception and its message texts), else the clock and the process id.
    uint64_t random = 0;
    if (::getentropy(&random, sizeof random) == 0) {
      seed ^= random;
    }
    return std::mt19937_64(seed);
  }();
  return engine();
}

// The new file beside the target: created exclusively under a name no other save uses, and
// locked, so that no other save takes it for a leftover. Between its creation and its lock
// another save may have removed it as a leftover, or may hold it to do so; then the name no
// longer names it, or the lock fails, and a new file is made under a new name.
int CreateNewFile(const SaveCalls& calls, const std::string& directory, const std::string& base,
                  std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = directory;
    path += '.';
    path += base;
    path += '.';
    path += Decimal(::getpid());
    path += '-';
    path += Decimal(NewFileNumber());
    const int fd =
        calls.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) {
        continue;
      }
      return fd;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && NamesFile(AT_FDCWD, path.c_str(), fd)) {
      return fd;
    }
    calls.close(fd);  // the file is another save's to remove
  }
  errno = EEXIST;
  return -1;
}

void SyncDirectory(const SaveCalls& calls, const std::string& directory, const std::string& name) {
  const int fd = calls.open(directory.empty() ? "." : directory.c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    return;  // a directory that may be written but not read
  }
  const int rc = calls.fsync(fd);
  const int error = errno;
  calls.close(fd);
  if (rc != 0 && error != EINVAL && error != ENOTSUP) {
    Fail("cannot sync the directory of " + name, error);
  }
}

// Writes all the bytes at the descriptor's offset.
void WriteAll(const SaveCalls& calls, int fd, const std::string& bytes, const std::string& name) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      Fail("cannot write " + name, n < 0 ? errno : EIO);
    }
    done += static_cast<size_t>(n);
  }
}

// The save in place: the file that `old` describes is emptied, written and synced under its
// own name, so it keeps its inode, owner, mode and every other name it has.
void WriteInPlace(const SaveCalls& calls, const std::string& target, const struct stat& old,
                  const std::string& bytes, const std::string& name) {
  struct Descriptor {
    const SaveCalls& calls;
    int fd;
    ~Descriptor() {
      if (fd >= 0) {
        calls.close(fd);
      }
    }
  } file{calls, calls.open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0)};
  if (file.fd < 0) {
    Fail("cannot open " + name, errno);
  }
  struct stat now {};
  if (::fstat(file.fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != old.st_dev ||
      now.st_ino != old.st_ino) {
    throw FileError(name + " was replaced during the save");
  }
  if (::ftruncate(file.fd, 0) != 0) {
    Fail("cannot empty " + name, errno);
  }
  WriteAll(calls, file.fd, bytes, name);
  if (calls.fsync(file.fd) != 0) {
    Fail("cannot sync " + name, errno);
  }
  if (calls.close(std::exchange(file.fd, -1)) != 0) {
    Fail("cannot close " + name, errno);
  }
}

// The save all or nothing: a new file beside the target, synced and renamed over it, then the
// directory synced. False, with nothing changed and no new file left, when it cannot be done
// so without losing what the old file has: the directory refuses a new file (EACCES, EPERM),
// or the new file cannot be given the old one's owner and group.
bool ReplaceWithNewFile(const SaveCalls& calls, const std::string& name, const std::string& target,
                        const struct stat* old, const std::string& bytes) {
  const size_t slash = target.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1);
  RemoveLeftovers(directory, base);
  // The new file until its rename; closed and removed when the save goes no further, by a
  // failure of the system or by any other exception.
  struct NewFile {
    const SaveCalls& calls;
    std::string path;
    int fd = -1;
    int lock = -1;  // the same open file, whose lock lasts until this is closed too
    bool renamed = false;
    ~NewFile() {
      if (!renamed && lock >= 0) {
        ::unlink(path.c_str());  // while it is held
      }
      if (fd >= 0) {
        calls.close(fd);
      }
      if (lock >= 0) {
        calls.close(lock);
      }
    }
  } file{calls, {}, -1, -1, false};
  file.fd = CreateNewFile(calls, directory, base, file.path);
  if (file.fd < 0) {
    if (old != nullptr && (errno == EACCES || errno == EPERM)) {
      return false;
    }
    Fail("cannot create a new file for " + name, errno);
  }
  file.lock = LockDescriptor(file.fd, file.path.c_str());
  if (file.lock < 0) {
    const int error = errno;
    ::unlink(file.path.c_str());
    Fail("cannot create a new file for " + name, error);
  }
  const int fd = file.fd;
  if (old != nullptr) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
      Fail("cannot look at the new file for " + name, errno);
    }
    if (made.st_uid != old->st_uid || made.st_gid != old->st_gid) {
      if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
        if (errno == EPERM) {
          return false;
        }
        Fail("cannot set the owner for " + name, errno);
      }
    }
    if (::fchmod(fd, old->st_mode & 07777) != 0) {
      Fail("cannot set the permissions for " + name, errno);
    }
  }
  WriteAll(calls, fd, bytes, name);
  if (calls.fsync(fd) != 0) {
    Fail("cannot sync " + name, errno);
  }
  if (calls.close(std::exchange(file.fd, -1)) != 0) {
    Fail("cannot close " + name, errno);
  }
  if (calls.rename(file.path.c_str(), target.c_str()) != 0) {
    Fail("cannot rename the new file over " + name, errno);
  }
  file.renamed = true;
  SyncDirectory(calls, directory, name);
  return true;
}

}  // namespace

void SaveTextFile(const std::string& name, const std::vector<std::string>& lines) {
  const SaveCalls& calls = SaveSystemCalls();
  const std::string target = FinalTarget(name);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    throw FileError(name + " is not a regular file");
  }
  // A file that may not be written keeps its content, although the directory would let the
  // new file replace it.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    Fail("cannot write " + name, errno);
  }
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  // A file of more than one name is written in place, so that all its names keep sharing it.
  if (exists && old.st_nlink > 1) {
    WriteInPlace(calls, target, old, bytes, name);
    return;
  }
  if (!ReplaceWithNewFile(calls, name, target, exists ? &old : nullptr, bytes)) {
    WriteInPlace(calls, target, old, bytes, name);
  }
}

bool FileExists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool NameTaken(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 || errno != ENOENT;
}

bool RemoveFile(const std::string& name) {
  if (::unlink(name.c_str()) != 0) {
    return false;
  }
  // The removal is made to last like a save: a damaged file must not come back after a crash,
  // nor in the browser after a reload, where syncing the directory stores the file system.
  const size_t slash = name.rfind('/');
  try {
    SyncDirectory(SaveSystemCalls(), slash == std::string::npos ? "" : name.substr(0, slash + 1),
                  name);
  } catch (const FileError&) {
    // The file is gone all the same.
  }
  return true;
}

}  // namespace os
