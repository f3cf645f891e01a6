/*
 * A stretching label shows the text, while text_ keeps the exact string for reading back.
 */
#include "platform/status_bar.h"

namespace platform {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), label_(new QLabel(this)) {
  label_->setTextFormat(Qt::PlainText);
  addWidget(label_, 1);
}

void StatusBar::SetSimpleText(const std::string& text) {
  text_ = text;
  label_->setText(QString::fromStdString(text));
}

}  // namespace platform
