// The settings dialog with its stored values, and the command that opens it.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <string>

#include "forms/settings_file.h"
#include "game/game_state.h"

namespace forms {

// The warning of an acceptance whose values could not be written to the settings file.
inline constexpr const char* SaveFailedText = "Не удалось сохранить файл настроек.";

class SettingsDialog : public QWidget {
 public:
  SettingsDialog();

  QLineEdit* delayEdit;
  QCheckBox* computerOffBox;
  QCheckBox* anyLineBox;
  QLabel* delayLabel;
  QPushButton* acceptButton;

  void Accept();
  // Shows the dialog with the delay and ticks the boxes whose flag is 1; never clears one.
  void ShowSettings(int32_t delay, int32_t computerOff, int32_t anyLine);
  // Fills the targets from the values accepted last; before any acceptance in this run it
  // leaves them as they are.
  void GetSettings(int32_t& delay, int32_t& computerOff, int32_t& anyLine) const;

  // Values stored at the last acceptance.
  int32_t AcceptedDelay = 0;
  std::string DelayText;
  std::string ComputerOffText;
  std::string AnyLineText;

 private:
  bool accepted_ = false;
};

// The settings command: shows the dialog, or, when the settings file has gone, disables
// the menu item, warns and closes the main window without a question.
void OpenSettings(game::GameState& g, SettingsDialog& dialog, QAction& settingsAction,
                  QWidget& mainWindow);

}  // namespace forms
