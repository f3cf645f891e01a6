#include "os/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "os/files_posix.h"
#include "os/system.h"
#include "shell/convert.h"
#include "tests/shell/system_calls.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using os::FileError;
using os::SaveTextFile;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

std::set<std::string> Entries(const fs::path& directory) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(directory)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

fs::perms Permissions(const char* name) {
  return fs::status(name).permissions();
}

class SaveTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { previousMask_ = ::umask(022); }
  void TearDown() override { ::umask(previousMask_); }
  TempDir dir;

 private:
  mode_t previousMask_ = 0;
};

TEST_F(SaveTextFileTest, NewFileHoldsTheLinesWithCrLfAndTheUsualPermissions) {
  SaveTextFile("a.ini", {"1", "", "x y"});
  EXPECT_EQ(ReadFile("a.ini"), "1\r\n\r\nx y\r\n");
  EXPECT_EQ(Permissions("a.ini"), fs::perms(0644));
  EXPECT_EQ(Entries("."), std::set<std::string>{"a.ini"});
}

TEST_F(SaveTextFileTest, ReplacedFileKeepsItsPermissions) {
  WriteFile("a.ini", "a much longer old content\r\n");
  ::chmod("a.ini", 0600);
  SaveTextFile("a.ini", {"2"});
  EXPECT_EQ(ReadFile("a.ini"), "2\r\n");
  EXPECT_EQ(Permissions("a.ini"), fs::perms(0600));
  EXPECT_EQ(Entries("."), std::set<std::string>{"a.ini"});
}

TEST_F(SaveTextFileTest, FileThatMayNotBeWrittenIsLeftAlone) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root may write any file";
  }
  WriteFile("a.ini", "old\r\n");
  ::chmod("a.ini", 0444);
  EXPECT_THROW(SaveTextFile("a.ini", {"new"}), os::FileError);
  EXPECT_EQ(ReadFile("a.ini"), "old\r\n");
  EXPECT_EQ(Entries("."), std::set<std::string>{"a.ini"});
}

// What a save keeps of the file it replaces, by the folder, the file's mode, owner and names and
// who saves it. Made as root; the user nobody saves where the case says.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

struct KeptCase {
  const char* name;
  mode_t folder;  // the folder's mode during the save
  mode_t file;    // the file's mode
  uid_t owner;    // the file's owner and group
  gid_t group;
  bool nobodySaves;  // the user nobody saves, else root
  bool secondName;   // the file has a second name, a hard link
  bool saved;        // whether the save succeeds
  bool sameFile;     // written in place: the same inode
};

void PrintTo(const KeptCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveKeeps : public SaveTextFileTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(SaveKeeps, TheFilesOwnerModeAndNames) {
  const KeptCase& c = GetParam();
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can make files of other users and save as the user nobody";
  }
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  WriteFile("a.ini", "a longer old content\r\n");
  ASSERT_EQ(::chown("a.ini", c.owner, c.group), 0);
  ASSERT_EQ(::chmod("a.ini", c.file), 0);
  if (c.secondName) {
    ASSERT_EQ(::link("a.ini", "b.ini"), 0);
  }
  struct stat before {};
  ASSERT_EQ(::stat("a.ini", &before), 0);
  ASSERT_EQ(::chmod(dir.Path().c_str(), c.folder), 0);
  bool saved = false;
  if (c.nobodySaves) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0) {
        ::_exit(100);
      }
      try {
        SaveTextFile("a.ini", {"new"});
      } catch (const FileError&) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) {
      ::chmod(dir.Path().c_str(), 0700);
      GTEST_SKIP() << "cannot become the user nobody here";
    }
    saved = WEXITSTATUS(status) == 0;
  } else {
    try {
      SaveTextFile("a.ini", {"new"});
      saved = true;
    } catch (const FileError&) {
      saved = false;
    }
  }
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0700), 0);
  EXPECT_EQ(saved, c.saved);
  EXPECT_EQ(ReadFile("a.ini"), c.saved ? "new\r\n" : "a longer old content\r\n");
  struct stat after {};
  ASSERT_EQ(::stat("a.ini", &after), 0);
  EXPECT_EQ(after.st_uid, c.owner);
  EXPECT_EQ(after.st_gid, c.group);
  EXPECT_EQ(after.st_mode & 07777, c.file);
  EXPECT_EQ(after.st_ino == before.st_ino, c.sameFile);
  if (c.secondName) {
    EXPECT_EQ(ReadFile("b.ini"), ReadFile("a.ini"));
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(Entries("."), (std::set<std::string>{"a.ini", "b.ini"}));
  } else {
    EXPECT_EQ(Entries("."), std::set<std::string>{"a.ini"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveKeeps,
    ::testing::Values(
        // The user's own file in the user's folder: a new file replaces it.
        KeptCase{"OwnFile", 0777, 0600, kNobody, kNoGroup, true, false, true, false},
        // A folder that refuses a new file, a file that may be written: written in place.
        KeptCase{"ReadOnlyFolderWritableFile", 0555, 0666, 0, 0, true, false, true, true},
        // A folder and a file that may not be written: refused, the file as it was.
        KeptCase{"ReadOnlyFolderAndFile", 0555, 0644, 0, 0, true, false, false, true},
        // Another user's file, writable, saved by one who may not give it its owner: in place.
        KeptCase{"AnotherOwnersFile", 0777, 0666, 0, 0, true, false, true, true},
        // ... also in a folder where only the owner of a file may replace it.
        KeptCase{"AnotherOwnersFileInAStickyFolder", 01777, 0666, 0, 0, true, false, true, true},
        // Root saving another user's file: a new file, given the old one's owner and group.
        KeptCase{"RootSavesAnotherOwnersFile", 0755, 0640, kNobody, kNoGroup, false, false, true,
                 false},
        // A file of two names: written in place, so both names keep sharing it.
        KeptCase{"HardLinkedFile", 0755, 0644, 0, 0, false, true, true, true},
        KeptCase{"HardLinkedFileOfAnotherUser", 0777, 0666, 0, 0, true, true, true, true}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

TEST_F(SaveTextFileTest, ChainOfLinksLeadsToTheTargetInItsOwnDirectory) {
  fs::create_directories("d/e");
  WriteFile("d/e/real.ini", "old\r\n");
  fs::create_symlink("e/real.ini", "d/link2");  // relative to the link's own directory
  fs::create_symlink(fs::absolute("d/link2"), "link1");
  SaveTextFile("link1", {"new"});
  EXPECT_EQ(ReadFile("d/e/real.ini"), "new\r\n");
  EXPECT_TRUE(fs::is_symlink("link1"));
  EXPECT_TRUE(fs::is_symlink("d/link2"));
  EXPECT_EQ(fs::read_symlink("d/link2"), "e/real.ini");
  EXPECT_EQ(Entries("d/e"), std::set<std::string>{"real.ini"});
  EXPECT_EQ(Entries("d"), (std::set<std::string>{"e", "link2"}));
}

TEST_F(SaveTextFileTest, LinkLoopAndDirectoryAreRefusedUntouched) {
  fs::create_symlink("b", "a");
  fs::create_symlink("a", "b");
  EXPECT_THROW(SaveTextFile("a", {"x"}), os::FileError);
  fs::create_directory("dir");
  EXPECT_THROW(SaveTextFile("dir", {"x"}), os::FileError);
  EXPECT_TRUE(fs::is_empty("dir"));
  EXPECT_EQ(Entries("."), (std::set<std::string>{"a", "b", "dir"}));
}

TEST_F(SaveTextFileTest, FifoIsRefusedUntouched) {
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  EXPECT_THROW(SaveTextFile("fifo", {"x"}), os::FileError);
  EXPECT_TRUE(fs::is_fifo("fifo"));
  EXPECT_EQ(Entries("."), (std::set<std::string>{"fifo"}));
}

TEST(TextFileOnAFifo, OpeningNeitherWaitsNorSucceeds) {
  TempDir dir;
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  ::alarm(30);  // an open that waits for a writer or a reader ends the test run
  os::TextFile reading("fifo");
  EXPECT_THROW(reading.OpenForReading(), os::FileError);
  EXPECT_FALSE(reading.IsOpen());
  ::alarm(0);
  EXPECT_TRUE(fs::is_fifo("fifo"));
}

TEST(DeleteFile, NeverRemovesADirectory) {
  TempDir dir;
  fs::create_directory("d");
  EXPECT_FALSE(os::RemoveFile("d"));
  EXPECT_TRUE(fs::is_directory("d"));
}

using testing_support::CountBytesRead;
using testing_support::ReadCallsGuard;
using testing_support::SaveCallsGuard;

// A removal lasts like a save: the directory is synced after it (in the browser this is what
// stores the file system). A sync that fails leaves the removal reported as done.
TEST(DeleteFile, SyncsTheDirectoryAfterTheRemoval) {
  for (const int syncResult : {0, -1}) {
    TempDir dir;
    WriteFile("f", "1\r\n");
    SaveCallsGuard guard;
    os::SaveCalls& calls = os::SaveSystemCalls();
    std::vector<bool> synced;  // for each sync: whether the file was gone by then
    calls.fsync = [&](int) {
      synced.push_back(!fs::exists("f"));
      errno = EIO;
      return syncResult;
    };
    EXPECT_TRUE(os::RemoveFile("f")) << syncResult;
    EXPECT_EQ(synced, std::vector<bool>{true}) << syncResult;
    EXPECT_FALSE(fs::exists("f"));
  }
}

// Lines as ReadLn reads them, around the longest line it takes.
struct ReadCase {
  const char* name;
  std::string content;
  std::vector<std::string> lines;  // read in turn
  bool tooLong;                    // the next ReadLn raises LineTooLong
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadLnBound : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadLnBound, ReadsUpToTheLongestLine) {
  const ReadCase& c = GetParam();
  TempDir dir;
  WriteFile("f", c.content);
  size_t bytesRead = 0;
  ReadCallsGuard guard;
  CountBytesRead(bytesRead);
  os::TextFile f("f");
  f.OpenForReading();
  for (const std::string& line : c.lines) {
    EXPECT_EQ(f.ReadLn(), line);
  }
  if (c.tooLong) {
    EXPECT_THROW(f.ReadLn(), os::LineTooLong);
    EXPECT_LE(bytesRead, 2 * os::MaxLineLength)
        << "no more of a long line than about the longest line";
  } else {
    EXPECT_EQ(f.ReadLn(), "") << "the end of the file";
  }
  f.Close();
}

const std::string kLongest(os::MaxLineLength, '7');

INSTANTIATE_TEST_SUITE_P(
    Table, ReadLnBound,
    ::testing::Values(
        ReadCase{"LongestWithCrLf", kLongest + "\r\nx", {kLongest, "x"}, false},
        ReadCase{"LongestWithLf", kLongest + "\nx", {kLongest, "x"}, false},
        ReadCase{"LongestAtTheEnd", kLongest, {kLongest}, false},
        ReadCase{
            "AcrossReads", std::string(300, 'a') + "\nb\r\n", {std::string(300, 'a'), "b"}, false},
        ReadCase{"OneMoreWithCrLf", kLongest + "7\r\n", {}, true},
        ReadCase{"OneMoreAtTheEnd", kLongest + "7", {}, true},
        ReadCase{"LongestAndACrAtTheEnd", kLongest + "\r", {}, true},
        ReadCase{
            "TooLongAfterAShortLine", "1\r\n" + std::string(100'000, ' ') + "\r\n", {"1"}, true}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(TextFileReading, ReadFailureRaisesFileError) {
  TempDir dir;
  WriteFile("f", "1\r\n2\r\n");
  ReadCallsGuard guard;
  os::ReadSystemCalls().read = [](int, void*, size_t) -> ssize_t {
    errno = EIO;
    return -1;
  };
  os::TextFile f("f");
  f.OpenForReading();
  EXPECT_THROW(f.ReadLn(), os::FileError);
}

// The names of the new files of killed saves of "a.ini", and other entries beside them, with
// their last change two minutes back, now, or two minutes ahead: no clock decides which go.
struct Leftover {
  std::string name;
  enum Kind { File, Directory, Link } kind;
  int minutesAhead;
  bool held;  // locked as a save in progress holds its new file
  bool removed;
};

std::string Pid() {
  return std::to_string(::getpid());
}

// Dates an entry that many minutes ahead (or back), a link itself and not its target.
void Date(const std::string& name, int minutes) {
  const std::time_t when = std::time(nullptr) + 60 * minutes;
  const timeval times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::lutimes(name.c_str(), times), 0) << name;
}

// A file held locked as a save in progress holds its new file, until the end of the scope.
class HeldFile {
 public:
  explicit HeldFile(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0) << name;
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << name;
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile() { ::close(fd_); }

 private:
  int fd_;
};

TEST_F(SaveTextFileTest, LeftoversNobodyHoldsAreRemovedAndNothingElse) {
  const std::vector<Leftover> entries = {
      {".a.ini.123-1", Leftover::File, -2, false, true},
      {".a.ini.123-3", Leftover::File, 0, false, true},            // a killed save, a moment ago
      {".a.ini.123-4", Leftover::File, 2, false, true},            // made by a clock that is ahead
      {".a.ini." + Pid() + "-5", Leftover::File, 0, false, true},  // this process id, earlier
      {".a.ini.123-18446744073709551615", Leftover::File, -2, false, true},
      {".a.ini.123-2", Leftover::File, -2, true, false},  // a save in progress, however old
      {".a.ini.123-6", Leftover::File, 0, true, false},
      {".a.ini." + Pid() + "-6", Leftover::File, 2, true, false},
      {".a.ini.123-x", Leftover::File, -2, false, false},
      {".a.ini.123-", Leftover::File, -2, false, false},
      {".a.ini.-4", Leftover::File, -2, false, false},
      {".a.ini.1-1.bak", Leftover::File, -2, false, false},
      {"a.ini.1-1", Leftover::File, -2, false, false},
      {".b.ini.1-1", Leftover::File, -2, false, false},
      {".a.ini.7-7", Leftover::Directory, -2, false, false},
      {".a.ini.8-8", Leftover::Link, -2, false, false},
      {"victim", Leftover::File, -2, false, false},  // the link's target
  };
  std::set<std::string> expected{"a.ini"};
  WriteFile("a.ini", "old\r\n");
  std::vector<std::unique_ptr<HeldFile>> held;
  for (const Leftover& e : entries) {
    switch (e.kind) {
      case Leftover::File:
        WriteFile(e.name, "1\r\n");
        break;
      case Leftover::Directory:
        fs::create_directory(e.name);
        break;
      case Leftover::Link:
        fs::create_symlink("victim", e.name);
        break;
    }
    Date(e.name, e.minutesAhead);
    if (e.held) {
      held.push_back(std::make_unique<HeldFile>(e.name));
    }
    if (!e.removed) {
      expected.insert(e.name);
    }
  }
  SaveTextFile("a.ini", {"new"});
  EXPECT_EQ(ReadFile("a.ini"), "new\r\n");
  EXPECT_EQ(Entries("."), expected);
  EXPECT_EQ(ReadFile("victim"), "1\r\n");
  EXPECT_EQ(ReadFile(".a.ini.123-2"), "1\r\n") << "a held file keeps its content";
  held.clear();
  SaveTextFile("a.ini", {"newer"});
  for (const char* name : {".a.ini.123-2", ".a.ini.123-6"}) {
    EXPECT_FALSE(fs::exists(name)) << name << " goes once nobody holds it";
  }
}

// In a PID namespace the program has the same process id at every start, and the new files
// of its saves bear it: however many of them are held, a save finds a name of its own.
TEST_F(SaveTextFileTest, SavesSucceedBesideManyHeldFilesOfTheSameProcessId) {
  std::set<std::string> expected{"a.ini"};
  std::vector<std::unique_ptr<HeldFile>> held;
  for (int n = 1; n <= 200; ++n) {
    const std::string name = ".a.ini." + Pid() + "-" + std::to_string(n);
    WriteFile(name, "1\r\n");
    held.push_back(std::make_unique<HeldFile>(name));
    expected.insert(name);
  }
  for (int i = 0; i < 3; ++i) {
    SaveTextFile("a.ini", {std::to_string(i)});
    EXPECT_EQ(ReadFile("a.ini"), std::to_string(i) + "\r\n");
  }
  EXPECT_EQ(Entries("."), expected) << "the held ones stay, no new one is left";
}

// Another save's clean-up acting on the new file between its creation and its lock.
struct Intrusion {
  const char* name;
  // Acts on the new file just made; what it leaves stays to the end of the test.
  std::function<void(const std::string& path)> act;
  bool firstNameStays;  // what another save made or holds under the first name
};

void PrintTo(const Intrusion& c, std::ostream* os) {
  *os << c.name;
}

// The files that an intrusion holds, until the end of its test.
std::vector<std::unique_ptr<HeldFile>> gIntruders;

class NewFileTakenBeforeItsLock : public SaveTextFileTest,
                                  public ::testing::WithParamInterface<Intrusion> {};

TEST_P(NewFileTakenBeforeItsLock, TheSaveStartsAgainUnderANewName) {
  const Intrusion& c = GetParam();
  WriteFile("a.ini", "old\r\n");
  std::vector<std::string> created;
  {
    SaveCallsGuard guard;
    os::SaveSystemCalls().open = [real = os::SaveSystemCalls().open, &created, &c](
                                     const char* path, int flags, mode_t mode) {
      const int fd = real(path, flags, mode);
      if ((flags & O_CREAT) != 0 && fd >= 0) {
        created.push_back(path);
        if (created.size() == 1) {
          c.act(path);
        }
      }
      return fd;
    };
    SaveTextFile("a.ini", {"new"});
  }
  EXPECT_EQ(ReadFile("a.ini"), "new\r\n");
  ASSERT_EQ(created.size(), 2u) << "one more new file";
  EXPECT_NE(created[0], created[1]);
  std::set<std::string> expected{"a.ini"};
  if (c.firstNameStays) {
    expected.insert(fs::path(created[0]).filename().string());
    EXPECT_EQ(ReadFile(created[0]), "other\r\n") << "another's file is left as it is";
  }
  EXPECT_EQ(Entries("."), expected);
  gIntruders.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Intrusions, NewFileTakenBeforeItsLock,
    ::testing::Values(Intrusion{"Removed", [](const std::string& path) { fs::remove(path); },
                                false},
                      Intrusion{"Replaced",
                                [](const std::string& path) {
                                  fs::remove(path);
                                  WriteFile(path, "other\r\n");
                                },
                                true},
                      Intrusion{"HeldForItsRemoval",
                                [](const std::string& path) {
                                  WriteFile(path, "other\r\n");
                                  gIntruders.push_back(std::make_unique<HeldFile>(path));
                                },
                                true}),
    [](const ::testing::TestParamInfo<Intrusion>& info) { return std::string(info.param.name); });

// A name that another save took meanwhile: the save tries another, up to a hundred times.
TEST_F(SaveTextFileTest, ClashingNamesAreRetriedUnderNewNames) {
  for (const int clashes : {99, 100}) {
    WriteFile("a.ini", "old\r\n");
    std::vector<std::string> tried;
    SaveCallsGuard guard;
    os::SaveSystemCalls().open = [real = os::SaveSystemCalls().open, &tried, clashes](
                                     const char* path, int flags, mode_t mode) {
      if ((flags & O_CREAT) != 0) {
        tried.push_back(fs::path(path).filename().string());
        if (static_cast<int>(tried.size()) <= clashes) {
          errno = EEXIST;
          return -1;
        }
      }
      return real(path, flags, mode);
    };
    if (clashes < 100) {
      SaveTextFile("a.ini", {"new"});
      EXPECT_EQ(ReadFile("a.ini"), "new\r\n");
    } else {
      EXPECT_THROW(SaveTextFile("a.ini", {"new"}), FileError);
      EXPECT_EQ(ReadFile("a.ini"), "old\r\n");
    }
    EXPECT_EQ(std::set<std::string>(tried.begin(), tried.end()).size(), tried.size())
        << "a new name at every attempt";
    for (const std::string& name : tried) {
      EXPECT_EQ(name.rfind(".a.ini." + Pid() + "-", 0), 0u) << name;
    }
    EXPECT_EQ(Entries("."), std::set<std::string>{"a.ini"});
  }
}

// The clock of the closed-line display is a steady one, which a change of the time of day does
// not move, and not the time of day: its readings lie between two of the steady clock's.
TEST(MonotonicClock, IsASteadyClock) {
  static_assert(std::chrono::steady_clock::is_steady);
  const auto steadyMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  const int64_t before = steadyMs();
  const int64_t ms = os::MonotonicMilliseconds();
  const int64_t after = steadyMs();
  EXPECT_GE(ms, before);
  EXPECT_LE(ms, after);
}

}  // namespace
