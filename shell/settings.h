// The three settings: their file in the working directory, its load at program start, and
// the settings dialog's checks and stored values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "shell/ui.h"

namespace shell {

inline constexpr const char* SettingsFileName = "Kvariloptions.ini";

struct Settings {
  int32_t DisplayDelay = 0;     // seconds for which the display holds each line; 0: until Escape
  int32_t ComputerOff = 0;      // not 0: the user places the marks of both sides
  int32_t AnyLineOnePoint = 0;  // not 0: every closed line scores one point
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings of a run that found no readable file, and those a new file holds.
inline constexpr Settings DefaultSettings{2, 0, 0};
inline constexpr Settings NewFileSettings{1, 0, 0};

// The free bytes that the load needs to create the file: a new file's three one-digit lines
// with their line ends take 9 bytes, so it is made with 9 or more free.
inline constexpr int64_t NewFileBytes = 9;
// The dialog writes a delay of up to three digits, so it asks for more: it writes when more
// than 9 bytes are free, or into the file that is already there.
inline constexpr int64_t AcceptedFileBytes = 9;

// The settings in use, as the game state holds them, and their change.
Settings SettingsInUse(const game::GameState& g);
void UseSettings(game::GameState& g, const Settings& settings);

// The file's three lines.
std::vector<std::string> SettingsLines(const Settings& settings);

// How the load at start ended.
enum class LoadOutcome {
  Read,        // the file was read
  Created,     // no file: it was created with the defaults
  NoSpace,     // no file and too little space: the warning, no file
  ErrorRunOn,  // the error box; no file was left, the program goes on
  Unreadable,  // the file is there but could not be read: its box, the file kept, the
               // program goes on
  ErrorEnd,    // the error box, the file deleted (or not), the program must end
};

// Reads the settings file into the settings in use, or creates it, and clears
// SettingsPending. Its boxes go to the front end. Only a file whose content is wrong (a line
// that does not convert, is missing or is longer than a line of the file can be) is deleted;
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
  // Takes the delay text and the two boxes as the dialog holds them. A delay that is no
  // integer or lies outside 0..120 is refused with a warning and nothing is stored. Otherwise
  // the values are stored and written to the file when there is room; true when the dialog is
  // then to be hidden, false when it stays open (refused, write skipped or failed).
  bool Accept(Ui& ui, const std::string& delayText, bool computerOff, bool anyLine);
  // The values accepted last in this run; nothing before the first acceptance.
  const std::optional<Settings>& Accepted() const { return accepted_; }

 private:
  std::optional<Settings> accepted_;
};

}  // namespace shell
