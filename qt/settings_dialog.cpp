#include "qt/settings_dialog.h"

#include "qt/dialog_font.h"
#include "shell/texts.h"

namespace qt {

namespace texts = shell::texts;

SettingsDialog::SettingsDialog()
    : delayEdit(new QLineEdit(this)),
      computerOffBox(new QCheckBox(QString::fromUtf8(texts::ComputerOffCaption), this)),
      anyLineBox(new QCheckBox(QString::fromUtf8(texts::AnyLineCaption), this)),
      delayLabel(new QLabel(QString::fromUtf8(texts::DelayLabel), this)),
      acceptButton(new QPushButton(QString::fromUtf8(texts::AcceptCaption), this)) {
  move(195, 303);
  resize(351, 57);
  setWindowTitle(QString::fromUtf8(texts::SettingsCaption));
  delayEdit->setGeometry(0, 0, 41, 21);
  delayLabel->setGeometry(48, 8, 298, 13);
  // A screen reader names the edit by its label.
  delayLabel->setBuddy(delayEdit);
  delayEdit->setAccessibleName(QString::fromUtf8(texts::DelayLabel));
  computerOffBox->setGeometry(0, 24, 265, 17);
  computerOffBox->setProperty("hint", QString::fromUtf8(texts::ComputerOffHint));
  anyLineBox->setGeometry(0, 40, 225, 17);
  anyLineBox->setProperty("hint", QString::fromUtf8(texts::AnyLineHint));
  acceptButton->setGeometry(272, 28, 75, 25);
  acceptButton->setAutoDefault(false);
  setTabOrder(delayEdit, computerOffBox);
  setTabOrder(computerOffBox, anyLineBox);
  setTabOrder(anyLineBox, acceptButton);
  QObject::connect(acceptButton, &QPushButton::clicked, this, [this] {
    if (OnAccept) {
      OnAccept(delayEdit->text().toStdString(), computerOffBox->isChecked(),
               anyLineBox->isChecked());
    }
  });
}

void SettingsDialog::showEvent(QShowEvent* event) {
  if (!fontSet_) {
    fontSet_ = true;
    setFont(DialogFont());
  }
  QWidget::showEvent(event);
}

void SettingsDialog::ShowSettings(int32_t delay, bool tickComputerOff, bool tickAnyLine) {
  show();
  delayEdit->setText(QString::number(delay));
  if (tickComputerOff) {
    computerOffBox->setChecked(true);
  }
  if (tickAnyLine) {
    anyLineBox->setChecked(true);
  }
}

}  // namespace qt
