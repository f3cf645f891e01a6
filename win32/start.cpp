#include "win32/start.h"

#include <imm.h>

#include "os/system.h"
#include "shell/language.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/start.h"
#include "shell/texts.h"
#include "win32/app_window.h"
#include "win32/main_window.h"
#include "win32/side_windows.h"
#include "win32/win_ui.h"

namespace win32 {

namespace {

// Runs the event loop until the main window has closed. Every key of the main window's
// controls goes to the main window first; the settings dialog moves between its controls
// with the Tab key.
int Run(MainWindow& main, SettingsDialog& settings) {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    const bool key = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    if (key && main.Open() && msg.hwnd != main.Window() && ::IsChild(main.Window(), msg.hwnd)) {
      msg.hwnd = main.Window();
    }
    if (::IsWindowVisible(settings.Window()) && ::IsDialogMessageW(settings.Window(), &msg)) {
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int Start(HINSTANCE instance) {
  // The game's texts in the user's interface language where the game speaks it, else Russian.
  shell::ChooseLanguage(os::UserLanguages());
  // No input method: the only text the game takes is the delay's number, and the input
  // method's window would bring COM into the process at the first activation (under Wine,
  // ole32, combase and rpcrt4, in the main window's first showing).
  ::ImmDisableIME(static_cast<DWORD>(-1));
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  RegisterWindowClasses(instance);

  WinUi ui;
  shell::Start start(ui);
  const bool end = start.End();
  shell::Program& program = start.Program();
  // The application window carries the program's title on the task bar and owns the main
  // window.
  ApplicationWindow application(instance);
  MainWindow mainWindow(instance, application.Window(), program, ui.Keys());
  application.SetMain(mainWindow.Window());
  // The main window is shown as soon as it is there; the other windows are made hidden after it.
  if (!end) {
    application.Show();
    ::ShowWindow(mainWindow.Window(), SW_SHOWNORMAL);
    ::UpdateWindow(mainWindow.Window());
  }
  TextWindow help(instance, mainWindow.Window(), shell::Tr(shell::texts::HelpCaption),
                  shell::layout::Help, shell::texts::HelpLines(), ui.Keys());
  TextWindow about(instance, mainWindow.Window(), shell::Tr(shell::texts::AboutCaption),
                   shell::layout::About, shell::texts::AboutLines(), ui.Keys());
  SettingsDialog settings(instance, mainWindow.Window(), ui.Keys());
  settings.OnAccept = [&program](const shell::SettingEntries& entries) {
    program.AcceptSettings(entries);
  };
  mainWindow.SetOthers({help.Window(), about.Window(), settings.Window()});
  ui.SetWindows(&mainWindow, &help, &about, &settings);
  if (end) {
    return 0;
  }
  const int rc = Run(mainWindow, settings);
  ui.SetWindows(nullptr, nullptr, nullptr, nullptr);
  return rc;
}

}  // namespace win32
