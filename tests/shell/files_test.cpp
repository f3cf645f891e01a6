#include "os/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "os/files_posix.h"
#include "os/system.h"
#include "shell/convert.h"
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

TEST_F(SaveTextFileTest, LinkLoopAndNonRegularTargetsAreRefusedUntouched) {
  fs::create_symlink("b", "a");
  fs::create_symlink("a", "b");
  EXPECT_THROW(SaveTextFile("a", {"x"}), os::FileError);
  fs::create_directory("dir");
  EXPECT_THROW(SaveTextFile("dir", {"x"}), os::FileError);
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  EXPECT_THROW(SaveTextFile("fifo", {"x"}), os::FileError);
  EXPECT_TRUE(fs::is_fifo("fifo"));
  EXPECT_TRUE(fs::is_empty("dir"));
  EXPECT_EQ(Entries("."), (std::set<std::string>{"a", "b", "dir", "fifo"}));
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

// The clock of the closed-line display is the system's monotonic one, which a change of the
// time of day does not move, and not the time of day.
TEST(MonotonicClock, IsTheSystemsMonotonicClock) {
  timespec before{};
  timespec after{};
  ASSERT_EQ(::clock_gettime(CLOCK_MONOTONIC, &before), 0);
  const int64_t ms = os::MonotonicMilliseconds();
  ASSERT_EQ(::clock_gettime(CLOCK_MONOTONIC, &after), 0);
  EXPECT_GE(ms, before.tv_sec * 1000LL + before.tv_nsec / 1'000'000);
  EXPECT_LE(ms, after.tv_sec * 1000LL + after.tv_nsec / 1'000'000);
}

}  // namespace
