// The services of the running program, on Qt and the operating system.
#pragma once

#include <QObject>

#include "platform/services.h"

namespace platform {

class QtServices : public Services, private QObject {
 public:
  QtServices();
  ~QtServices() override;

  void MessageDlg(MsgKind kind, const std::string& text) override;
  bool ConfirmBox(const std::string& text, const std::string& caption) override;
  void Popup(PopupMenu& menu, Point screen) override;
  Point CursorPos() override;
  int64_t DiskFree() override;
  TimeOfDay Time() override;
  bool KeyDown(int vk) override;
  void Idle() override;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool escapeDown_ = false;
};

// Free bytes on the drive of the working directory, -1 when it cannot be read.
int64_t WorkingDriveFree();

}  // namespace platform
