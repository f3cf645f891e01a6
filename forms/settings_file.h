// The settings file in the working directory and its load at program start.
#pragma once

#include <string>

#include "game/game_state.h"

namespace forms {

inline constexpr const char* SettingsFileName = "Kvariloptions.ini";

// How the load at start ended.
enum class LoadOutcome {
  Read,        // the file was read
  Created,     // no file: it was created with the defaults
  NoSpace,     // no file and too little space: the warning, no file
  ErrorRunOn,  // the error box; no file was left, the program goes on
  ErrorEnd,    // the error box, the file deleted (or not), the program must end
};

// Reads the settings file into the settings in use, or creates it with the defaults.
LoadOutcome LoadSettings(game::GameState& g);

// Writes the three lines as the settings file's whole content, all or nothing; a failure
// raises platform::EInOutError and leaves the file as it was.
void SaveSettingsFile(const std::string& delay, const std::string& computerOff,
                      const std::string& anyLine);

}  // namespace forms
