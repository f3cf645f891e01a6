// The three settings: their file in the working directory, its load at program start, and
// the settings dialog's checks and stored values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/layout.h"
#include "shell/texts.h"
#include "shell/ui.h"

namespace shell {

inline constexpr const char* SettingsFileName = "Kvariloptions.ini";

using game::Settings;

// A setting's control in the settings dialog: a number typed into an edit with a label beside
// it, or a tick box (ticked: 1).
enum class SettingKind { Number, TickBox };

// One setting: its value, its line in the file, what the dialog shows of it and how it checks
// what was typed.
struct SettingText {
  int32_t Settings::*field;  // its value; its place in the table is its line in the file
  const char* name;          // the name of its control on the page
  SettingKind kind;
  int32_t runDefault;  // in use when no file could be read
  int32_t newFile;     // what a new file holds
  // A number's range in the dialog, and its warnings for a text that is no integer and for a
  // value outside the range.
  int32_t low;
  int32_t high;
  const char* notANumber;
  const char* outOfRange;
  const char* caption;  // a number's label, a box's caption
  const char* hint;     // a box's hint (never shown); empty for none
  layout::Rect control;
  layout::Rect label;  // a number's label
};

// Every setting, in the order of the file's lines and of the dialog's tab order.
inline constexpr std::array kSettings = {
    SettingText{&Settings::DisplayDelay, "delay", SettingKind::Number, 2, 1, 0, 120,
                texts::DelayNotANumber, texts::DelayOutOfRange, texts::DelayLabel, "",
                layout::DelayEdit, layout::DelayLabel},
    SettingText{&Settings::ComputerOff, "computerOff", SettingKind::TickBox, 0, 0, 0, 1, "", "",
                texts::ComputerOffCaption, texts::ComputerOffHint, layout::ComputerOffBox,
                layout::Rect{}},
    SettingText{&Settings::AnyLineOnePoint, "anyLine", SettingKind::TickBox, 0, 0, 0, 1, "", "",
                texts::AnyLineCaption, texts::AnyLineHint, layout::AnyLineBox, layout::Rect{}},
};
inline constexpr size_t SettingCount = kSettings.size();

// The settings of a run that found no readable file, and those a new file holds.
constexpr Settings DefaultsOf(int32_t SettingText::*which) {
  Settings s;
  for (const SettingText& t : kSettings) {
    s.*t.field = t.*which;
  }
  return s;
}
inline constexpr Settings DefaultSettings = DefaultsOf(&SettingText::runDefault);
inline constexpr Settings NewFileSettings = DefaultsOf(&SettingText::newFile);

// What the dialog holds of one setting: the text of a number's edit, or whether a box is
// ticked.
struct SettingEntry {
  std::string text;
  bool ticked = false;
};
using SettingEntries = std::array<SettingEntry, SettingCount>;

// What the dialog shows of the settings when it opens: a number's text in its edit, and the
// boxes to be ticked (those whose value is not 0, as the game plays them); a box not ticked
// keeps the state it has. Accepted, a ticked box is written as 1.
SettingEntries ShownEntries(const Settings& settings);

// The bytes of a line of the file that holds the value: its digits, a minus sign, CR LF.
constexpr int64_t LineBytes(int32_t value) {
  int64_t v = value;
  int64_t n = 3;  // one digit and the line end
  if (v < 0) {
    v = -v;
    ++n;
  }
  for (; v >= 10; v /= 10) {
    ++n;
  }
  return n;
}

// The bytes of a new file of the table's settings, each line holding its setting's newFile.
constexpr int64_t NewFileBytesOf(std::span<const SettingText> table) {
  int64_t bytes = 0;
  for (const SettingText& t : table) {
    bytes += LineBytes(t.newFile);
  }
  return bytes;
}

// The bytes of the shortest file that the dialog writes of the table's settings: each line
// holding the value of the fewest characters in its setting's range.
constexpr int64_t ShortestFileBytesOf(std::span<const SettingText> table) {
  int64_t bytes = 0;
  for (const SettingText& t : table) {
    bytes += t.low <= 0 && t.high >= 0 ? LineBytes(0)
             : t.low > 0               ? LineBytes(t.low)
                                       : LineBytes(t.high);
  }
  return bytes;
}

// The free bytes that the load needs to create the file: a new file's lines with their line
// ends, so it is made with that many or more free.
inline constexpr int64_t NewFileBytes = NewFileBytesOf(kSettings);
// The dialog writes when more bytes are free than its shortest file takes, or into the file
// that is already there. A longer file that finds too little
// room fails as any other save and keeps the old file.
inline constexpr int64_t AcceptedFileBytes = ShortestFileBytesOf(kSettings);

// The file's three lines.
std::vector<std::string> SettingsLines(const Settings& settings);

// How the load at start ended.
enum class LoadOutcome {
  Read,        // the file was read
  Created,     // no file: it was created with the defaults
  NoSpace,     // no file and too little space: the warning, no file
  Refused,     // no file, and the system keeps none (a browser that blocks the site's data):
               // its warning
  NotCreated,  // no file, and the system refused to create it: its warning
  ErrorRunOn,  // the error box; no file was left, the program goes on
  Unreadable,  // the file is there but could not be read: its box, the file kept, the
               // program goes on
  ErrorEnd,    // the error box, the file deleted (or not), the program must end
};

// Whether the load made no file and the program runs on without one: its settings then live
// in memory for the run.
bool NoFileMade(LoadOutcome outcome);

// Reads the settings file into the settings in use, or creates it, and clears
// SettingsPending. Its boxes go to the front end. A UTF-8 byte-order mark at the start and
// blanks at the end of a line, which editors leave, are read past. Only a file whose content
// is wrong (a line that does not convert, is missing or is longer than a line of the file can
// be) is deleted;
// one that the system fails to read is kept, and the program runs on with the defaults.
// Any other exception (memory running out, say) leaves the load with no box shown and the
// file as it was.
LoadOutcome LoadSettings(game::GameState& g, Ui& ui);

// Writes the settings as the file's whole content, all or nothing; a failure raises
// os::FileError and leaves the file as it was.
void SaveSettingsFile(const Settings& settings);

// The settings dialog's values accepted last, and the check of what the user typed.
class SettingsForm {
 public:
  // Takes what the dialog holds. A number that is no integer or lies outside its range is
  // refused with its warning and nothing is stored. Otherwise the values are stored and
  // written to the file when there is room; true when the dialog is then to be hidden, false
  // when it stays open (refused, write skipped or failed).
  bool Accept(Ui& ui, const SettingEntries& entries);
  // The values accepted last in this run; nothing before the first acceptance.
  const std::optional<Settings>& Accepted() const { return accepted_; }
  // From now on the settings live in memory only: an acceptance stores its values for the run,
  // says that they are not kept, and hides the dialog; no file is written.
  void KeepInMemory() { inMemory_ = true; }
  bool InMemory() const { return inMemory_; }

 private:
  std::optional<Settings> accepted_;
  bool inMemory_ = false;
};

}  // namespace shell
