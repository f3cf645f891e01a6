// Text files and file operations in the working directory. The POSIX and the Windows builds
// each have their own implementation of this header.
#pragma once

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace os {

// A failed file operation.
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& message) : std::runtime_error(message) {}
};

// A line longer than ReadLn reads: what the file holds is not a text of short lines. Not a
// FileError, since the system did not fail.
class LineTooLong : public std::runtime_error {
 public:
  explicit LineTooLong(const std::string& message) : std::runtime_error(message) {}
};

// The longest line that ReadLn reads, without its line end.
inline constexpr std::size_t MaxLineLength = 4096;

// A text file opened for reading, line by line. Every failure of the system raises
// FileError.
class TextFile {
 public:
  explicit TextFile(std::string name);
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  // Opens an existing regular file for reading. Anything else (a directory, a FIFO, a
  // socket, a device) is refused without waiting for another process.
  void OpenForReading();
  // Reads one line; a line ends at CR LF or at a bare LF, and at the end of the file an
  // empty text is read. A line of more than MaxLineLength characters raises LineTooLong
  // after no more than a few more characters than that have been read, wherever the file
  // ends.
  std::string ReadLn();
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  // The line as read, or LineTooLong when it is longer than MaxLineLength.
  std::string Bounded(std::string line) const;

  std::string name_;
  std::FILE* file_ = nullptr;
};

// Replaces the whole content of the file with the lines, each followed by CR LF, all or
// nothing: the lines go into a new file beside it, which is synced to the disk and renamed
// over the old one, and then the directory is synced. When a step fails, FileError is
// raised, the old file is left as it was and the new one is removed; so too when anything
// else is thrown meanwhile. A symbolic link is
// followed, so its target gets the new content and the link stays. An entry of that name
// that is not a regular file (a directory, a FIFO, a socket, a device) is refused and left
// alone, and so is a file that may not be written. The new file takes the old one's
// permissions, owner and group, or those of a newly created file.
// On POSIX systems an existing file is instead written in place (emptied, written, synced
// under its own name) where a new file would lose what it has: when the directory refuses a
// new file (EACCES, EPERM) while the file itself may be written, when the new file cannot be
// given the old one's owner and group (a file of another user, saved by one who is not root),
// and when the file has more than one name (a hard link), which all keep sharing it. The file
// then keeps its inode, owner, mode and names, but the save is not all or nothing: a failure,
// a crash or a kill during it can leave the file empty or cut short, and FileError then says
// only that the save failed.
// On Windows an existing file is written in place (opened without sharing, emptied, written,
// flushed) when the folder refuses the new file (ERROR_ACCESS_DENIED); it then keeps its
// security, attributes and names, and the save is not all or nothing either.
// The new file's name is the target's with a dot before it and a unique ending after it
// (".<name>.<process>-<number>"); it is created exclusively, with a new name at each clash.
// A save holds its new file locked from just after its creation until after its rename, and
// never writes into it unless it holds the lock and the name still names it: another save may
// have removed it in between, and then this one starts again under a new name.
// Before it is made, the new files of earlier saves of that target that were left behind
// (their save was killed) are removed: the regular files of that pattern in the same
// directory that no save holds. Whether one is held is all that counts, never its age, so no
// step of a clock makes a save remove the new file of another save in progress. Anything that
// is not a regular file is left alone, and no link is followed.
// On POSIX systems the lock is flock(LOCK_EX) on the new file's open file description, and a
// leftover is removed when flock(LOCK_EX | LOCK_NB) on it succeeds and its name still names
// it. On Windows the new file is held open without FILE_SHARE_DELETE, and a leftover is
// removed when DeleteFileW succeeds, which it does only for a file nobody holds open.
// Once the rename is done the new content is in place: a directory that cannot be opened or
// cannot be synced on its file system is then accepted, any other failure to sync it raised.
void SaveTextFile(const std::string& name, const std::vector<std::string>& lines);

// True when a regular file of that name exists.
bool FileExists(const std::string& name);
// True when anything stands under the name (a file, a directory, a link even to nothing).
bool NameTaken(const std::string& name);
// Removes the file (never a directory); true on success.
bool RemoveFile(const std::string& name);

}  // namespace os
