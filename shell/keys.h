// Key codes of the keys that the program reads or handles: the virtual-key codes of the
// desktop system the game was made for. Every front end translates its own key events into
// them. The names carry a prefix of their own, so they never meet a system header's macros.
#pragma once

namespace shell {

inline constexpr int KeyShift = 0x10;
inline constexpr int KeyControl = 0x11;
inline constexpr int KeyEscape = 0x1B;
inline constexpr int KeyF1 = 112;
inline constexpr int KeyF5 = 116;
inline constexpr int KeyF7 = 118;
inline constexpr int KeyF8 = 119;
inline constexpr int KeyF9 = 120;
inline constexpr int KeyF10 = 121;
inline constexpr int KeyF11 = 122;
inline constexpr int KeyF12 = 123;

}  // namespace shell
