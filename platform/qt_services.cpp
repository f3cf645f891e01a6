/*
 * Answers the program's requests with Qt's message boxes, menus and cursor, and with the system's
 * clock and file system figures. The boxes and the menu run their own event loop, so those calls
 * return only once the box or menu has closed.
 */
#include "platform/qt_services.h"

#include <sys/statvfs.h>

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <ctime>

#include "platform/application.h"
#include "platform/popup_menu.h"

namespace platform {

QtServices::QtServices() = default;
QtServices::~QtServices() = default;

void QtServices::MessageDlg(MsgKind kind, const std::string& text) {
  QMessageBox::Icon icon = QMessageBox::Information;
  QString caption = QStringLiteral("Information");
  if (kind == MsgKind::Warning) {
    icon = QMessageBox::Warning;
    caption = QStringLiteral("Warning");
  } else if (kind == MsgKind::Error) {
    icon = QMessageBox::Critical;
    caption = QStringLiteral("Error");
  }
  QMessageBox box(icon, caption, MessageText(text), QMessageBox::Ok);
  // Plain text keeps Qt from reading tags in the message as markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtServices::ConfirmBox(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), MessageText(text),
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  // Escape and closing the window count as Cancel, so both give false.
  box.setEscapeButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

void QtServices::Popup(PopupMenu& menu, Point screen) {
  menu.Native()->exec(QPoint(screen.X, screen.Y));
}

Point QtServices::CursorPos() {
  const QPoint p = QCursor::pos();
  return Point{p.x(), p.y()};
}

int64_t QtServices::DiskFree() {
  return WorkingDriveFree();
}

int64_t WorkingDriveFree() {
  struct statvfs st {};
  if (::statvfs(".", &st) != 0) {
    return -1;
  }
  // f_bavail counts blocks open to ordinary users, in units of f_frsize. Widening first keeps the
  // product in 64 bits: 2,000,000 blocks of 4096 give 8,192,000,000 bytes.
  return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

TimeOfDay QtServices::Time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace platform
