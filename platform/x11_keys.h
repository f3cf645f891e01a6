// Current key state from the X server, for the xcb platform.
#pragma once

namespace platform {
// Returns 1 when the key of the virtual-key code is down, 0 when it is up, -1 when the X
// server cannot be asked (another platform).
int X11KeyDown(int vk);
}  // namespace platform
