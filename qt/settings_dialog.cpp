#include "qt/settings_dialog.h"

#include "qt/layout.h"
#include "qt/plain_text_edit.h"
#include "shell/texts.h"

namespace qt {

namespace texts = shell::texts;

SettingsDialog::SettingsDialog() {
  namespace layout = shell::layout;
  move(layout::SettingsDialog.x, layout::SettingsDialog.y);
  resize(QtSize(layout::SettingsDialog.client));
  setWindowTitle(QString::fromUtf8(shell::Tr(texts::SettingsCaption)));
  // The controls in the table's order, which is the tab order, then the labels and the button.
  QWidget* previous = nullptr;
  for (size_t i = 0; i < shell::SettingCount; ++i) {
    const shell::SettingText& t = shell::kSettings[i];
    QWidget* control = nullptr;
    if (t.kind == shell::SettingKind::Number) {
      edits[i] = new PlainLineEdit(this);
      // A screen reader names the edit by its label.
      edits[i]->setAccessibleName(QString::fromUtf8(shell::Tr(t.caption)));
      control = edits[i];
    } else {
      boxes[i] = new QCheckBox(QString::fromUtf8(shell::Tr(t.caption)), this);
      boxes[i]->setProperty("hint", QString::fromUtf8(shell::Tr(t.hint)));
      control = boxes[i];
    }
    control->setGeometry(QtRect(t.control));
    if (previous != nullptr) {
      setTabOrder(previous, control);
    }
    previous = control;
  }
  for (size_t i = 0; i < shell::SettingCount; ++i) {
    if (edits[i] != nullptr) {
      labels[i] = new QLabel(QString::fromUtf8(shell::Tr(shell::kSettings[i].caption)), this);
      labels[i]->setGeometry(QtRect(shell::kSettings[i].label));
      labels[i]->setBuddy(edits[i]);
    }
  }
  acceptButton = new QPushButton(QString::fromUtf8(shell::Tr(texts::AcceptCaption)), this);
  acceptButton->setGeometry(QtRect(layout::AcceptButton));
  acceptButton->setAutoDefault(false);
  if (previous != nullptr) {
    setTabOrder(previous, acceptButton);
  }
  QObject::connect(acceptButton, &QPushButton::clicked, this, [this] {
    if (OnAccept) {
      shell::SettingEntries entries;
      for (size_t i = 0; i < shell::SettingCount; ++i) {
        if (edits[i] != nullptr) {
          entries[i].text = edits[i]->text().toStdString();
        }
        if (boxes[i] != nullptr) {
          entries[i].ticked = boxes[i]->isChecked();
        }
      }
      OnAccept(entries);
    }
  });
}

void SettingsDialog::showEvent(QShowEvent* event) {
  // A widget can be shown many times; the flag limits the font lookup to the first.
  if (!fontSet_) {
    fontSet_ = true;
    setFont(FontOf(shell::layout::SettingsDialog.font));
  }
  QWidget::showEvent(event);
}

void SettingsDialog::ShowSettings(const game::Settings& settings) {
  // The values first, then the window and the focus on its first field: a screen reader says
  // the field with its label and the value it holds, on every opening.
  const shell::SettingEntries shown = shell::ShownEntries(settings);
  QWidget* first = nullptr;
  for (size_t i = 0; i < shell::SettingCount; ++i) {
    if (edits[i] != nullptr) {
      edits[i]->setText(QString::fromStdString(shown[i].text));
    }
    if (boxes[i] != nullptr && shown[i].ticked) {
      boxes[i]->setChecked(true);
    }
    if (first == nullptr) {
      first = edits[i] != nullptr ? static_cast<QWidget*>(edits[i]) : boxes[i];
    }
  }
  show();
  if (first != nullptr) {
    first->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace qt
