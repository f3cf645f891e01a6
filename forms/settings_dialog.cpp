/*
 * Lets the player edit three settings and keeps the last accepted set inside the dialog.
 * OpenSettings fills the controls from the game state, Accept checks and stores what they hold and
 * then tries to write the settings file, and GetSettings hands the stored set to whoever asks. The
 * accepted values are not put into the game state here, so they take effect only through a caller
 * of GetSettings.
 */
#include "forms/settings_dialog.h"

#include <exception>

#include "forms/dialog_font.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace forms {

using platform::MsgKind;
using platform::Sys;

namespace {
std::string FlagText(bool ticked) {
  return std::string(1, ticked ? '1' : '0');
}
}  // namespace

// Each control gets the dialog as its Qt parent, which deletes it, so the raw pointers need no
// delete.
SettingsDialog::SettingsDialog()
    : delayEdit(new QLineEdit(this)),
      computerOffBox(
          new QCheckBox(QStringLiteral("Игра с выключенным компьютерным игроком"), this)),
      anyLineBox(new QCheckBox(QStringLiteral("Считать любую диагональ за одно очко"), this)),
      delayLabel(new QLabel(
          QStringLiteral("Задержка, при показе замкнутых диагоналей (в секундах)"), this)),
      acceptButton(new QPushButton(QStringLiteral("Принять"), this)) {
  move(195, 303);
  resize(351, 57);
  setFont(DialogFont());
  setWindowTitle(QStringLiteral("Настройки"));
  delayEdit->setGeometry(0, 0, 41, 21);
  delayLabel->setGeometry(48, 8, 298, 13);
  computerOffBox->setGeometry(0, 24, 265, 17);
  computerOffBox->setProperty("hint", QStringLiteral("Игрок играет за двоих"));
  anyLineBox->setGeometry(0, 40, 225, 17);
  anyLineBox->setProperty("hint", QStringLiteral("Пороверка мерности диагонали отключается"));
  acceptButton->setGeometry(272, 28, 75, 25);
  acceptButton->setAutoDefault(false);
  setTabOrder(delayEdit, computerOffBox);
  setTabOrder(computerOffBox, anyLineBox);
  setTabOrder(anyLineBox, acceptButton);
  QObject::connect(acceptButton, &QPushButton::clicked, this, [this] { Accept(); });
}

// Works in the order check, store, write, hide. A delay that is refused returns before any field
// changes, so an earlier acceptance stays intact and the dialog stays open for another try.
void SettingsDialog::Accept() {
  int32_t delay = 0;
  try {
    delay = platform::StrToInt(delayEdit->text().toStdString());
  } catch (const platform::EConvertError&) {
    Sys().MessageDlg(MsgKind::Warning,
                     "Значение задержки должно быть числом.\rЗначение задержки должно быть от 1 "
                     "до 120 с.");
    return;
  }
  // Both ends are allowed: 0 and 120 pass, -1 and 121 are refused.
  if (delay < 0 || delay > 120) {
    Sys().MessageDlg(MsgKind::Warning, "Значение задержки должно быть от 0 до 120 с.");
    return;
  }
  AcceptedDelay = delay;
  // Made from the parsed number, not from the typed text. Delay 5 with only the first box ticked
  // is stored as "5", "1", "0".
  DelayText = platform::IntToStr(delay);
  ComputerOffText = FlagText(computerOffBox->isChecked());
  AnyLineText = FlagText(anyLineBox->isChecked());
  // From here on GetSettings hands out the new values, whether or not the file gets written below.
  accepted_ = true;
  // Little space stops only the creation of a file; one that exists is still rewritten.
  if (Sys().DiskFree() <= 9 && !platform::FileExists(SettingsFileName)) {
    return;
  }
  try {
    SaveSettingsFile(DelayText, ComputerOffText, AnyLineText);
  } catch (const std::exception&) {
    // The values stay stored for this run. The file is as it was, unless only the sync of its
    // directory failed after the new file had replaced it.
    Sys().MessageDlg(MsgKind::Warning, SaveFailedText);
    return;
  }
  hide();
}

void SettingsDialog::ShowSettings(int32_t delay, int32_t computerOff, int32_t anyLine) {
  show();
  delayEdit->setText(QString::fromStdString(platform::IntToStr(delay)));
  if (computerOff == 1) {
    computerOffBox->setChecked(true);
  }
  if (anyLine == 1) {
    anyLineBox->setChecked(true);
  }
}

void SettingsDialog::GetSettings(int32_t& delay, int32_t& computerOff, int32_t& anyLine) const {
  if (!accepted_) {
    return;
  }
  delay = AcceptedDelay;
  // Turns the stored text back into a number; FlagText writes just "1" or "0", so the comparison
  // loses nothing.
  computerOff = ComputerOffText == "1" ? 1 : 0;
  anyLine = AnyLineText == "1" ? 1 : 0;
}

void OpenSettings(game::GameState& g, SettingsDialog& dialog, QAction& settingsAction,
                  QWidget& mainWindow) {
  if (!platform::FileExists(SettingsFileName)) {
    settingsAction.setEnabled(false);
    Sys().MessageDlg(MsgKind::Warning, "Отсутствует файл настроек. Перезапустите программу");
    g.MoveCount = 82;
    // close() runs the window's close handling before it returns, so MoveCount has to be set
    // first.
    mainWindow.close();
    return;
  }
  g.SettingsPending = 1;
  dialog.ShowSettings(g.DisplayDelay, g.ComputerOff, g.AnyLineOnePoint);
}

}  // namespace forms
