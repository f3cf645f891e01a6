#include "shell/settings.h"

#include <string_view>

#include "os/files.h"
#include "shell/convert.h"
#include "shell/language.h"
#include "shell/texts.h"

namespace shell {

std::vector<std::string> SettingsLines(const Settings& settings) {
  std::vector<std::string> lines;
  lines.reserve(SettingCount);
  for (const SettingText& t : kSettings) {
    lines.push_back(IntToStr(settings.*t.field));
  }
  return lines;
}

SettingEntries ShownEntries(const Settings& settings) {
  SettingEntries entries;
  for (size_t i = 0; i < SettingCount; ++i) {
    const int32_t value = settings.*kSettings[i].field;
    if (kSettings[i].kind == SettingKind::Number) {
      entries[i].text = IntToStr(value);
    } else {
      entries[i].ticked = value != 0;
    }
  }
  return entries;
}

void SaveSettingsFile(const Settings& settings) {
  os::SaveTextFile(SettingsFileName, SettingsLines(settings));
}

namespace {

// What an editor leaves in a file it saved: a UTF-8 byte-order mark before the first line,
// and blanks at the end of a line. Both are read past.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string EditorMarksRemoved(std::string line, bool first) {
  if (first && line.starts_with(kByteOrderMark)) {
    line.erase(0, kByteOrderMark.size());
  }
  while (!line.empty() && line.back() == ' ') {
    line.pop_back();
  }
  return line;
}

// Reads the file's three lines. A failure of the system raises os::FileError; a content that
// is wrong raises ConvertError or os::LineTooLong.
Settings ReadSettingsFile(os::TextFile& file) {
  file.OpenForReading();
  Settings read;
  bool first = true;
  for (const SettingText& t : kSettings) {
    read.*t.field = StrToInt(EditorMarksRemoved(file.ReadLn(), first));
    first = false;
  }
  file.Close();
  return read;
}

}  // namespace

namespace {

// The file's content is wrong, or the first file could not be made: the error box and the
// defaults; a file left in place is deleted and the program must end.
LoadOutcome FailedLoad(game::GameState& g, Ui& ui, os::TextFile& file) {
  g.InUse = DefaultSettings;
  ui.MessageDlg(MsgKind::Error, Tr(texts::SettingsDamaged));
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
    ui.MessageDlg(MsgKind::Information, Tr(texts::SettingsDeleted));
  }
  return LoadOutcome::ErrorEnd;
}

}  // namespace

bool NoFileMade(LoadOutcome outcome) {
  switch (outcome) {
    case LoadOutcome::NoSpace:
    case LoadOutcome::Refused:
    case LoadOutcome::NotCreated:
    case LoadOutcome::ErrorRunOn:
      return true;
    case LoadOutcome::Read:
    case LoadOutcome::Created:
    case LoadOutcome::Unreadable:
    case LoadOutcome::ErrorEnd:
      return false;
  }
  return false;
}

LoadOutcome LoadSettings(game::GameState& g, Ui& ui) {
  g.SettingsPending = 0;
  os::TextFile file(SettingsFileName);
  // Only the failures of reading, converting and creating the file are caught; anything else
  // (memory running out, say) leaves the load, and the program, with the file as it is.
  try {
    if (os::FileExists(SettingsFileName)) {
      try {
        g.InUse = ReadSettingsFile(file);
        return LoadOutcome::Read;
      } catch (const os::FileError&) {
        // The system failed, not the content: the file stays for a later start.
        g.InUse = DefaultSettings;
        ui.MessageDlg(MsgKind::Error, Tr(texts::SettingsUnreadable));
        return LoadOutcome::Unreadable;
      }
    }
    if (ui.StorageRefused()) {
      ui.MessageDlg(MsgKind::Warning, Tr(texts::StorageRefused));
      g.InUse = DefaultSettings;
      return LoadOutcome::Refused;
    }
    if (ui.DiskFree() < NewFileBytes) {
      ui.MessageDlg(MsgKind::Warning, Tr(texts::NoSpaceForSettings));
      g.InUse = DefaultSettings;
      return LoadOutcome::NoSpace;
    }
    try {
      SaveSettingsFile(NewFileSettings);
    } catch (const os::FileError&) {
      // Something that is no file in the way goes the way of any failure; with nothing there,
      // the system refused the new file (a folder that may not be written).
      if (os::NameTaken(SettingsFileName)) {
        throw;
      }
      ui.MessageDlg(MsgKind::Warning, Tr(texts::SettingsNotCreated));
      g.InUse = DefaultSettings;
      return LoadOutcome::NotCreated;
    }
    g.InUse = DefaultSettings;
    return LoadOutcome::Created;
  } catch (const ConvertError&) {
    return FailedLoad(g, ui, file);
  } catch (const os::LineTooLong&) {
    return FailedLoad(g, ui, file);
  } catch (const os::FileError&) {  // the first file's save
    return FailedLoad(g, ui, file);
  }
}

bool SettingsForm::Accept(Ui& ui, const SettingEntries& entries) {
  Settings accepted;
  for (size_t i = 0; i < SettingCount; ++i) {
    const SettingText& t = kSettings[i];
    if (t.kind == SettingKind::TickBox) {
      accepted.*t.field = entries[i].ticked ? 1 : 0;
      continue;
    }
    int32_t value = 0;
    try {
      value = StrToInt(entries[i].text);
    } catch (const ConvertError&) {
      ui.MessageDlg(MsgKind::Warning, Tr(t.notANumber));
      return false;
    }
    if (value < t.low || value > t.high) {
      ui.MessageDlg(MsgKind::Warning, Tr(t.outOfRange));
      return false;
    }
    accepted.*t.field = value;
  }
  accepted_ = accepted;
  if (inMemory_) {
    ui.MessageDlg(MsgKind::Warning, Tr(texts::SettingsNotKept));
    return true;
  }
  if (ui.DiskFree() <= AcceptedFileBytes && !os::FileExists(SettingsFileName)) {
    return false;
  }
  try {
    // The dialog stays as it is until the save has ended; the windows keep painting meanwhile.
    const Settings toSave = *accepted_;
    ui.Aside([&toSave] { SaveSettingsFile(toSave); });
  } catch (const os::FileError&) {
    // The values stay stored for this run. The file is as it was, unless only the sync of its
    // directory failed after the new file had replaced it, or a save in place failed after it
    // had emptied the file.
    ui.MessageDlg(MsgKind::Warning, Tr(texts::SettingsNotSaved));
    return false;
  }
  return true;
}

}  // namespace shell
