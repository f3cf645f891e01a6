// The toolkit-free layers' headers compile together with the Windows system header: no name
// of theirs is one of its macros.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#define UNICODE
#include <windows.h>

#include "game/computer.h"
#include "game/count.h"
#include "os/files.h"
#include "os/system.h"
#include "shell/board_picture.h"
#include "shell/closed_lines.h"
#include "shell/commands.h"
#include "shell/convert.h"
#include "shell/keys.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/texts.h"
#include "shell/ui.h"

// A use of the names that the system header would rename or replace.
int CoreCompiles() {
  return shell::KeyShift + shell::KeyF10 + (os::RemoveFile("x") ? 1 : 0);
}
