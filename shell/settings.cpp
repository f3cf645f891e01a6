#include "shell/settings.h"

#include "os/files.h"
#include "shell/convert.h"
#include "shell/texts.h"

namespace shell {

Settings SettingsInUse(const game::GameState& g) {
  return Settings{g.DisplayDelay, g.ComputerOff, g.AnyLineOnePoint};
}

void UseSettings(game::GameState& g, const Settings& settings) {
  g.DisplayDelay = settings.DisplayDelay;
  g.ComputerOff = settings.ComputerOff;
  g.AnyLineOnePoint = settings.AnyLineOnePoint;
}

std::vector<std::string> SettingsLines(const Settings& settings) {
  return {IntToStr(settings.DisplayDelay), IntToStr(settings.ComputerOff),
          IntToStr(settings.AnyLineOnePoint)};
}

void SaveSettingsFile(const Settings& settings) {
  os::SaveTextFile(SettingsFileName, SettingsLines(settings));
}

namespace {

// Reads the file's three lines. A failure of the system raises os::FileError; a content that
// is wrong raises ConvertError or os::LineTooLong.
Settings ReadSettingsFile(os::TextFile& file) {
  file.Reset();
  Settings read;
  read.DisplayDelay = StrToInt(file.ReadLn());
  read.ComputerOff = StrToInt(file.ReadLn());
  read.AnyLineOnePoint = StrToInt(file.ReadLn());
  file.Close();
  return read;
}

}  // namespace

namespace {

// The file's content is wrong, or the first file could not be made: the error box and the
// defaults; a file left in place is deleted and the program must end.
LoadOutcome FailedLoad(game::GameState& g, Ui& ui, os::TextFile& file) {
  UseSettings(g, DefaultSettings);
  ui.MessageDlg(MsgKind::Error, texts::SettingsDamaged);
  if (!os::FileExists(SettingsFileName)) {
    return LoadOutcome::ErrorRunOn;
  }
  if (file.IsOpen()) {
    try {
      file.Close();
    } catch (const os::FileError&) {
      // The file is deleted all the same.
    }
  }
  if (os::RemoveFile(SettingsFileName)) {
    ui.MessageDlg(MsgKind::Information, texts::SettingsDeleted);
  }
  return LoadOutcome::ErrorEnd;
}

}  // namespace

LoadOutcome LoadSettings(game::GameState& g, Ui& ui) {
  g.SettingsPending = 0;
  os::TextFile file(SettingsFileName);
  // Only the failures of reading, converting and creating the file are caught; anything else
  // (memory running out, say) leaves the load, and the program, with the file as it is.
  try {
    if (os::FileExists(SettingsFileName)) {
      try {
        UseSettings(g, ReadSettingsFile(file));
        return LoadOutcome::Read;
      } catch (const os::FileError&) {
        // The system failed, not the content: the file stays for a later start.
        UseSettings(g, DefaultSettings);
        ui.MessageDlg(MsgKind::Error, texts::SettingsUnreadable);
        return LoadOutcome::Unreadable;
      }
    }
    if (ui.DiskFree() < NewFileBytes) {
      ui.MessageDlg(MsgKind::Warning, texts::NoSpaceForSettings);
      UseSettings(g, DefaultSettings);
      return LoadOutcome::NoSpace;
    }
    SaveSettingsFile(NewFileSettings);
    UseSettings(g, DefaultSettings);
    return LoadOutcome::Created;
  } catch (const ConvertError&) {
    return FailedLoad(g, ui, file);
  } catch (const os::LineTooLong&) {
    return FailedLoad(g, ui, file);
  } catch (const os::FileError&) {  // the first file's save
    return FailedLoad(g, ui, file);
  }
}

bool SettingsForm::Accept(Ui& ui, const std::string& delayText, bool computerOff, bool anyLine) {
  int32_t delay = 0;
  try {
    delay = StrToInt(delayText);
  } catch (const ConvertError&) {
    ui.MessageDlg(MsgKind::Warning, texts::DelayNotANumber);
    return false;
  }
  if (delay < 0 || delay > 120) {
    ui.MessageDlg(MsgKind::Warning, texts::DelayOutOfRange);
    return false;
  }
  accepted_ = Settings{delay, computerOff ? 1 : 0, anyLine ? 1 : 0};
  if (ui.DiskFree() <= AcceptedFileBytes && !os::FileExists(SettingsFileName)) {
    return false;
  }
  try {
    SaveSettingsFile(*accepted_);
  } catch (const os::FileError&) {
    // The values stay stored for this run. The file is as it was, unless only the sync of its
    // directory failed after the new file had replaced it.
    ui.MessageDlg(MsgKind::Warning, texts::SettingsNotSaved);
    return false;
  }
  return true;
}

}  // namespace shell
