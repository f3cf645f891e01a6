#include "qt/settings_dialog.h"

#include "qt/layout.h"
#include "shell/texts.h"

namespace qt {

namespace texts = shell::texts;

SettingsDialog::SettingsDialog()
    : delayEdit(new QLineEdit(this)),
      computerOffBox(new QCheckBox(QString::fromUtf8(texts::ComputerOffCaption), this)),
      anyLineBox(new QCheckBox(QString::fromUtf8(texts::AnyLineCaption), this)),
      delayLabel(new QLabel(QString::fromUtf8(texts::DelayLabel), this)),
      acceptButton(new QPushButton(QString::fromUtf8(texts::AcceptCaption), this)) {
  namespace layout = shell::layout;
  move(layout::SettingsDialog.x, layout::SettingsDialog.y);
  resize(QtSize(layout::SettingsDialog.client));
  setWindowTitle(QString::fromUtf8(texts::SettingsCaption));
  delayEdit->setGeometry(QtRect(layout::DelayEdit));
  delayLabel->setGeometry(QtRect(layout::DelayLabel));
  // A screen reader names the edit by its label.
  delayLabel->setBuddy(delayEdit);
  delayEdit->setAccessibleName(QString::fromUtf8(texts::DelayLabel));
  computerOffBox->setGeometry(QtRect(layout::ComputerOffBox));
  computerOffBox->setProperty("hint", QString::fromUtf8(texts::ComputerOffHint));
  anyLineBox->setGeometry(QtRect(layout::AnyLineBox));
  anyLineBox->setProperty("hint", QString::fromUtf8(texts::AnyLineHint));
  acceptButton->setGeometry(QtRect(layout::AcceptButton));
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
    setFont(FontOf(shell::layout::SettingsDialog.font));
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
