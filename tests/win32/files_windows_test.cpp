// The Windows twin of the file layer: the all-or-nothing save, the line rules, UTF-16 names,
// and the settings file on top of it.
#include "os/files_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "os/files.h"
#include "os/system.h"
#include "shell/settings.h"
#include "shell/texts.h"
#include "tests/scripted_ui.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The names of everything in the current directory, directories included, as UTF-8 bytes. Tests
// compare the whole set, so a stray file left by a save shows up as a difference.
std::set<std::string> Entries() {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) {
    const std::u8string name = e.path().filename().u8string();
    names.insert(std::string(name.begin(), name.end()));
  }
  return names;
}

void SetReadOnly(const std::string& name, bool readOnly) {
  ::SetFileAttributesA(name.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

// TearDown runs while the temporary directory still exists and is current. It clears the read-only
// attributes so that they cannot hinder the removal in TempDir's destructor, which ignores errors.
class FilesWindows : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& e : fs::directory_iterator(".")) {
      ::SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
  testing_support::TempDir dir;
};

TEST_F(FilesWindows, SaveWritesCrLfLinesAndReplacesTheOldContentLeavingNoOtherFile) {
  WriteFile("a.ini", "old content that is longer than the new one\r\n");
  os::SaveTextFile("a.ini", {"5", "1", "0"});
  EXPECT_EQ(ReadFile("a.ini"), "5\r\n1\r\n0\r\n");
  // No lines at all still make a file, with zero bytes and no line end.
  os::SaveTextFile("b.ini", {});
  EXPECT_EQ(ReadFile("b.ini"), "");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.ini", "b.ini"}));
}

// Targets that the save refuses: each keeps what it was, and no new file is left beside it.
struct Refused {
  // make runs inside the test's temporary directory and must create its target under the name
  // t.ini, the only entry the test accepts afterwards.
  const char* name;
  void (*make)();
  const char* content;  // of the file afterwards; nullptr for a directory
};

// Deriving from FilesWindows brings in the cleanup that the read-only target needs.
class SaveRefuses : public FilesWindows, public ::testing::WithParamInterface<Refused> {};

TEST_P(SaveRefuses, KeepsTheTargetAndLeavesNothingBehind) {
  GetParam().make();
  EXPECT_THROW(os::SaveTextFile("t.ini", {"1"}), os::FileError);
  if (GetParam().content != nullptr) {
    EXPECT_EQ(ReadFile("t.ini"), GetParam().content);
  } else {
    EXPECT_TRUE(fs::is_directory("t.ini"));
  }
  EXPECT_EQ(Entries(), std::set<std::string>{"t.ini"});
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveRefuses,
                         ::testing::Values(Refused{"ReadOnlyFile",
                                                   [] {
                                                     // The content is written first, as the attribute
                                                     // would refuse the write.
                                                     WriteFile("t.ini", "7\r\n");
                                                     SetReadOnly("t.ini", true);
                                                   },
                                                   "7\r\n"},
                                           Refused{"Directory",
                                                   [] { fs::create_directory("t.ini"); }, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesWindows, SaveIntoAMissingDirectoryFails) {
  EXPECT_THROW(os::SaveTextFile("no/such/t.ini", {"1"}), os::FileError);
  // The save does not create the directories on the way to its target.
  EXPECT_TRUE(Entries().empty());
}

// What a killed save leaves behind: its new file, closed when the process ended. The next save
// of the same target removes every such file, and nothing else.
TEST_F(FilesWindows, SaveRemovesTheNewFilesOfEarlierSavesOfThatTargetOnly) {
  WriteFile("a.ini", "1\r\n");
  // A new file is named by a dot, the target's name, a dot and two numbers joined by a hyphen.
  // Each name here misses that in one way: something after the numbers, a letter for a number, a
  // number missing, a third number, another target, or no leading dot.
  const std::set<std::string> kept = {".a.ini.12-4.bak", ".a.ini.x-4",    ".a.ini.12-",
                                      ".a.ini.-3",       ".a.ini.1-2-3",  ".b.ini.1-2",
                                      "a.ini.5-6",       "a.ini.5-6.new", ".a.ini"};
  for (const std::string& name : kept) {
    WriteFile(name, "kept");
  }
  // The name fits the pattern, but it belongs to a directory, which must stay.
  fs::create_directory(".a.ini.7-8");
  // The last name differs in case only and is still removed, since Windows file names are matched
  // without regard to case.
  for (const char* name : {".a.ini.123-4", ".a.ini.1-1", ".A.INI.99-100"}) {
    WriteFile(name, "left behind");
  }
  os::SaveTextFile("a.ini", {"2"});
  std::set<std::string> expected = kept;
  expected.insert({"a.ini", ".a.ini.7-8"});
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(ReadFile("a.ini"), "2\r\n");
}

// A save in progress holds its new file open without sharing it: another save keeps it, and
// removes it once it is no longer held.
TEST_F(FilesWindows, TheNewFileOfASaveInProgressIsKeptUntilItIsReleased) {
  // A share mode of 0 makes other attempts to open or delete the file fail while the handle is
  // open. The name fits the pattern of a.ini's new files, so only the open handle protects it from
  // the next save.
  HANDLE held = ::CreateFileW(L".a.ini.4242-1", GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  os::SaveTextFile("a.ini", {"3"});
  // The save itself succeeds: a leftover that cannot be removed is no error.
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.ini", ".a.ini.4242-1"}));
  ::CloseHandle(held);
  os::SaveTextFile("a.ini", {"4"});
  EXPECT_EQ(Entries(), std::set<std::string>{"a.ini"});
  EXPECT_EQ(ReadFile("a.ini"), "4\r\n");
}

// A target that another program holds open without sharing its replacement: the save fails,
// the old content stays, and its new file is gone.
TEST_F(FilesWindows, ATargetHeldOpenByAnotherProgramKeepsItsContent) {
  WriteFile("t.ini", "7\r\n");
  // Reading and writing are shared but deletion is not, and replacing a file needs the latter. The
  // save can therefore still write its new file and fails only when it puts that in place of the
  // target.
  HANDLE other = ::CreateFileW(L"t.ini", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_THROW(os::SaveTextFile("t.ini", {"1"}), os::FileError);
  ::CloseHandle(other);
  EXPECT_EQ(ReadFile("t.ini"), "7\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"t.ini"});
}

// A folder that refuses a new file, as one without the right to create files does: the
// system answers the new file's creation with ERROR_ACCESS_DENIED.
struct InPlaceCase {
  const char* name;
  const char* before;  // the target's content, nullptr for none
  bool readOnly;       // the target is read-only
  bool heldOpen;       // another program holds the target open, sharing reading and writing
  bool saved;
};

void PrintTo(const InPlaceCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveInRefusingFolder : public FilesWindows,
                             public ::testing::WithParamInterface<InPlaceCase> {
 protected:
  void SetUp() override {
    os::SaveCalls& calls = os::SaveSystemCalls();
    real = calls.createFile;
    calls.createFile = [this](const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
      if (disposition == CREATE_NEW) {
        ++refused;
        ::SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
      }
      return real(path, access, share, disposition);
    };
  }
  void TearDown() override {
    os::SaveSystemCalls().createFile = real;
    FilesWindows::TearDown();
  }
  std::function<HANDLE(const wchar_t*, DWORD, DWORD, DWORD)> real;
  int refused = 0;
};

// The file's identity: its volume and index, which a rename over it would change.
std::pair<DWORD, ULONGLONG> FileIdentity(const wchar_t* name) {
  HANDLE h = ::CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = h != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(h, &info) != 0;
  if (h != INVALID_HANDLE_VALUE) {
    ::CloseHandle(h);
  }
  return known ? std::pair{info.dwVolumeSerialNumber,
                           (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow}
               : std::pair<DWORD, ULONGLONG>{};
}

TEST_P(SaveInRefusingFolder, WritesAWritableFileInPlaceAndLeavesNothingElse) {
  const InPlaceCase& c = GetParam();
  if (c.before != nullptr) {
    WriteFile("t.ini", c.before);
    SetReadOnly("t.ini", c.readOnly);
  }
  const auto identity = FileIdentity(L"t.ini");
  HANDLE other = INVALID_HANDLE_VALUE;
  if (c.heldOpen) {
    other = ::CreateFileW(L"t.ini", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
  }
  bool saved = true;
  try {
    os::SaveTextFile("t.ini", {"5", "1"});
  } catch (const os::FileError&) {
    saved = false;
  }
  if (other != INVALID_HANDLE_VALUE) {
    ::CloseHandle(other);
  }
  EXPECT_EQ(saved, c.saved);
  if (!c.readOnly) {
    EXPECT_GT(refused, 0) << "the folder never refused a new file";
  }
  if (c.before == nullptr) {
    EXPECT_TRUE(Entries().empty());
    return;
  }
  EXPECT_EQ(ReadFile("t.ini"), c.saved ? "5\r\n1\r\n" : c.before);
  EXPECT_EQ(FileIdentity(L"t.ini"), identity);
  EXPECT_EQ(Entries(), std::set<std::string>{"t.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveInRefusingFolder,
    ::testing::Values(
        // A writable file, longer than the new content: emptied and written in place.
        InPlaceCase{"WritableFile", "a longer old content\r\n", false, false, true},
        InPlaceCase{"EmptyFile", "", false, false, true},
        // What the save refuses anyway keeps what it has.
        InPlaceCase{"ReadOnlyFile", "7\r\n", true, false, false},
        InPlaceCase{"FileHeldOpenByAnotherProgram", "7\r\n", false, true, false},
        // No file to write in place: the save fails and makes nothing.
        InPlaceCase{"NoFile", nullptr, false, false, false}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return std::string(info.param.name); });

// Only one carriage return before the line feed belongs to the line end, so "c\r\r\n" reads as
// "c\r". The last line needs no line end, and reading past it gives empty lines again and again
// instead of an error.
TEST_F(FilesWindows, ReadLnEndsLinesAtCrLfOrLfAndReadsEmptyAtTheEnd) {
  WriteFile("r.ini", "a\r\nb\nc\r\r\nlast");
  os::TextFile f("r.ini");
  f.OpenForReading();
  for (const char* expected : {"a", "b", "c\r", "last", "", ""}) {
    EXPECT_EQ(f.ReadLn(), expected);
  }
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  // Once closed, the file refuses both a read and a second close.
  EXPECT_THROW(f.ReadLn(), os::FileError);
  EXPECT_THROW(f.Close(), os::FileError);
}

TEST_F(FilesWindows, ResetRefusesWhatIsNoReadableFile) {
  fs::create_directory("d");
  os::TextFile missing("none.ini");
  EXPECT_THROW(missing.OpenForReading(), os::FileError);
  os::TextFile directory("d");
  EXPECT_THROW(directory.OpenForReading(), os::FileError);
  // NUL can be opened by name on Windows, so a missing file and a directory are not the only
  // cases: a device has to be refused for what it is.
  os::TextFile device("NUL");
  EXPECT_THROW(device.OpenForReading(), os::FileError);
}

TEST_F(FilesWindows, ANameOutsideAsciiIsTheSameFileForEveryOperation) {
  const std::string name = "Настройки ёж.ini";
  os::SaveTextFile(name, {"12"});
  EXPECT_TRUE(os::FileExists(name));
  // Looks the name up through the standard library as UTF-8. The layer's own calls would agree
  // with each other even if they all mangled the name in the same way.
  EXPECT_TRUE(fs::exists(fs::path(std::u8string(name.begin(), name.end()))));
  os::TextFile f(name);
  f.OpenForReading();
  EXPECT_EQ(f.ReadLn(), "12");
  f.Close();
  EXPECT_TRUE(os::RemoveFile(name));
  EXPECT_FALSE(os::FileExists(name));
}

// A directory counts as not existing and is not removed. RemoveFile reports a missing name by
// returning false, without throwing.
TEST_F(FilesWindows, ExistsAndRemoveAnswerForRegularFilesOnly) {
  fs::create_directory("d");
  WriteFile("f", "x");
  EXPECT_FALSE(os::FileExists("d"));
  EXPECT_FALSE(os::FileExists("none"));
  EXPECT_TRUE(os::FileExists("f"));
  EXPECT_FALSE(os::RemoveFile("d"));
  EXPECT_FALSE(os::RemoveFile("none"));
  EXPECT_TRUE(fs::is_directory("d"));
  EXPECT_TRUE(os::RemoveFile("f"));
}

TEST_F(FilesWindows, FreeSpaceIsReadableAndTheClockGoesForward) {
  EXPECT_GT(os::WorkingDriveFree(), 0);
  // Never backwards, and forward while the process sleeps (how far one sleep takes it depends on
  // the system's tick, so the sleeps go on until it has moved).
  const int64_t first = os::MonotonicMilliseconds();
  int64_t last = first;
  // Ends as soon as 20 ms have passed on the clock, or after 100 sleeps, so a clock that stands
  // still fails the check below instead of hanging the test.
  for (int i = 0; i < 100 && last - first < 20; ++i) {
    ::Sleep(5);
    const int64_t now = os::MonotonicMilliseconds();
    EXPECT_GE(now, last);
    last = now;
  }
  EXPECT_GE(last - first, 20);
}

TEST_F(FilesWindows, ALineLongerThanTheBoundIsRefused) {
  // The bound counts the characters without the line end: a line of exactly MaxLineLength is read
  // whole and the next line follows intact, while one character more throws.
  for (const size_t length : {os::MaxLineLength, os::MaxLineLength + 1}) {
    testing_support::WriteFile("long.txt", std::string(length, '7') + "\r\n1\r\n");
    os::TextFile f("long.txt");
    f.OpenForReading();
    if (length <= os::MaxLineLength) {
      EXPECT_EQ(f.ReadLn().size(), length);
      EXPECT_EQ(f.ReadLn(), "1");
    } else {
      EXPECT_THROW(f.ReadLn(), os::LineTooLong);
    }
  }
}

TEST_F(FilesWindows, TheFirstStartCreatesTheSettingsFileByteForByteAsOnLinux) {
  testing_support::ScriptedUi ui;
  game::GameState g;
  EXPECT_EQ(shell::LoadSettings(g, ui), shell::LoadOutcome::Created);
  EXPECT_EQ(ReadFile(shell::SettingsFileName), testing_support::SettingsFile({1, 0, 0}));
  EXPECT_EQ(g.InUse.DisplayDelay, 2);
}

TEST_F(FilesWindows, AnAcceptanceOverAReadOnlyFileKeepsItAndWarns) {
  const std::string old = testing_support::SettingsFile({5, 1, 1});
  WriteFile(shell::SettingsFileName, old);
  SetReadOnly(shell::SettingsFileName, true);
  testing_support::ScriptedUi ui;
  shell::SettingsForm form;
  EXPECT_FALSE(form.Accept(ui, {{{"7", false}, {"", false}, {"", false}}}));
  EXPECT_EQ(ReadFile(shell::SettingsFileName), old);
  ASSERT_EQ(ui.messages.size(), 1U);
  EXPECT_EQ(ui.messages[0].text, shell::texts::SettingsNotSaved);
  ASSERT_TRUE(form.Accepted().has_value());
  EXPECT_EQ(form.Accepted()->DisplayDelay, 7);
}

}  // namespace
