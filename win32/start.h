// The start sequence: the settings, the windows, the event loop.
#pragma once

#include "win32/system_header.h"

namespace win32 {

int Start(HINSTANCE instance);

}  // namespace win32
