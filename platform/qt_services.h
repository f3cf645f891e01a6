// The services of the running program, on Qt and the operating system.
#pragma once

#include "platform/key_state.h"
#include "platform/services.h"

namespace platform {

class QtServices : public Services {
 public:
  QtServices();
  ~QtServices() override;

  void MessageDlg(MsgKind kind, const std::string& text) override;
  bool ConfirmBox(const std::string& text, const std::string& caption) override;
  void Popup(PopupMenu& menu, Point screen) override;
  Point CursorPos() override;
  int64_t DiskFree() override;
  TimeOfDay Time() override;
  bool KeyDown(int vk) override { return keys_.Down(vk); }
  void BeginKeyWatch() override { keys_.BeginWatch(); }
  void EndKeyWatch() override { keys_.EndWatch(); }
  void Idle() override { keys_.Pass(); }

 private:
  KeyboardState keys_;
};

// Free bytes on the drive of the working directory, -1 when it cannot be read.
int64_t WorkingDriveFree();

}  // namespace platform
