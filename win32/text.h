// The program's texts are UTF-8; the system's are UTF-16.
#pragma once

#include <string>
#include <vector>

#include "os/utf16.h"

namespace win32 {

using os::Narrow;
using os::Wide;

// A message box text: each "\r" (the program's line break) becomes a line break of the box.
std::wstring MessageText(const std::string& utf8);
// Lines joined for a multi-line edit control.
std::wstring EditText(const std::vector<std::string>& lines);

}  // namespace win32
