// The window icon's pixels, drawn from data/kvaril.svg at build time (tools/render_icon.cpp)
// at the sizes the window system takes, so that the start neither draws nor decodes them.
#pragma once

#include <cstdint>

namespace qt {

struct IconPixels {
  int size;              // width and height in pixels
  const uint32_t* argb;  // premultiplied 0xAARRGGBB, row by row from the top
};

inline constexpr int kWindowIconCount = 4;
extern const IconPixels kWindowIcon[kWindowIconCount];

}  // namespace qt
