#include "os/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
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
  EXPECT_THROW(reading.Reset(), os::FileError);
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
  f.Reset();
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
  f.Reset();
  EXPECT_THROW(f.ReadLn(), os::FileError);
}

// The names of the new files of killed saves of "a.ini", and other entries beside them. Old
// ones were last changed two minutes ago.
struct Leftover {
  std::string name;
  enum Kind { File, Directory, Link } kind;
  bool old;
  bool removed;
};

std::string Pid() {
  return std::to_string(::getpid());
}

// Dates an entry two minutes back, a link itself and not its target.
void MakeOld(const std::string& name) {
  const timeval times[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
  ASSERT_EQ(::lutimes(name.c_str(), times), 0) << name;
}

TEST_F(SaveTextFileTest, OldLeftoversOfKilledSavesAreRemovedAndNothingElse) {
  const std::vector<Leftover> entries = {
      {".a.ini.123-1", Leftover::File, true, true},
      {".a.ini." + Pid() + "-5", Leftover::File, true, true},  // this process id, an earlier life
      {".a.ini.123-18446744073709551615", Leftover::File, true, true},
      {".a.ini.123-2", Leftover::File, false, false},  // the new file of a save in progress
      {".a.ini." + Pid() + "-6", Leftover::File, false, false},
      {".a.ini.123-x", Leftover::File, true, false},
      {".a.ini.123-", Leftover::File, true, false},
      {".a.ini.-4", Leftover::File, true, false},
      {".a.ini.1-1.bak", Leftover::File, true, false},
      {"a.ini.1-1", Leftover::File, true, false},
      {".b.ini.1-1", Leftover::File, true, false},
      {".a.ini.7-7", Leftover::Directory, true, false},
      {".a.ini.8-8", Leftover::Link, true, false},
      {"victim", Leftover::File, true, false},  // the link's target
  };
  std::set<std::string> expected{"a.ini"};
  WriteFile("a.ini", "old\r\n");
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
    if (e.old) {
      MakeOld(e.name);
    }
    if (!e.removed) {
      expected.insert(e.name);
    }
  }
  SaveTextFile("a.ini", {"new"});
  EXPECT_EQ(ReadFile("a.ini"), "new\r\n");
  EXPECT_EQ(Entries("."), expected);
  EXPECT_EQ(ReadFile("victim"), "1\r\n");
}

// In a PID namespace the program has the same process id at every start, and the new files
// of its killed saves bear it: however many there are, a save finds a name of its own.
TEST_F(SaveTextFileTest, SavesSucceedBesideManyLeftoversOfTheSameProcessId) {
  std::set<std::string> expected{"a.ini"};
  for (int n = 1; n <= 200; ++n) {
    const std::string name = ".a.ini." + Pid() + "-" + std::to_string(n);
    WriteFile(name, "1\r\n");
    expected.insert(name);
  }
  for (int i = 0; i < 3; ++i) {
    SaveTextFile("a.ini", {std::to_string(i)});
    EXPECT_EQ(ReadFile("a.ini"), std::to_string(i) + "\r\n");
  }
  EXPECT_EQ(Entries("."), expected) << "the young ones stay, no new one is left";
}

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
