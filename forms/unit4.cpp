/*
 * Shows the settings for editing, checks them on acceptance and keeps them both as fields and,
 * where possible, in the settings file. The click on Button1 leads to Button1Click, which stores
 * the values that GetSettings later returns. OpenSettings is the way in: it needs the settings
 * file to exist and marks the game state as having settings pending before it shows the dialog.
 */
#include "forms/unit4.h"

#include <exception>

#include "forms/dialog_font.h"
#include "platform/files.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace forms {

using platform::MsgKind;
using platform::Sys;

namespace {
// The same one-character form goes into the file and is compared in GetSettings.
std::string FlagText(bool ticked) {
  return std::string(1, ticked ? '1' : '0');
}
}  // namespace

TForm4::TForm4()
    : Edit1(new QLineEdit(this)),
      CheckBox1(new QCheckBox(QStringLiteral("Игра с выключенным компьютерным игроком"), this)),
      CheckBox2(new QCheckBox(QStringLiteral("Считать любую диагональ за одно очко"), this)),
      Label1(new QLabel(QStringLiteral("Задержка, при показе замкнутых диагоналей (в секундах)"),
                        this)),
      Button1(new QPushButton(QStringLiteral("Принять"), this)) {
  move(195, 303);
  resize(351, 57);
  setFont(DialogFont());
  setWindowTitle(QStringLiteral("Настройки"));
  Edit1->setGeometry(0, 0, 41, 21);
  Label1->setGeometry(48, 8, 298, 13);
  CheckBox1->setGeometry(0, 24, 265, 17);
  CheckBox1->setProperty("hint", QStringLiteral("Игрок играет за двоих"));
  CheckBox2->setGeometry(0, 40, 225, 17);
  CheckBox2->setProperty("hint", QStringLiteral("Пороверка мерности диагонали отключается"));
  Button1->setGeometry(272, 28, 75, 25);
  Button1->setAutoDefault(false);
  setTabOrder(Edit1, CheckBox1);
  setTabOrder(CheckBox1, CheckBox2);
  setTabOrder(CheckBox2, Button1);
  QObject::connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// Nothing is stored until the delay has passed both checks, so a refused entry leaves the
// previously accepted values in force and the dialog open.
void TForm4::Button1Click() {
  int32_t delay = 0;
  try {
    delay = platform::StrToInt(Edit1->text().toStdString());
  } catch (const platform::EConvertError&) {
    Sys().MessageDlg(MsgKind::Warning,
                     "Значение задержки должно быть числом.\rЗначение задержки должно быть от 1 "
                     "до 120 с.");
    return;
  }
  if (delay < 0 || delay > 120) {
    Sys().MessageDlg(MsgKind::Warning, "Значение задержки должно быть от 0 до 120 с.");
    return;
  }
  // The fields are set before the file is touched, so the values hold for this run even if writing
  // fails.
  AcceptedDelay = delay;
  DelayText = platform::IntToStr(delay);
  ComputerOffText = FlagText(CheckBox1->isChecked());
  AnyLineText = FlagText(CheckBox2->isChecked());
  accepted_ = true;
  // At 9 or less a missing file is not created; the function ends with the values stored and the
  // dialog still showing.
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
  // Reached only after the file was written.
  hide();
}

// A box is ticked for the value 1 alone; any other value leaves it as it stands.
void TForm4::ShowSettings(int32_t delay, int32_t computerOff, int32_t anyLine) {
  show();
  Edit1->setText(QString::fromStdString(platform::IntToStr(delay)));
  if (computerOff == 1) {
    CheckBox1->setChecked(true);
  }
  if (anyLine == 1) {
    CheckBox2->setChecked(true);
  }
}

// Until accepted_ is set the targets keep the caller's values, so the zero in AcceptedDelay is
// never mistaken for a choice. After accepting delay 30 with only CheckBox2 ticked, the targets
// become 30, 0, 1.
void TForm4::GetSettings(int32_t& delay, int32_t& computerOff, int32_t& anyLine) const {
  if (!accepted_) {
    return;
  }
  delay = AcceptedDelay;
  computerOff = ComputerOffText == "1" ? 1 : 0;
  anyLine = AnyLineText == "1" ? 1 : 0;
}

void OpenSettings(game::GameState& g, TForm4& dialog, QAction& gameOptions, QWidget& mainWindow) {
  // Without the file the dialog is not opened: the menu action is disabled, the player is warned,
  // and the main window closes.
  if (!platform::FileExists(SettingsFileName)) {
    gameOptions.setEnabled(false);
    Sys().MessageDlg(MsgKind::Warning, "Отсутствует файл настроек. Перезапустите программу");
    g.MoveCount = 82;
    mainWindow.close();
    return;
  }
  // Set before the dialog appears; LoadSettings clears it at program start.
  g.SettingsPending = 1;
  dialog.ShowSettings(g.DisplayDelay, g.ComputerOff, g.AnyLineOnePoint);
}

}  // namespace forms
