// libFuzzer target: the settings load at program start on arbitrary file contents.
//
// Input: the first byte chooses the situation (bit 0: no file at all; bits 1-2: the free
// space then reported: plenty, 9 bytes, 8 bytes, unreadable; bit 3: the system fails to read
// the file; bit 4: it fails at the opening with EACCES rather than at a read with EIO; bits
// 5-7: the reads that succeed before the failing one), the rest is the file's content.
// Every run must end in one of the outcomes of the load, with the settings in use either read
// from the file or 2, 0, 0, and with the messages and the file state of that outcome.
//
// The load works in the working directory, so the target moves into a directory of its own
// under TMPDIR (by default /tmp) before libFuzzer's first run and removes it at exit. The
// corpus, input and artifact paths of the command line are made absolute first, so that
// relative ones still name what they named.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "os/files.h"
#include "os/files_posix.h"
#include "shell/convert.h"
#include "shell/settings.h"
#include "shell/texts.h"
#include "shell/ui.h"

namespace {

// The load may show boxes and ask for the free space; anything else ends the run.
class Recorder : public shell::Ui {
 public:
  void MessageDlg(shell::MsgKind kind, const std::string& text) override {
    messages.emplace_back(kind, text);
  }
  bool ConfirmBox(const std::string&, const std::string&) override { std::abort(); }
  int Popup(const std::vector<shell::MenuItem>&, shell::Point) override { std::abort(); }
  shell::Point CursorPos() override { std::abort(); }
  int64_t DiskFree() override { return diskFree; }
  int64_t Milliseconds() override { std::abort(); }
  bool KeyDown(int) override { std::abort(); }
  void BeginKeyWatch() override { std::abort(); }
  void EndKeyWatch() override { std::abort(); }
  void Wait(std::optional<int64_t> /*deadlineMs*/) override { std::abort(); }
  void PictureChanged() override { std::abort(); }
  void RepaintPicture() override { std::abort(); }
  void RepaintWindow() override { std::abort(); }
  void SetStatusText(const std::string&) override { std::abort(); }
  void SetCommandEnabled(shell::Command, bool) override { std::abort(); }
  void CloseMainWindow() override { std::abort(); }
  void ShowHelp() override { std::abort(); }
  void ShowAbout() override { std::abort(); }
  void ShowSettings(const game::Settings&) override { std::abort(); }
  void HideSettings() override { std::abort(); }

  std::vector<std::pair<shell::MsgKind, std::string>> messages;
  int64_t diskFree = 0;
};

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "violated: %s\n", what);
    std::abort();
  }
}

bool Exists() {
  return access(shell::SettingsFileName, F_OK) == 0;
}

std::string Content() {
  std::ifstream in(shell::SettingsFileName, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first three lines of a text, each ending at LF with a CR before it dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (const char c : text) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      lines.push_back(line);
      line.clear();
      open = false;
    } else {
      line.push_back(c);
      open = true;
    }
  }
  if (open) {
    lines.push_back(line);
  }
  return lines;
}

// Whether the first three lines are there, no longer than the load reads, and convert.
bool Converts(const std::vector<std::string>& lines, int32_t out[3]) {
  if (lines.size() < 3) {
    return false;
  }
  try {
    for (int i = 0; i < 3; ++i) {
      if (lines[i].size() > os::MaxLineLength) {
        return false;
      }
      // An editor's marks are read past: a UTF-8 byte-order mark before the first line and
      // blanks at the end of each.
      std::string line = lines[i];
      if (i == 0 && line.starts_with("\xEF\xBB\xBF")) {
        line.erase(0, 3);
      }
      while (!line.empty() && line.back() == ' ') {
        line.pop_back();
      }
      out[i] = shell::StrToInt(line);
    }
  } catch (const shell::ConvertError&) {
    return false;
  }
  return true;
}

// The file's reading fails at the opening or after some reads, as a file at mode 000 or a
// failing disk makes it fail; `fired` tells whether the failure was met.
class ReadFault {
 public:
  ReadFault(bool atOpen, int goodReads) : saved_(os::ReadSystemCalls()) {
    os::ReadCalls& calls = os::ReadSystemCalls();
    if (atOpen) {
      calls.open = [this, real = saved_.open](const char* path, int flags, mode_t mode) {
        if (std::strcmp(path, shell::SettingsFileName) == 0) {
          fired = true;
          errno = EACCES;
          return -1;
        }
        return real(path, flags, mode);
      };
    } else {
      calls.read = [this, real = saved_.read, goodReads](int fd, void* data,
                                                         size_t size) mutable -> ssize_t {
        if (goodReads-- > 0) {
          return real(fd, data, size);
        }
        fired = true;
        errno = EIO;
        return -1;
      };
    }
  }
  ~ReadFault() { os::ReadSystemCalls() = saved_; }
  ReadFault(const ReadFault&) = delete;
  ReadFault& operator=(const ReadFault&) = delete;

  bool fired = false;

 private:
  os::ReadCalls saved_;
};

std::filesystem::path& WorkDirectory() {
  static std::filesystem::path dir;
  return dir;
}

void RemoveWorkDirectory() {
  std::error_code ignored;
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(WorkDirectory(), ignored);
}

}  // namespace

// Makes the paths of the command line absolute, then moves into the work directory.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::filesystem::path here = std::filesystem::current_path();
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  const auto absolute = [&](const std::string& path) {
    return path.empty() || path[0] == '/' ? path : (here / path).string();
  };
  bool artifactPrefix = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (i > 0 && !arg.empty() && arg[0] != '-') {
      arg = absolute(arg);  // a corpus directory or an input file
    }
    for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
      if (arg.rfind(flag, 0) == 0) {
        const size_t n = std::strlen(flag);
        arg = flag + absolute(arg.substr(n));
        artifactPrefix = artifactPrefix || std::strcmp(flag, "-artifact_prefix=") == 0;
      }
    }
    args.push_back(arg);
  }
  if (!artifactPrefix) {
    args.push_back("-artifact_prefix=" + here.string() + "/");
  }
  for (std::string& arg : args) {
    pointers.push_back(arg.data());
  }
  pointers.push_back(nullptr);
  *argc = static_cast<int>(args.size());
  *argv = pointers.data();

  const char* tmp = std::getenv("TMPDIR");
  std::string dir =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvaril-fuzz-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) {
    std::abort();
  }
  WorkDirectory() = dir;
  std::atexit(RemoveWorkDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const bool noFile = (data[0] & 1) != 0;
  const int64_t spaces[] = {int64_t{1} << 30, 9, 8, -1};
  const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::remove(shell::SettingsFileName);
  if (!noFile) {
    std::ofstream(shell::SettingsFileName, std::ios::binary) << content;
  }
  Recorder sys;
  sys.diskFree = spaces[(data[0] >> 1) & 3];
  game::GameState g;
  g.SettingsPending = 1;
  shell::LoadOutcome outcome{};
  bool faultMet = false;
  if ((data[0] & 8) != 0) {
    ReadFault fault((data[0] & 16) != 0, data[0] >> 5);
    outcome = shell::LoadSettings(g, sys);
    faultMet = fault.fired;
  } else {
    outcome = shell::LoadSettings(g, sys);
  }

  Check(g.SettingsPending == 0, "SettingsPending cleared");
  const bool defaults =
      g.InUse.DisplayDelay == 2 && g.InUse.ComputerOff == 0 && g.InUse.AnyLineOnePoint == 0;
  int32_t expected[3] = {};
  Check(faultMet == (outcome == shell::LoadOutcome::Unreadable),
        "a failing read, and only that, ends the load as unreadable");
  switch (outcome) {
    case shell::LoadOutcome::Unreadable:
      Check(!noFile, "only an existing file is unreadable");
      Check(defaults, "defaults after an unreadable file");
      Check(sys.messages.size() == 1 && sys.messages[0].first == shell::MsgKind::Error &&
                sys.messages[0].second == shell::texts::SettingsUnreadable,
            "the box that the file could not be read");
      Check(Exists() && Content() == content, "the unreadable file kept as it was");
      break;
    case shell::LoadOutcome::Read:
      Check(!noFile, "read only an existing file");
      Check(Converts(Lines(content), expected), "read only a file of three numbers");
      Check(g.InUse.DisplayDelay == expected[0] && g.InUse.ComputerOff == expected[1] &&
                g.InUse.AnyLineOnePoint == expected[2],
            "the settings read from the file");
      Check(sys.messages.empty(), "no message");
      Check(Content() == content, "the file unchanged");
      break;
    case shell::LoadOutcome::ErrorEnd:
      Check(!noFile, "an existing file was damaged");
      Check(!Converts(Lines(content), expected),
            "only a file that does not convert or has a line too long");
      Check(defaults, "defaults after a damaged file");
      Check(sys.messages.size() == 2 && sys.messages[0].first == shell::MsgKind::Error &&
                sys.messages[1].first == shell::MsgKind::Information,
            "the error box, then the information box");
      Check(!Exists(), "the damaged file deleted");
      break;
    case shell::LoadOutcome::Created:
      Check(noFile && sys.diskFree >= 9, "created only when missing, with space");
      Check(defaults && sys.messages.empty(), "defaults, no message");
      Check(Content() == "1\r\n0\r\n0\r\n", "the new file holds 1, 0, 0");
      break;
    case shell::LoadOutcome::NoSpace:
      Check(noFile && sys.diskFree < 9, "no space only when missing");
      Check(
          defaults && sys.messages.size() == 1 && sys.messages[0].first == shell::MsgKind::Warning,
          "defaults and the warning");
      Check(!Exists(), "no file made");
      break;
    case shell::LoadOutcome::ErrorRunOn:
    case shell::LoadOutcome::NotCreated:
      Check(false, "a file that can be written here never fails to be created");
      break;
    case shell::LoadOutcome::Refused:
      Check(false, "the fuzzer's system keeps files");
      break;
  }
  return 0;
}
