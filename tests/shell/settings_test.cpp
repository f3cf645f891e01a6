/*
 * Checks how the settings file is read or created at a start of the program, and how the settings
 * dialog validates, stores and saves new values. The tables of cases run through parameterised
 * tests, in which a scripted user interface records the boxes and the test then compares outcome,
 * values in use and directory contents. Failures of the system are made by swapping single
 * functions in the read or save call tables while a guard object is in scope, so a fault has to be
 * put in after the guard and the directory is inspected after the guard is gone. Files are named
 * relative to the working directory, so the temporary directory must be set up before a case makes
 * its file. The dialog tests build on a fixture whose set-up already performs a first load, and
 * therefore begin with a file on disk.
 */
#include "shell/settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>

#include "os/files.h"
#include "os/files_posix.h"
#include "shell/convert.h"
#include "shell/keys.h"
#include "shell/texts.h"
#include "tests/shell/system_calls.h"
#include "tests/support.h"

namespace {

using shell::LoadOutcome;
using shell::MsgKind;
using shell::SettingsFileName;
using testing_support::CountBytesRead;
using testing_support::GameTest;
using testing_support::ReadCallsGuard;
using testing_support::ReadFile;
using testing_support::SaveCallsGuard;
using testing_support::SettingsFile;
using testing_support::SettingsFileWith;

// The three bytes are U+FEFF in UTF-8. The loader accepts them once, at the very start of the
// file; the rows with a second mark, or with a mark on the second line, are damaged files.
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// A file of the values whose last line has no line end.
std::string WithoutTheLastLineEnd(const game::Settings& values) {
  // Takes off two bytes because the file ends its lines with CR LF. The text has to hold at least
  // two bytes, or the unsigned subtraction would wrap round.
  std::string file = SettingsFile(values);
  file.resize(file.size() - 2);
  return file;
}

// A file of the values as an editor may leave it: blanks after every line, line ends of both
// kinds, none after the last line.
std::string EditorsFile(const game::Settings& values) {
  // For {6, 1, 0} the result begins with "6 \r\n1  \n0   ": the number of blanks grows by one with
  // each line, and the line ends alternate, CR LF first.
  const std::vector<std::string> lines = testing_support::SettingsFileLines(values);
  std::string file;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      // The line end goes in front of each line but the first, which is what leaves the last line
      // without one. The conditional is evaluated before the append, as += binds more loosely.
      file += i % 2 == 1 ? "\r\n" : "\n";
    }
    file += lines[i] + std::string(i + 1, ' ');
  }
  return file;
}
using testing_support::TempDir;
using testing_support::WriteFile;

namespace fs = std::filesystem;

// The names in a directory.
std::set<std::string> Entries(const fs::path& directory) {
  // A set compares equal whatever order the system lists the entries in. The listing does not
  // descend into subdirectories, leaves out "." and "..", and names a link by its own name, not by
  // its target's.
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(directory)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

constexpr const char* kErrorText = "Ошибка! Возможно, файл настроек неправилен.";
// The carriage returns belong to the expected text, as the boxes are compared character by
// character.
constexpr const char* kDeletedText =
    "Ошибка была устранена удалением файла настроек.\rЕсли у Вас нестандартные настойки - "
    "установите их заново.\rЗапустите программу заново.";
// Expected when there is no file and the reported free space is below 9 bytes or negative.
constexpr const char* kNoSpaceText =
    "Нехватка места на диске для создания файла настроек - функция настроек не работает!";

// One start of the program: what it finds, and what must hold afterwards. The rows are filled by
// position, so the order of the fields matters.
struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // nullopt: no file
  // What the scripted user interface reports as free space; the real disk plays no part. The value
  // -1 stands for space that could not be determined.
  int64_t diskFree;
  LoadOutcome outcome;
  // The values in use after the load, which can differ from those in the file: a start that
  // creates the file runs with a delay of 2 but writes 1.
  int delay, computerOff, anyLine;
  std::vector<std::pair<MsgKind, std::string>> messages;
  std::optional<std::string> fileAfter;  // nullopt: no file afterwards
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter
// in its messages. It must therefore stay in the namespace of the type; without it a case is shown
// as a dump of its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds nothing of its own: the test body makes a new directory, user interface and game state for
// each row.
class LoadSettingsTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadSettingsTest, SettingsMessagesAndFile) {
  const LoadCase& c = GetParam();
  TempDir dir;
  testing_support::ScriptedUi ui;
  ui.diskFree = c.diskFree;
  if (c.file) {
    WriteFile(SettingsFileName, *c.file);
  }
  game::GameState g;
  // Set beforehand so that the check for 0 below proves that the load clears it, whatever the
  // outcome.
  g.SettingsPending = 1;
  EXPECT_EQ(shell::LoadSettings(g, ui), c.outcome);
  EXPECT_EQ(g.SettingsPending, 0);
  EXPECT_EQ(g.InUse.DisplayDelay, c.delay);
  EXPECT_EQ(g.InUse.ComputerOff, c.computerOff);
  EXPECT_EQ(g.InUse.AnyLineOnePoint, c.anyLine);
  // Has to be an ASSERT: the loop indexes both lists by the expected count and would run past the
  // end of a shorter ui.messages.
  ASSERT_EQ(ui.messages.size(), c.messages.size());
  for (size_t i = 0; i < c.messages.size(); ++i) {
    EXPECT_EQ(ui.messages[i].kind, c.messages[i].first);
    EXPECT_EQ(ui.messages[i].text, c.messages[i].second);
  }
  EXPECT_EQ(std::filesystem::exists(SettingsFileName), c.fileAfter.has_value());
  if (c.fileAfter) {
    // For a file that was read, this also proves that the load does not rewrite it in a normal
    // form: a "$A" in the file is still "$A" afterwards, not "10".
    EXPECT_EQ(ReadFile(SettingsFileName), *c.fileAfter);
  }
}

// The two boxes of a damaged file in the order in which they must appear: first the error, then
// the news that deleting the file has removed it.
const std::vector<std::pair<MsgKind, std::string>> kDamaged = {
    {MsgKind::Error, kErrorText}, {MsgKind::Information, kDeletedText}};

// The free space of 1 << 20 is merely ample. The limit lies between two rows: with 9 bytes free
// the file is created, with 8 it is not, and -1 is treated like 8. Numbers may be hexadecimal, so
// "$A" is 10 and "0x1" is 1, but "0x" without a digit is damage. Blanks before or after a number
// pass, a tab or a blank within it does not. The row's name becomes part of the test's name, so it
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadSettingsTest,
    ::testing::Values(
        LoadCase{"NoFile",
                 std::nullopt,
                 1 << 20,
                 LoadOutcome::Created,
                 2,
                 0,
                 0,
                 {},
                 SettingsFile({1, 0, 0})},
        LoadCase{"NoFileNineBytes",
                 std::nullopt,
                 9,
                 LoadOutcome::Created,
                 2,
                 0,
                 0,
                 {},
                 SettingsFile({1, 0, 0})},
        LoadCase{"Defaults",
                 SettingsFile({1, 0, 0}),
                 1 << 20,
                 LoadOutcome::Read,
                 1,
                 0,
                 0,
                 {},
                 SettingsFile({1, 0, 0})},
        LoadCase{"FiveOneOne",
                 SettingsFile({5, 1, 1}),
                 1 << 20,
                 LoadOutcome::Read,
                 5,
                 1,
                 1,
                 {},
                 SettingsFile({5, 1, 1})},
        LoadCase{"NoRangeCheck",
                 SettingsFile({200, 2, -3}),
                 1 << 20,
                 LoadOutcome::Read,
                 200,
                 2,
                 -3,
                 {},
                 SettingsFile({200, 2, -3})},
        LoadCase{"LeadingBlank",
                 SettingsFileWith({7, 0, 1}, {{0, "  7"}, {1, " 0"}}),
                 1 << 20,
                 LoadOutcome::Read,
                 7,
                 0,
                 1,
                 {},
                 SettingsFileWith({7, 0, 1}, {{0, "  7"}, {1, " 0"}})},
        LoadCase{"Hexadecimal",
                 SettingsFileWith({10, 1, 0}, {{0, "$A"}, {1, "0x1"}}),
                 1 << 20,
                 LoadOutcome::Read,
                 10,
                 1,
                 0,
                 {},
                 SettingsFileWith({10, 1, 0}, {{0, "$A"}, {1, "0x1"}})},
        LoadCase{"LfOnly",
                 testing_support::FileOfLines(testing_support::SettingsFileLines({3, 1, 0}), "\n"),
                 1 << 20,
                 LoadOutcome::Read,
                 3,
                 1,
                 0,
                 {},
                 testing_support::FileOfLines(testing_support::SettingsFileLines({3, 1, 0}), "\n")},
        LoadCase{"ExtraLinesIgnored",
                 SettingsFile({4, 0, 1}) + "garbage\r\n",
                 1 << 20,
                 LoadOutcome::Read,
                 4,
                 0,
                 1,
                 {},
                 SettingsFile({4, 0, 1}) + "garbage\r\n"},
        LoadCase{"NoFinalLineEnd",
                 WithoutTheLastLineEnd({4, 0, 1}),
                 1 << 20,
                 LoadOutcome::Read,
                 4,
                 0,
                 1,
                 {},
                 WithoutTheLastLineEnd({4, 0, 1})},
        // What editors leave: a byte-order mark, blanks at the ends of lines.
        LoadCase{"BlankAfterNumber",
                 SettingsFileWith({5, 0, 0}, {{0, "5 "}}),
                 1 << 20,
                 LoadOutcome::Read,
                 5,
                 0,
                 0,
                 {},
                 SettingsFileWith({5, 0, 0}, {{0, "5 "}})},
        LoadCase{"BlanksAfterEveryLine",
                 EditorsFile({6, 1, 0}),
                 1 << 20,
                 LoadOutcome::Read,
                 6,
                 1,
                 0,
                 {},
                 EditorsFile({6, 1, 0})},
        LoadCase{"ByteOrderMark",
                 kByteOrderMark + SettingsFile({5, 1, 0}),
                 1 << 20,
                 LoadOutcome::Read,
                 5,
                 1,
                 0,
                 {},
                 kByteOrderMark + SettingsFile({5, 1, 0})},
        LoadCase{"ByteOrderMarkAndBlanks",
                 kByteOrderMark + SettingsFileWith({5, 0, 1}, {{0, " 5 "}, {1, "0 "}, {2, "1 "}}),
                 1 << 20,
                 LoadOutcome::Read,
                 5,
                 0,
                 1,
                 {},
                 kByteOrderMark + SettingsFileWith({5, 0, 1}, {{0, " 5 "}, {1, "0 "}, {2, "1 "}})},
        // A flag that is not 0 is read as it is (the game plays it as 1).
        LoadCase{"LargeFlags",
                 SettingsFile({1, 7, 2147483647}),
                 1 << 20,
                 LoadOutcome::Read,
                 1,
                 7,
                 2147483647,
                 {},
                 SettingsFile({1, 7, 2147483647})},
        // Still damaged: a mark elsewhere, a blank inside, a line of blanks, a tab.
        LoadCase{"ByteOrderMarkOnTheSecondLine",
                 SettingsFileWith({5, 1, 0}, {{1, kByteOrderMark + "1"}}), 1 << 20,
                 LoadOutcome::ErrorEnd, 2, 0, 0, kDamaged, std::nullopt},
        LoadCase{"TwoByteOrderMarks", kByteOrderMark + kByteOrderMark + SettingsFile({5, 1, 0}),
                 1 << 20, LoadOutcome::ErrorEnd, 2, 0, 0, kDamaged, std::nullopt},
        LoadCase{"BlankInsideTheNumber", SettingsFileWith({12, 0, 0}, {{0, "1 2"}}), 1 << 20,
                 LoadOutcome::ErrorEnd, 2, 0, 0, kDamaged, std::nullopt},
        LoadCase{"LineOfBlanks", SettingsFileWith({5, 0, 0}, {{1, "   "}}), 1 << 20,
                 LoadOutcome::ErrorEnd, 2, 0, 0, kDamaged, std::nullopt},
        LoadCase{"TabAfterNumber", SettingsFileWith({5, 0, 0}, {{0, "5\t"}}), 1 << 20,
                 LoadOutcome::ErrorEnd, 2, 0, 0, kDamaged, std::nullopt},
        LoadCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", 1 << 20, LoadOutcome::ErrorEnd, 2, 0, 0,
                 kDamaged, std::nullopt},
        LoadCase{"LetterAfterNumber", SettingsFileWith({5, 0, 0}, {{2, "0x"}}), 1 << 20,
                 LoadOutcome::ErrorEnd, 2, 0, 0, kDamaged, std::nullopt},
        LoadCase{"WithoutItsLastLine", testing_support::SettingsFileWithoutItsLastLine({5, 1, 0}),
                 1 << 20, LoadOutcome::ErrorEnd, 2, 0, 0, kDamaged, std::nullopt},
        LoadCase{"Empty", "", 1 << 20, LoadOutcome::ErrorEnd, 2, 0, 0, kDamaged, std::nullopt},
        LoadCase{"BareCarriageReturns", "5\r0\r0\r", 1 << 20, LoadOutcome::ErrorEnd, 2, 0, 0,
                 kDamaged, std::nullopt},
        LoadCase{"NoSpace",
                 std::nullopt,
                 8,
                 LoadOutcome::NoSpace,
                 2,
                 0,
                 0,
                 {{MsgKind::Warning, kNoSpaceText}},
                 std::nullopt},
        LoadCase{"SpaceUnreadable",
                 std::nullopt,
                 -1,
                 LoadOutcome::NoSpace,
                 2,
                 0,
                 0,
                 {{MsgKind::Warning, kNoSpaceText}},
                 std::nullopt}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// An entry of the settings file's name that is no regular file: the load neither waits on
// it nor deletes it, and the program runs on with the defaults.
struct OddEntry {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything. They return
  // void, which the ASSERT macros inside them need; a failed ASSERT there leaves the lambda but
  // not the test that called it.
  void (*make)();
  fs::file_type type;    // of the entry itself
  fs::file_type target;  // of what it stands for, following a link
  const char* other;     // a second entry that the case makes, or nullptr
};

void PrintTo(const OddEntry& c, std::ostream* os) {
  *os << c.name;
}

class OddEntryAtStart : public ::testing::TestWithParam<OddEntry> {
 protected:
  // A load that waits on the entry fails the test instead of hanging it.
  void SetUp() override { ::alarm(30); }
  // Cancels the pending alarm. Left running, its SIGALRM, which by default ends the whole process,
  // would strike some later test.
  void TearDown() override { ::alarm(0); }
};

TEST_P(OddEntryAtStart, ErrorBoxDefaultsAndTheEntryStays) {
  const OddEntry& c = GetParam();
  TempDir dir;
  testing_support::ScriptedUi ui;
  c.make();
  game::GameState g;
  // Values unlike the defaults, so that the 2 and 0 expected below must have been set by the load.
  g.InUse.DisplayDelay = 9;
  g.InUse.ComputerOff = 1;
  // Unlike ErrorEnd this outcome lets the program go on. It goes with a single box: the second
  // text, which reports a deletion, must not appear because nothing was deleted.
  EXPECT_EQ(shell::LoadSettings(g, ui), LoadOutcome::ErrorRunOn);
  EXPECT_EQ(g.InUse.DisplayDelay, 2);
  EXPECT_EQ(g.InUse.ComputerOff, 0);
  EXPECT_EQ(g.InUse.AnyLineOnePoint, 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MsgKind::Error);
  EXPECT_EQ(ui.messages[0].text, kErrorText);
  // symlink_status looks at the entry itself and status at what a link leads to. Checking both
  // shows that neither the link nor its target was removed or replaced by a regular file.
  EXPECT_EQ(fs::symlink_status(SettingsFileName).type(), c.type);
  EXPECT_EQ(fs::status(SettingsFileName).type(), c.target);
  std::set<std::string> entries{SettingsFileName};
  if (c.other != nullptr) {
    entries.insert(c.other);
  }
  EXPECT_EQ(Entries("."), entries) << "no new file beside it";
}

// Binding a Unix socket to a path creates the directory entry, and closing the descriptor does not
// remove it. The entry thus outlives this function, with no process behind it.
void MakeSocket(const char* path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the array holds. As the address was zeroed above, the path
  // is terminated even if it had to be cut.
  std::strncpy(address.sun_path, path, sizeof(address.sun_path) - 1);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
}

// Opening a FIFO for reading normally blocks until a writer comes, and no row provides one; this
// is the wait that the fixture's alarm guards against. The link rows have symlink as the entry's
// own type and the target's type beside it.
INSTANTIATE_TEST_SUITE_P(
    Entries, OddEntryAtStart,
    ::testing::Values(OddEntry{"Directory", [] { fs::create_directory(SettingsFileName); },
                               fs::file_type::directory, fs::file_type::directory, nullptr},
                      OddEntry{"Fifo", [] { ASSERT_EQ(::mkfifo(SettingsFileName, 0644), 0); },
                               fs::file_type::fifo, fs::file_type::fifo, nullptr},
                      OddEntry{"Socket", [] { MakeSocket(SettingsFileName); },
                               fs::file_type::socket, fs::file_type::socket, nullptr},
                      OddEntry{"LinkToDevice",
                               [] { fs::create_symlink("/dev/null", SettingsFileName); },
                               fs::file_type::symlink, fs::file_type::character, nullptr},
                      OddEntry{"LinkToFifo",
                               [] {
                                 ASSERT_EQ(::mkfifo("pipe", 0644), 0);
                                 // A relative target is resolved from the directory that holds the
                                 // link, so this leads to the FIFO made one line earlier. That
                                 // FIFO is the extra entry named in the row's last field.
                                 fs::create_symlink("pipe", SettingsFileName);
                               },
                               fs::file_type::symlink, fs::file_type::fifo, "pipe"}),
    [](const ::testing::TestParamInfo<OddEntry>& info) { return std::string(info.param.name); });

// A file at start that no sound settings file is, or that the system fails to read. A file
// too long for a line is damaged content and goes the way of any; a file that cannot be read
// is kept and the program runs on.
struct HostileFile {
  const char* name;
  std::function<void()> make;                  // makes the settings file
  std::function<void(os::ReadCalls&)> inject;  // a failure of the system, or nothing
  // Also decides what the test expects of the file: with Unreadable it must be unchanged, with any
  // other outcome it must be gone.
  LoadOutcome outcome;
  std::vector<std::pair<MsgKind, std::string>> messages;
};

void PrintTo(const HostileFile& c, std::ostream* os) {
  *os << c.name;
}

// The most that a whole load may read, 16384 bytes. Against a file of a gigabyte or a line of ten
// megabytes this shows that the load gives up early and does not first take in the whole content.
constexpr size_t kFewKilobytes = 16 * 1024;

// Extending a file with truncate makes the new part read as zero bytes, and file systems with
// sparse files allot no blocks for it. A gigabyte thus costs next to no time or space, and forms
// one line without an end.
void MakeSparse(off_t size) {
  WriteFile(SettingsFileName, "");
  ASSERT_EQ(::truncate(SettingsFileName, size), 0);
}

// An explicit function that does nothing, because calling an empty std::function would throw
// std::bad_function_call.
const std::function<void(os::ReadCalls&)> kNoFault = [](os::ReadCalls&) {};

// Reads fail with an I/O error from the read of that number on (the first is 0).
std::function<void(os::ReadCalls&)> IoErrorFromRead(int first) {
  return [first](os::ReadCalls& c) {
    // The capture copies the current read before the assignment replaces it, so earlier reads
    // still reach the function that was installed until now. The counter lives in the closure,
    // hence mutable. With first = 1, read 0 passes through and reads 1, 2 and so on fail.
    c.read = [real = c.read, n = 0, first](int fd, void* data, size_t size) mutable -> ssize_t {
      if (n++ >= first) {
        errno = EIO;
        return -1;
      }
      return real(fd, data, size);
    };
  };
}

// Just one box: the file is kept, so there is no deletion to report.
const std::vector<std::pair<MsgKind, std::string>> kUnreadable = {
    {MsgKind::Error, shell::texts::SettingsUnreadable}};

class HostileFileAtStart : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileAtStart, BoxFileAndHowMuchIsRead) {
  const HostileFile& c = GetParam();
  TempDir dir;
  testing_support::ScriptedUi ui;
  c.make();
  // Taken after the file is made and before the load, for the comparison of size and modification
  // time at the end.
  struct stat before {};
  ASSERT_EQ(::stat(SettingsFileName, &before), 0);
  size_t bytesRead = 0;
  game::GameState g;
  g.InUse.DisplayDelay = 9;
  // Declared outside the block so that the result can be checked once the guard is gone and the
  // system calls are no longer tampered with.
  LoadOutcome outcome{};
  {
    ReadCallsGuard guard;
    CountBytesRead(bytesRead);
    // Comes after the byte counter has been set up: IoErrorFromRead passes its good reads on to
    // whatever read it finds in the table at this moment.
    c.inject(os::ReadSystemCalls());
    outcome = shell::LoadSettings(g, ui);
  }
  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(g.InUse.DisplayDelay, 2);
  EXPECT_EQ(g.InUse.ComputerOff, 0);
  EXPECT_EQ(g.InUse.AnyLineOnePoint, 0);
  ASSERT_EQ(ui.messages.size(), c.messages.size());
  for (size_t i = 0; i < c.messages.size(); ++i) {
    EXPECT_EQ(ui.messages[i].kind, c.messages[i].first);
    EXPECT_EQ(ui.messages[i].text, c.messages[i].second);
  }
  // Holds for the failing reads as well as for the oversized files, so a load that kept on trying
  // over a large part of the file would be noticed.
  EXPECT_LE(bytesRead, kFewKilobytes);
  struct stat after {};
  if (c.outcome == LoadOutcome::Unreadable) {
    ASSERT_EQ(::stat(SettingsFileName, &after), 0) << "the file is kept";
    EXPECT_EQ(after.st_size, before.st_size);
    // Seconds and nanoseconds together catch even a rewrite with identical content. The access
    // time is not compared, since reading may change it.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // Its head only: a file may be a gigabyte long.
    const std::string written = SettingsFile({5, 1, 1});
    std::ifstream in(SettingsFileName, std::ios::binary);
    // Filled with zero bytes beforehand, so a file that is too short leaves some of them standing
    // and the comparison fails.
    std::string head(written.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, written);
  } else {
    EXPECT_FALSE(fs::exists(SettingsFileName)) << "the damaged file is deleted";
  }
  EXPECT_EQ(Entries("."), c.outcome == LoadOutcome::Unreadable
                              ? std::set<std::string>{SettingsFileName}
                              : std::set<std::string>{});
}

// Two groups. The first three rows have an overlong line, which counts as damage: two boxes, and
// the file is deleted. The others fail in the system and keep the file. The last row joins the
// two: the file is a gigabyte long, but since its very first read fails, nothing can be said about
// its content and it is kept.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileFileAtStart,
    ::testing::Values(
        HostileFile{"HugeSparse", [] { MakeSparse(off_t{1} << 30); }, kNoFault,
                    LoadOutcome::ErrorEnd, kDamaged},
        HostileFile{"TenMegabyteLine",
                    [] {
                      // The first line consists of 10 << 20 digits, that is 10485760 characters.
                      // Each of them would be fine in a number, so the length alone has to stop
                      // the load.
                      WriteFile(SettingsFileName,
                                SettingsFileWith({1, 0, 0}, {{0, std::string(10 << 20, '1')}}));
                    },
                    kNoFault, LoadOutcome::ErrorEnd, kDamaged},
        HostileFile{"LongThirdLine",
                    [] {
                      // MaxLineLength blanks and a digit make a line one character over the limit.
                      // Leading blanks are otherwise accepted, as the row LeadingBlank shows, so
                      // it is the length that makes this file damaged.
                      WriteFile(SettingsFileName,
                                SettingsFileWith({5, 1, 1},
                                                 {{2, std::string(os::MaxLineLength, ' ') + "1"}}));
                    },
                    kNoFault, LoadOutcome::ErrorEnd, kDamaged},
        HostileFile{"NoPermission",
                    [] {
                      WriteFile(SettingsFileName, SettingsFile({5, 1, 1}));
                    },
                    [](os::ReadCalls& c) {
                      // The refusal is made in the call table and not with the file's mode, so
                      // that the row works for root too, whom a mode would not stop.
                      c.open = [](const char*, int, mode_t) {
                        errno = EACCES;
                        return -1;
                      };
                    },
                    LoadOutcome::Unreadable, kUnreadable},
        HostileFile{"IoErrorAtTheFirstRead",
                    [] {
                      WriteFile(SettingsFileName, SettingsFile({5, 1, 1}));
                    },
                    IoErrorFromRead(0), LoadOutcome::Unreadable, kUnreadable},
        HostileFile{"IoErrorAtTheSecondLine",
                    [] {
                      WriteFile(SettingsFileName, SettingsFile({5, 1, 1}));
                    },
                    IoErrorFromRead(1), LoadOutcome::Unreadable, kUnreadable},
        HostileFile{"IoErrorInAHugeFile",
                    [] {
                      WriteFile(SettingsFileName, SettingsFile({5, 1, 1}));
                      // Must come after the write: it lengthens the file to a gigabyte and leaves
                      // the valid lines at its head.
                      ASSERT_EQ(::truncate(SettingsFileName, off_t{1} << 30), 0);
                    },
                    IoErrorFromRead(0), LoadOutcome::Unreadable, kUnreadable}),
    [](const ::testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.name); });

// What follows the needed lines is ignored, as in the row ExtraLinesIgnored, even if it is a
// gigabyte of zero bytes. The limit on the bytes read is the real point, since a load that took in
// the whole file first would give the same values.
TEST(LoadSettings, ValidFileWithAHugeTailIsReadWithoutReadingTheTail) {
  TempDir dir;
  testing_support::ScriptedUi ui;
  WriteFile(SettingsFileName, SettingsFile({5, 1, 1}));
  ASSERT_EQ(::truncate(SettingsFileName, off_t{1} << 30), 0);
  size_t bytesRead = 0;
  game::GameState g;
  {
    ReadCallsGuard guard;
    CountBytesRead(bytesRead);
    EXPECT_EQ(shell::LoadSettings(g, ui), LoadOutcome::Read);
  }
  EXPECT_EQ(g.InUse.DisplayDelay, 5);
  EXPECT_EQ(g.InUse.ComputerOff, 1);
  EXPECT_EQ(g.InUse.AnyLineOnePoint, 1);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_LE(bytesRead, kFewKilobytes);
  // The tail is still there: the load neither cut the file to the part it understands nor wrote it
  // anew.
  EXPECT_EQ(fs::file_size(SettingsFileName), uintmax_t{1} << 30);
}

// A failure that is neither the system's nor the content's, thrown while the valid file is
// read, or while the first file is made: the load lets it through, shows no box and leaves
// the file as it was; the program then ends with its message.
struct ForeignFailure {
  const char* name;
  bool file;  // a valid file at start, or none
  // Takes no call table, unlike the other inject functions, because a row may tamper with the read
  // calls or with the save calls and fetches the table it needs itself.
  std::function<void()> inject;
  std::string message;  // what the failure says
};

void PrintTo(const ForeignFailure& c, std::ostream* os) {
  *os << c.name;
}

// The read of that number (the first is 0) throws the exception instead.
template <typename Exception>
std::function<void()> ThrowAtRead(int which, Exception exception) {
  return [which, exception] {
    os::ReadCalls& c = os::ReadSystemCalls();
    // The table is fetched when the case runs, inside the guards' scope, and not when the list of
    // cases is built. Otherwise the fault would be in force outside its own test.
    c.read = [real = c.read, n = 0, which, exception](int fd, void* data,
                                                      size_t size) mutable -> ssize_t {
      // Equality, where IoErrorFromRead uses >=: a single read throws and later ones work again. A
      // load that swallowed the exception and carried on would therefore get through, and the test
      // would notice.
      if (n++ == which) {
        // The exception type is a template parameter, so the object is thrown with its full type
        // and is not sliced to a base class.
        throw exception;
      }
      return real(fd, data, size);
    };
  };
}

class ForeignFailureInTheLoad : public ::testing::TestWithParam<ForeignFailure> {};

TEST_P(ForeignFailureInTheLoad, LeavesTheLoadAndTheFileAsItWas) {
  const ForeignFailure& c = GetParam();
  TempDir dir;
  testing_support::ScriptedUi ui;
  if (c.file) {
    WriteFile(SettingsFileName, SettingsFile({5, 1, 1}));
  }
  game::GameState g;
  // Stays empty if nothing is thrown, and then differs from the expected message. That is how a
  // load that does not let the failure through is found out.
  std::string caught;
  {
    // Both tables are guarded, since the row decides which of them it changes.
    ReadCallsGuard readGuard;
    SaveCallsGuard saveGuard;
    c.inject();
    try {
      shell::LoadSettings(g, ui);
    } catch (const std::exception& e) {
      // The text is copied into a string because the exception object is gone once the handler
      // ends.
      caught = e.what();
    }
  }
  EXPECT_EQ(caught, c.message);
  EXPECT_TRUE(ui.messages.empty());
  if (c.file) {
    EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({5, 1, 1}));
    EXPECT_EQ(Entries("."), std::set<std::string>{SettingsFileName});
  } else {
    EXPECT_TRUE(Entries(".").empty()) << "no file, no stray file";
  }
}

// The texts for std::bad_alloc are taken from the library, as the standard leaves the wording to
// the implementation. The row for the third read relies on the load calling read at least three
// times for this small file; if it took everything in one read, nothing would be thrown and the
// row would fail.
INSTANTIATE_TEST_SUITE_P(
    Failures, ForeignFailureInTheLoad,
    ::testing::Values(ForeignFailure{"NoMemoryAtTheFirstRead", true,
                                     ThrowAtRead(0, std::bad_alloc()), std::bad_alloc().what()},
                      ForeignFailure{"NoMemoryAtTheSecondRead", true,
                                     ThrowAtRead(1, std::bad_alloc()), std::bad_alloc().what()},
                      ForeignFailure{"LengthErrorAtTheThirdRead", true,
                                     ThrowAtRead(2, std::length_error("too long")), "too long"},
                      ForeignFailure{"NoMemoryAtTheOpen", true,
                                     [] {
                                       // The return type must be spelled out: a lambda that does
                                       // nothing but throw would be deduced to return void, which
                                       // does not fit the call's signature.
                                       os::ReadSystemCalls().open = [](const char*, int,
                                                                       mode_t) -> int {
                                         throw std::bad_alloc();
                                       };
                                     },
                                     std::bad_alloc().what()},
                      ForeignFailure{"NoMemoryWhileTheFirstFileIsWritten", false,
                                     [] {
                                       // The failure comes when the new file has already been
                                       // opened. The check for an empty directory thus proves that
                                       // the unfinished file is cleared away while the exception
                                       // passes through.
                                       os::SaveSystemCalls().write = [](int, const void*,
                                                                        size_t) -> ssize_t {
                                         throw std::bad_alloc();
                                       };
                                     },
                                     std::bad_alloc().what()}),
    [](const ::testing::TestParamInfo<ForeignFailure>& info) {
      return std::string(info.param.name);
    });

// A file at mode 000, as an ordinary user meets it. Root reads any file, so as root the load
// runs in a child process that has become the user nobody.
TEST(LoadSettings, FileAtModeZeroIsKept) {
  TempDir dir;
  WriteFile(SettingsFileName, SettingsFile({5, 1, 1}));
  ASSERT_EQ(::chmod(SettingsFileName, 0), 0);
  // What went wrong, as bits; 0 when all is as it should be.
  const auto load = [] {
    testing_support::ScriptedUi ui;
    game::GameState g;
    // Results are gathered as bits and not with EXPECT macros, because a failure recorded in a
    // forked child would be lost with that process. The bits fit into an exit status: wrong
    // settings and a wrong box give 2 + 4 = 6, and the largest sum, 15, stays clear of the codes
    // 100 and 101 used further down.
    int wrong = 0;
    if (shell::LoadSettings(g, ui) != LoadOutcome::Unreadable) wrong |= 1;
    if (g.InUse.DisplayDelay != 2 || g.InUse.ComputerOff != 0 || g.InUse.AnyLineOnePoint != 0)
      wrong |= 2;
    if (ui.messages.size() != 1 || ui.messages[0].kind != MsgKind::Error ||
        ui.messages[0].text != shell::texts::SettingsUnreadable) {
      wrong |= 4;
    }
    if (!os::FileExists(SettingsFileName)) wrong |= 8;
    return wrong;
  };
  if (::geteuid() != 0) {
    EXPECT_EQ(load(), 0);
  } else {
    constexpr uid_t kNobody = 65534;
    // The user nobody must be able to pass through the directory to reach the file. Otherwise the
    // load would fail because of the directory and the file's own mode would not be tested.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on each path, so it runs no destructors or exit handlers: the
    // temporary directory stays for the parent, and GoogleTest does not report twice.
    if (child == 0) {
      // The group has to change first; once the process has given up root, it may no longer set
      // its group. Called by root, setuid changes the real user too, and that is the one access
      // checks.
      if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
        ::_exit(100);
      }
      ::_exit(::access(SettingsFileName, R_OK) == 0 ? 101 : load());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status, so a crash in the load must be told apart
    // before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) {
      GTEST_SKIP() << "cannot become the user nobody here";
    }
    if (WEXITSTATUS(status) == 101) {
      GTEST_SKIP() << "the user nobody may read a file at mode 000 here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "what went wrong, as bits: 1 outcome, 2 settings, "
                                         "4 box, 8 file";
  }
  // An ordinary user could not read the file back at mode 000, so the mode is restored before the
  // content is compared.
  ASSERT_EQ(::chmod(SettingsFileName, 0600), 0);
  EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({5, 1, 1}));
}

// Three loads with the same state stand for three starts. The first deletes the damaged file, so
// the second finds none and creates it; the third is the first one to take its values from the new
// file.
TEST(LoadSettings, DamagedFileIsReplacedAtTheNextStart) {
  TempDir dir;
  testing_support::ScriptedUi ui;
  WriteFile(SettingsFileName, "x\r\n");
  game::GameState g;
  EXPECT_EQ(shell::LoadSettings(g, ui), LoadOutcome::ErrorEnd);
  EXPECT_EQ(shell::LoadSettings(g, ui), LoadOutcome::Created);
  EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({1, 0, 0}));
  EXPECT_EQ(g.InUse.DisplayDelay, 2) << "the run that creates the file uses 2 seconds";
  EXPECT_EQ(shell::LoadSettings(g, ui), LoadOutcome::Read);
  EXPECT_EQ(g.InUse.DisplayDelay, 1) << "the next start uses the file's 1";
}

class SettingsDialog : public GameTest {
 protected:
  // The base class has to set up the program, state and ui before they are used here. Afterwards
  // the file holds 1, 0, 0 while the game runs with a delay of 2, and the tests below start from
  // this difference.
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_EQ(shell::LoadSettings(state, ui), LoadOutcome::Created);
  }
  void Open() { program->KeyDown(shell::KeyF7, false); }
  // A click that places no mark but still makes the game take over accepted settings, so a test
  // can trigger the takeover without changing the position.
  void ClickMiss() { ClickAt(300, 200); }
  // The accept button, with what the dialog holds.
  void Accept() { program->AcceptSettings(ui.settingsEntries); }
  // The delay stored at the last acceptance, empty before any.
  std::string StoredDelay() {
    // Tested before use, as nothing has been accepted at first. A stored 0 gives "0" and so cannot
    // be confused with the empty result.
    const auto& accepted = program->AcceptedSettings();
    return accepted ? shell::IntToStr(accepted->DisplayDelay) : std::string();
  }
};

TEST_F(SettingsDialog, OpensWithTheSettingsInUse) {
  state.InUse.DisplayDelay = 5;
  state.InUse.ComputerOff = 1;
  state.InUse.AnyLineOnePoint = 1;
  program->Run(shell::Command::Settings);
  EXPECT_TRUE(ui.settingsVisible);
  // Opening the dialog alone sets this, before anything is accepted. The next click on the board
  // looks at it and clears it.
  EXPECT_EQ(state.SettingsPending, 1);
  EXPECT_EQ(ui.settingsEntries[0].text, "5");
  EXPECT_TRUE(ui.settingsEntries[1].ticked);
  EXPECT_TRUE(ui.settingsEntries[2].ticked);
  // A flag other than 1 never clears a tick.
  state.InUse.ComputerOff = 2;
  // The flag is 0 now, yet its box is still ticked from the first opening: opening adds ticks and
  // does not take any away. A test that needs a clear box must clear it itself.
  state.InUse.AnyLineOnePoint = 0;
  Open();
  EXPECT_TRUE(ui.settingsEntries[1].ticked);
  EXPECT_TRUE(ui.settingsEntries[2].ticked);
}

struct DelayCase {
  const char* text;
  bool accepted;
  // Empty for accepted texts, where it is not looked at.
  const char* warning;
};

void PrintTo(const DelayCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

// SettingsDialog already derives from GoogleTest's Test class, so just the parameter interface is
// added; TestWithParam would bring in a second Test base.
class DelayTexts : public SettingsDialog, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTexts, AcceptedOrRefused) {
  const DelayCase& c = GetParam();
  Open();
  ui.settingsEntries[0].text = c.text;
  Accept();
  if (c.accepted) {
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(ui.settingsVisible);
    // Both sides go through the shell's own conversion, so the comparison is by value and not by
    // spelling: "$10" must be stored as 16 and " 7" as 7.
    EXPECT_EQ(StoredDelay(), shell::IntToStr(shell::StrToInt(c.text)));
    EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({shell::StrToInt(c.text), 0, 0}));
  } else {
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(ui.messages[0].text, c.warning);
    EXPECT_TRUE(ui.settingsVisible);
    EXPECT_EQ(StoredDelay(), "") << "nothing stored";
    // This is the file from the fixture's set-up: a refused text must not touch it, just as it
    // stores nothing in the program.
    EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({1, 0, 0}));
  }
}

constexpr const char* kNumberWarning =
    "Значение задержки должно быть числом.\rЗначение задержки должно быть от 1 до 120 с.";
constexpr const char* kRangeWarning = "Значение задержки должно быть от 0 до 120 с.";

// The accepted range includes both of its ends, 0 and 120, with 121 and -1 as the nearest values
// outside. The dialog is stricter than the loader: "5 " is refused here, while a file with a blank
// after the number is read.
INSTANTIATE_TEST_SUITE_P(Table, DelayTexts,
                         ::testing::Values(DelayCase{"0", true, ""}, DelayCase{"120", true, ""},
                                           DelayCase{" 7", true, ""}, DelayCase{"$10", true, ""},
                                           DelayCase{"121", false, kRangeWarning},
                                           DelayCase{"-1", false, kRangeWarning},
                                           DelayCase{"", false, kNumberWarning},
                                           DelayCase{"a", false, kNumberWarning},
                                           DelayCase{"5 ", false, kNumberWarning},
                                           DelayCase{"пять", false, kNumberWarning}));

// The loader takes 200 without a range check, so the dialog can open with a value that it will not
// accept back. Accepting it unchanged brings the range warning.
TEST_F(SettingsDialog, ValueReadFromTheFileOutsideTheRangeIsRefusedOnAcceptance) {
  WriteFile(SettingsFileName, SettingsFile({200, 0, 0}));
  ASSERT_EQ(shell::LoadSettings(state, ui), LoadOutcome::Read);
  Open();
  Accept();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, kRangeWarning);
}

TEST_F(SettingsDialog, AcceptanceReachesTheGameAtTheNextBoardClick) {
  Open();
  ui.settingsEntries[0].text = "9";
  ui.settingsEntries[1].ticked = true;
  ui.settingsEntries[2].ticked = true;
  Accept();
  // Acceptance writes the file and stores the values at once; the game's own copy follows at the
  // next click.
  EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({9, 1, 1}));
  EXPECT_EQ(state.InUse.DisplayDelay, 2) << "not before the next click on the board";
  EXPECT_EQ(state.InUse.ComputerOff, 0);
  ClickMiss();
  EXPECT_EQ(state.InUse.DisplayDelay, 9);
  EXPECT_EQ(state.InUse.ComputerOff, 1);
  EXPECT_EQ(state.InUse.AnyLineOnePoint, 1);
  EXPECT_EQ(state.SettingsPending, 0);
  // The computer player is off now: the next nought gets no answer.
  Play(0, 0, 0, 0);
  // One Play normally adds two moves, the nought and the computer's answer, as the count of 2 in
  // MissingFileEndsTheProgramWithoutAQuestion shows.
  EXPECT_EQ(state.MoveCount, 1);
}

TEST_F(SettingsDialog, ClickBeforeAnyAcceptanceKeepsTheSettingsInUse) {
  // Set directly in the state, so the program holds no accepted values. The click must then clear
  // the pending mark and copy nothing.
  state.InUse.DisplayDelay = 5;
  state.InUse.ComputerOff = 1;
  Open();
  ClickMiss();
  EXPECT_EQ(state.InUse.DisplayDelay, 5);
  EXPECT_EQ(state.InUse.ComputerOff, 1);
  EXPECT_EQ(state.SettingsPending, 0);
}

TEST_F(SettingsDialog, ClickWhileOpenTakesOverThePreviousAcceptance) {
  Open();
  ui.settingsEntries[0].text = "4";
  Accept();
  Open();
  ui.settingsEntries[0].text = "8";  // typed, not yet accepted
  // The second opening has set SettingsPending again, so this click takes over the last accepted
  // value, 4, and clears the mark. The typed 8 has not been stored yet.
  ClickMiss();
  EXPECT_EQ(state.InUse.DisplayDelay, 4);
  // Stores 8 and writes it to the file but does not set SettingsPending. With the mark already
  // cleared, the next click changes nothing.
  Accept();
  EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({8, 0, 0}));
  ClickMiss();
  EXPECT_EQ(state.InUse.DisplayDelay, 4) << "SettingsPending was cleared by the first click";
  // Opening sets the mark again, and that is what finally lets the stored 8 through, without
  // another acceptance.
  Open();
  ClickMiss();
  EXPECT_EQ(state.InUse.DisplayDelay, 8);
}

// A flag that is not 0 plays as on: the dialog shows it ticked, and accepting writes it as 1
// and changes nothing else.
TEST_F(SettingsDialog, FlagsThatAreNotZeroAreShownTickedAndWrittenAsOne) {
  // The three files must be written back as 1, 1, 0, then 1, 1, 1, then 1, 1, 0: a large or a
  // negative flag becomes 1, and a 0 stays 0.
  for (const std::string& file :
       {SettingsFile({1, 2, 0}), SettingsFile({1, 7, 2147483647}), SettingsFile({1, -1, 0})}) {
    SCOPED_TRACE(file);
    WriteFile(SettingsFileName, file);
    ASSERT_EQ(shell::LoadSettings(state, ui), LoadOutcome::Read);
    // A copy, because the click at the end of the pass changes the values in use.
    const game::Settings read = state.InUse;
    // Clears the ticks of the previous pass; opening would not remove them, and a flag of 0 would
    // then appear ticked.
    ui.settingsEntries = {};
    Open();
    EXPECT_EQ(ui.settingsEntries[1].ticked, read.ComputerOff != 0);
    EXPECT_EQ(ui.settingsEntries[2].ticked, read.AnyLineOnePoint != 0);
    Accept();
    EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({1, 1, read.AnyLineOnePoint != 0 ? 1 : 0}));
    ClickMiss();
    EXPECT_EQ(state.InUse.ComputerOff, 1);
  }
}

TEST_F(SettingsDialog, SkippedOrFailedWriteKeepsTheDialogAndStillTakesEffect) {
  Open();
  ASSERT_TRUE(ui.settingsVisible);
  // Must happen after the opening: without a file the program would end instead of showing the
  // dialog.
  std::filesystem::remove(SettingsFileName);
  // One byte below what the second half uses. A start would already create the file with 9 bytes
  // free, whereas an acceptance with no file there skips the write.
  ui.diskFree = 9;
  ui.settingsEntries[0].text = "6";
  Accept();  // 9 bytes free and no file: nothing is written, nothing shown
  EXPECT_TRUE(ui.settingsVisible);
  EXPECT_FALSE(std::filesystem::exists(SettingsFileName));
  EXPECT_EQ(StoredDelay(), "6");
  EXPECT_TRUE(ui.messages.empty());
  ui.diskFree = 10;
  // A directory under the file's name makes the write fail for any user, root included, and must
  // survive the attempt.
  std::filesystem::create_directory(SettingsFileName);
  ui.settingsEntries[0].text = "7";
  Accept();  // the write fails
  EXPECT_TRUE(ui.settingsVisible);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
  EXPECT_EQ(ui.messages[0].text, shell::texts::SettingsNotSaved);
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFileName));
  EXPECT_EQ(Entries("."), std::set<std::string>{SettingsFileName});
  ClickMiss();
  EXPECT_EQ(state.InUse.DisplayDelay, 7);
}

// A fault in one step of the save, made through the system calls that the save goes through.
// The save's new file is the only regular file it syncs and closes; the directory is synced
// after the rename.
struct SaveFault {
  // Each row is used twice: for an acceptance over an existing file and for the first file of a
  // start. Two effects are needed because writing in place is possible only in the first
  // situation.
  const char* name;
  std::function<void(os::SaveCalls&)> inject;
  // The old content kept, replaced, cut short (written in place, its first four bytes); no
  // failure.
  enum Effect { Kept, Replaced, CutShort, Saved } effect;
  // The effect on the first file of a start, where no file is there to write in place; unset:
  // the same.
  std::optional<Effect> firstFile = std::nullopt;
};

// A directory that refuses every new file.
void RefuseNewFiles(os::SaveCalls& c) {
  c.open = [real = c.open](const char* path, int flags, mode_t mode) {
    // Just the opens that would create a file are refused. An existing file can still be opened
    // for writing in place, and a directory can still be opened for its sync.
    if ((flags & O_CREAT) != 0) {
      errno = EACCES;
      return -1;
    }
    return real(path, flags, mode);
  };
}

void PrintTo(const SaveFault& c, std::ostream* os) {
  *os << c.name;
}

// Tells the saved file from its directory when only a descriptor is at hand. A descriptor that
// fstat rejects counts as not regular.
bool IsRegular(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// A fault up to and including the rename leaves the old content, as the new one is still in a
// separate file. After the rename the new content is in place, and a failing directory sync can
// only be reported. The rows with RefuseNewFiles take the other way, where the file itself is
// overwritten and a fault can damage it. WriteNothing covers a write that returns 0 without an
// error, which must end the save as a failure and not be retried for ever.
const std::vector<SaveFault> kSaveFaults = {
    {"CreateNoSpace",
     [](os::SaveCalls& c) {
       c.open = [real = c.open](const char* path, int flags, mode_t mode) {
         if ((flags & O_CREAT) != 0) {
           // The error number decides the way taken. A full disk must not lead to writing in
           // place, which would put the old content at risk; a refused permission, as in the next
           // row, does lead there.
           errno = ENOSPC;
           return -1;
         }
         return real(path, flags, mode);
       };
     },
     SaveFault::Kept},
    // The directory refuses a new file: the file is written in place.
    {"CreateNoPermission", RefuseNewFiles, SaveFault::Saved, SaveFault::Kept},
    {"InPlaceWriteCutShort",  // the disk fills after four bytes of the file written in place
     [](os::SaveCalls& c) {
       RefuseNewFiles(c);
       c.write = [real = c.write, left = size_t{4}](int fd, const void* data,
                                                    size_t size) mutable -> ssize_t {
         if (left == 0) {
           errno = ENOSPC;
           return -1;
         }
         // The first call reports a short count of four bytes, so the save has to ask again for
         // the rest, and that second call fails. What is left in the file is the start of the new
         // content.
         const ssize_t n = real(fd, data, std::min(size, left));
         left -= static_cast<size_t>(n);
         return n;
       };
     },
     SaveFault::CutShort, SaveFault::Kept},
    {"InPlaceSyncIoError",
     [](os::SaveCalls& c) {
       RefuseNewFiles(c);
       // By now the new content has been written in place, so the failure brings the warning
       // although the file already holds the new values.
       c.fsync = [](int) {
         errno = EIO;
         return -1;
       };
     },
     SaveFault::Replaced, SaveFault::Kept},
    {"WriteNoSpace",
     [](os::SaveCalls& c) {
       c.write = [](int, const void*, size_t) -> ssize_t {
         errno = ENOSPC;
         return -1;
       };
     },
     SaveFault::Kept},
    {"WriteCutShort",  // the disk fills after four bytes
     [](os::SaveCalls& c) {
       c.write = [real = c.write, left = size_t{4}](int fd, const void* data,
                                                    size_t size) mutable -> ssize_t {
         if (left == 0) {
           errno = ENOSPC;
           return -1;
         }
         // The same short write as in the row written in place, but into the new file, so the old
         // content survives and the cut file has to be removed.
         const ssize_t n = real(fd, data, std::min(size, left));
         left -= static_cast<size_t>(n);
         return n;
       };
     },
     SaveFault::Kept},
    {"WriteNothing",
     [](os::SaveCalls& c) { c.write = [](int, const void*, size_t) -> ssize_t { return 0; }; },
     SaveFault::Kept},
    {"SyncIoError",
     [](os::SaveCalls& c) {
       c.fsync = [real = c.fsync](int fd) {
         // Limited to the regular file, so it is the sync before the rename that fails. The
         // directory row further down does the reverse.
         if (IsRegular(fd)) {
           errno = EIO;
           return -1;
         }
         return real(fd);
       };
     },
     SaveFault::Kept},
    {"CloseIoError",
     [](os::SaveCalls& c) {
       c.close = [real = c.close](int fd) {
         // Asked before the real close, since the descriptor is no longer valid after it.
         const bool regular = IsRegular(fd);
         // The descriptor is really closed before the failure is reported, so the row leaks none.
         const int rc = real(fd);
         if (regular) {
           errno = EIO;
           return -1;
         }
         return rc;
       };
     },
     SaveFault::Kept},
    {"RenameFails",
     [](os::SaveCalls& c) {
       c.rename = [](const char*, const char*) {
         errno = EIO;
         return -1;
       };
     },
     SaveFault::Kept},
    {"DirectorySyncIoError",
     [](os::SaveCalls& c) {
       c.fsync = [real = c.fsync](int fd) {
         // The directory is synced after the rename, so the new content can no longer be
         // withdrawn. The save counts as failed all the same.
         if (!IsRegular(fd)) {
           errno = EIO;
           return -1;
         }
         return real(fd);
       };
     },
     SaveFault::Replaced},
    {"DirectorySyncUnsupported",
     [](os::SaveCalls& c) {
       c.fsync = [real = c.fsync](int fd) {
         if (!IsRegular(fd)) {
           // EINVAL is how a system says that it cannot sync this kind of descriptor. The save
           // goes on as a success, while EIO in the row above makes it fail.
           errno = EINVAL;
           return -1;
         }
         return real(fd);
       };
     },
     SaveFault::Saved},
    {"DirectoryUnreadable",
     [](os::SaveCalls& c) {
       c.open = [real = c.open](const char* path, int flags, mode_t mode) {
         // Hits just the opening of the directory for its sync. The content is complete and
         // renamed by then, and the save still counts as a success.
         if ((flags & O_DIRECTORY) != 0) {
           errno = EACCES;
           return -1;
         }
         return real(path, flags, mode);
       };
     },
     SaveFault::Saved},
};

class FailingSaveInTheDialog : public SettingsDialog,
                               public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FailingSaveInTheDialog, OldFileStaysAndTheWarningTellsIt) {
  const SaveFault& c = GetParam();
  WriteFile(SettingsFileName, SettingsFile({5, 1, 1}));
  ASSERT_EQ(shell::LoadSettings(state, ui), LoadOutcome::Read);
  Open();
  ui.settingsEntries[0].text = "9";
  // The accepted values are thus 9, 1, 0, against 5, 1, 1 in the file. The tick of the second box
  // comes from the opening.
  ui.settingsEntries[2].ticked = false;
  {
    // The fault covers this one acceptance; everything after the block runs with the system calls
    // restored.
    SaveCallsGuard guard;
    c.inject(os::SaveSystemCalls());
    Accept();
  }
  EXPECT_EQ(Entries("."), std::set<std::string>{SettingsFileName}) << "no stray file";
  if (c.effect == SaveFault::Saved) {
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(ui.settingsVisible);
  } else {
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
    EXPECT_EQ(ui.messages[0].text, shell::texts::SettingsNotSaved);
    EXPECT_TRUE(ui.settingsVisible);
  }
  // Replaced and Saved share the last branch, as both leave the full new content and differ just
  // in the warning. The cut file holds the first four bytes of "9\r\n1\r\n".
  EXPECT_EQ(ReadFile(SettingsFileName), c.effect == SaveFault::Kept ? SettingsFile({5, 1, 1})
                                        : c.effect == SaveFault::CutShort
                                            ? "9\r\n1"
                                            : SettingsFile({9, 1, 0}));
  ClickMiss();
  EXPECT_EQ(state.InUse.DisplayDelay, 9) << "the accepted values are in use all the same";
  EXPECT_EQ(state.InUse.ComputerOff, 1);
  EXPECT_EQ(state.InUse.AnyLineOnePoint, 0);
  // With the fault gone, the next acceptance saves.
  Open();
  // The other two values come from the accepted 9, 1, 0 that the click has put into use, so the
  // file must end up as 3, 1, 0. It also replaces the file cut short by an earlier fault.
  ui.settingsEntries[0].text = "3";
  Accept();
  EXPECT_FALSE(ui.settingsVisible);
  EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({3, 1, 0}));
  EXPECT_EQ(Entries("."), std::set<std::string>{SettingsFileName});
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingSaveInTheDialog, ::testing::ValuesIn(kSaveFaults),
                         [](const ::testing::TestParamInfo<SaveFault>& info) {
                           return std::string(info.param.name);
                         });

class FailingSaveAtStart : public ::testing::TestWithParam<SaveFault> {};

// The first start's file: with nothing left behind, the warning that it could not be created,
// and the program runs on; a file in place after a failed directory sync goes the failure way
// of the load, deleted, and the program ends.
TEST_P(FailingSaveAtStart, TakesTheFailureWayOfTheLoad) {
  const SaveFault& c = GetParam();
  TempDir dir;
  testing_support::ScriptedUi ui;
  game::GameState g;
  LoadOutcome outcome{};
  {
    SaveCallsGuard guard;
    c.inject(os::SaveSystemCalls());
    outcome = shell::LoadSettings(g, ui);
  }
  EXPECT_EQ(g.InUse.DisplayDelay, 2);
  EXPECT_EQ(g.InUse.ComputerOff, 0);
  EXPECT_EQ(g.InUse.AnyLineOnePoint, 0);
  // The row's own value for a first file wins where there is one. InPlaceWriteCutShort, for
  // example, counts as Kept here, since with no new file allowed there is nothing to write into.
  switch (c.firstFile.value_or(c.effect)) {
    case SaveFault::CutShort:
      // Catches a new row that expects a cut file but does not say what happens at a first start.
      ADD_FAILURE() << "no first file is written in place";
      break;
    case SaveFault::Kept:
      // Nothing is left: the system refused the new file, and the warning says so.
      EXPECT_EQ(outcome, LoadOutcome::NotCreated);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
      EXPECT_EQ(ui.messages[0].text, shell::texts::SettingsNotCreated);
      EXPECT_TRUE(Entries(".").empty()) << "no file, no stray file";
      break;
    // Reached through DirectorySyncIoError: the other row with this effect overrides it for the
    // first file. The new file is in place but its save has failed, so it is treated like a
    // damaged one.
    case SaveFault::Replaced:
      EXPECT_EQ(outcome, LoadOutcome::ErrorEnd);
      ASSERT_EQ(ui.messages.size(), 2u);
      EXPECT_EQ(ui.messages[0].text, kErrorText);
      EXPECT_EQ(ui.messages[1].text, kDeletedText);
      EXPECT_TRUE(Entries(".").empty());
      break;
    case SaveFault::Saved:
      EXPECT_EQ(outcome, LoadOutcome::Created);
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(Entries("."), std::set<std::string>{SettingsFileName});
      EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({1, 0, 0}));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingSaveAtStart, ::testing::ValuesIn(kSaveFaults),
                         [](const ::testing::TestParamInfo<SaveFault>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SettingsDialog, SaveThroughALinkUpdatesItsTargetAndKeepsTheLink) {
  // The file from the fixture's set-up has to go first, as a link cannot be created under a name
  // that is taken.
  std::filesystem::remove(SettingsFileName);
  std::filesystem::create_directory("store");
  WriteFile("store/real.ini", SettingsFile({5, 1, 1}));
  ::chmod("store/real.ini", 0640);
  std::filesystem::create_symlink("store/real.ini", SettingsFileName);
  ASSERT_EQ(shell::LoadSettings(state, ui), LoadOutcome::Read);
  Open();
  ui.settingsEntries[0].text = "8";
  Accept();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(ui.settingsVisible);
  // A save that renamed its new file over the link's own name would turn the link into a regular
  // file and leave the target with the old values.
  EXPECT_TRUE(std::filesystem::is_symlink(SettingsFileName));
  EXPECT_EQ(std::filesystem::read_symlink(SettingsFileName), "store/real.ini");
  EXPECT_EQ(ReadFile("store/real.ini"), SettingsFile({8, 1, 1}));
  // The target was given mode 0640 above, so this proves that a save keeps the permissions and
  // does not leave those of a newly made file.
  EXPECT_EQ(std::filesystem::status("store/real.ini").permissions(), std::filesystem::perms(0640));
  // The extra parentheses keep the macro from taking the comma between the braces as the start of
  // another argument.
  EXPECT_EQ(Entries("."), (std::set<std::string>{SettingsFileName, "store"}));
  EXPECT_EQ(Entries("store"), std::set<std::string>{"real.ini"});
}

TEST(LoadSettings, FirstFileThroughADanglingLinkIsMadeAtItsTarget) {
  TempDir dir;
  testing_support::ScriptedUi ui;
  std::filesystem::create_directory("store");
  // The target does not exist yet, but its directory does. The load must treat this as a missing
  // file and create it where the link points.
  std::filesystem::create_symlink("store/new.ini", SettingsFileName);
  game::GameState g;
  EXPECT_EQ(shell::LoadSettings(g, ui), LoadOutcome::Created);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(std::filesystem::is_symlink(SettingsFileName));
  EXPECT_EQ(ReadFile("store/new.ini"), SettingsFile({1, 0, 0}));
  EXPECT_EQ(Entries("store"), std::set<std::string>{"new.ini"});
}

TEST_F(SettingsDialog, MissingFileEndsTheProgramWithoutAQuestion) {
  bool closed = false;
  // Stands in for the window's closing: it puts the question whether the program may close and
  // keeps the answer, so the test sees both that closing was requested and that it was allowed.
  ui.onClose = [&] { closed = program->CloseQuery(); };
  // Puts a nought and the computer's answer on the board, so the program is asked to end in the
  // middle of a game; a question about that would show up in ui.confirms.
  Play(1, 1, 1, 1);
  std::filesystem::remove(SettingsFileName);
  Open();
  ASSERT_EQ(ui.commandStates.size(), 1u);
  EXPECT_EQ(ui.commandStates[0], std::make_pair(shell::Command::Settings, false));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, MsgKind::Warning);
  EXPECT_EQ(ui.messages[0].text, "Отсутствует файл настроек. Перезапустите программу");
  EXPECT_EQ(state.MoveCount, 2) << "the marks are still counted as they are";
  EXPECT_TRUE(closed);
  EXPECT_TRUE(ui.confirms.empty());
  EXPECT_FALSE(ui.settingsVisible);
}

TEST_F(SettingsDialog, CloseBoxAfterAnAcceptanceKeepsTheFileAndTheStoredValues) {
  Open();
  ui.settingsEntries[0].text = "3";
  Accept();
  Open();
  ui.settingsEntries[0].text = "50";
  // The program is not called here, so the typed 50 stays in the dialog's entries. The second
  // opening has set the pending mark, and the click below therefore takes over the stored 3.
  ui.settingsVisible = false;  // the close box hides the dialog and stores nothing
  EXPECT_EQ(ReadFile(SettingsFileName), SettingsFile({3, 0, 0}));
  ClickMiss();
  EXPECT_EQ(state.InUse.DisplayDelay, 3);
}

}  // namespace
