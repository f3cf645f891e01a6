// The Qt front end's seam for tests: the real windows, with the modal boxes, the pop-up menus,
// the clock, the free space and (unless a test asks for the real key state) the keys answered
// by a scripted front end, which records them.
#pragma once

#include "qt/qt_ui.h"
#include "tests/scripted_ui.h"

namespace testing_support {

class TestUi : public qt::QtUi {
 public:
  explicit TestUi(ScriptedUi& script) : script_(script) {}

  // Reads the keys from the real key state and the time from the real clock instead of the
  // script.
  bool realKeys = false;

  void MessageDlg(shell::MsgKind kind, const std::string& text) override {
    script_.MessageDlg(kind, text);
    // As after a real box: the keys that changed while it was open are taken in.
    Keys().AfterModal();
  }
  bool ConfirmBox(const std::string& text, const std::string& caption) override {
    return script_.ConfirmBox(text, caption);
  }
  int Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) override {
    return script_.Popup(items, screen);
  }
  shell::Point CursorPos() override { return script_.CursorPos(); }
  int64_t DiskFree() override { return script_.DiskFree(); }
  int64_t Milliseconds() override {
    return realKeys ? QtUi::Milliseconds() : script_.Milliseconds();
  }
  bool KeyDown(int key) override { return realKeys ? QtUi::KeyDown(key) : script_.KeyDown(key); }
  void BeginKeyWatch() override { realKeys ? QtUi::BeginKeyWatch() : script_.BeginKeyWatch(); }
  void EndKeyWatch() override { realKeys ? QtUi::EndKeyWatch() : script_.EndKeyWatch(); }
  void Wait(std::optional<int64_t> deadlineMs) override {
    realKeys ? QtUi::Wait(deadlineMs) : script_.Wait(deadlineMs);
  }
  void RepaintPicture() override {
    QtUi::RepaintPicture();
    script_.RepaintPicture();
  }
  void SetStatusText(const std::string& text) override {
    QtUi::SetStatusText(text);
    script_.SetStatusText(text);
  }
  void CloseMainWindow() override {
    script_.CloseMainWindow();
    QtUi::CloseMainWindow();
  }

 private:
  ScriptedUi& script_;
};

}  // namespace testing_support
