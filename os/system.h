// The free space of the working directory's drive and a clock for measuring time. The POSIX
// and the Windows builds each have their own implementation of this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace os {

// Free bytes on the drive of the working directory, -1 when it cannot be read.
int64_t WorkingDriveFree();

// Milliseconds since some fixed moment, from a clock that only ever goes forward at a steady
// rate: a change of the time of day (by the user, a time server or summer time) does not
// move it.
int64_t MonotonicMilliseconds();

// The languages the user wants the program's texts in, most wanted first, as the system names
// them: on POSIX systems from LANGUAGE (a list, a:b:c) and the locale of messages (LC_ALL,
// else LC_MESSAGES, else LANG), as gettext reads them: none under the locale C or POSIX
// (C.UTF-8 too), where LANGUAGE does not count either; on Windows the user's interface language
// ("en-US").
std::vector<std::string> UserLanguages();

}  // namespace os
