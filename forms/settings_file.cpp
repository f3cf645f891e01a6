/*
 * Loads the three settings at program start and writes them back as three lines in the order
 * delay, computer off, any line. The load and the save must keep the same order, because the lines
 * carry no names. When the file cannot supply the values, the load falls back to built-in ones,
 * and its outcome tells the caller how it ended.
 */
#include "forms/settings_file.h"

#include <exception>

#include "platform/files.h"
#include "platform/services.h"
#include "platform/sysutils.h"

namespace forms {

using platform::MsgKind;
using platform::Sys;

namespace {
void UseDefaults(game::GameState& g) {
  g.DisplayDelay = 2;
  g.ComputerOff = 0;
  g.AnyLineOnePoint = 0;
}
}  // namespace

void SaveSettingsFile(const std::string& delay, const std::string& computerOff,
                      const std::string& anyLine) {
  platform::SaveTextFile(SettingsFileName, {delay, computerOff, anyLine});
}

LoadOutcome LoadSettings(game::GameState& g) {
  g.SettingsPending = 0;
  // Declared outside the try block so that the handler can still close it before deleting the
  // file.
  platform::TextFile file(SettingsFileName);
  try {
    if (platform::FileExists(SettingsFileName)) {
      file.Reset();
      // Each value goes straight into the game state. If the first line is 5 and the second does
      // not convert, DisplayDelay is already 5 when the handler runs, and UseDefaults puts all
      // three back to 2, 0, 0.
      g.DisplayDelay = platform::StrToInt(file.ReadLn());
      g.ComputerOff = platform::StrToInt(file.ReadLn());
      g.AnyLineOnePoint = platform::StrToInt(file.ReadLn());
      file.Close();
      return LoadOutcome::Read;
    }
    if (Sys().DiskFree() < 9) {
      Sys().MessageDlg(MsgKind::Warning,
                       "Нехватка места на диске для создания файла настроек - функция "
                       "настроек не работает!");
      UseDefaults(g);
      return LoadOutcome::NoSpace;
    }
    SaveSettingsFile("1", "0", "0");
    UseDefaults(g);
    return LoadOutcome::Created;
  } catch (const std::exception&) {
    UseDefaults(g);
    Sys().MessageDlg(MsgKind::Error, "Ошибка! Возможно, файл настроек неправилен.");
    // No file here means, for instance, that creating it failed; there is nothing to delete and
    // the program may go on.
    if (!platform::FileExists(SettingsFileName)) {
      return LoadOutcome::ErrorRunOn;
    }
    if (file.IsOpen()) {
      try {
        file.Close();
      } catch (const std::exception&) {
        // The file is deleted all the same.
      }
    }
    if (platform::DeleteFile(SettingsFileName)) {
      Sys().MessageDlg(MsgKind::Information,
                       "Ошибка была устранена удалением файла настроек.\rЕсли у Вас "
                       "нестандартные настойки - установите их заново.\rЗапустите программу "
                       "заново.");
    }
    // Returned even when the deletion failed; then just the second box is missing.
    return LoadOutcome::ErrorEnd;
  }
}

}  // namespace forms
