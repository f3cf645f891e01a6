// Where every window and control stands and how large it is, with the fonts: once, for every
// front end. All figures are pixels of a screen of 96 dots per inch; a front end on another
// scale multiplies them by its scale with the functions at the end.
#pragma once

#include <array>
#include <cstdint>

#include "shell/commands.h"

namespace shell::layout {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr int Right() const { return x + width; }    // excluded
  constexpr int Bottom() const { return y + height; }  // excluded
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A font by its face, the face that stands in where that one is missing (metric-compatible),
// and its height in pixels.
struct Font {
  const char* face;
  const char* substitute;
  int pixelHeight;
};

inline constexpr Font MainFont{"Courier New", "Liberation Mono", 11};
inline constexpr Font DialogFont{"MS Sans Serif", "Liberation Sans", 11};

// A top-level window: its top-left corner on the screen, the client area that its controls
// fill, and its font. Each front end adds the frame its system draws around the client area.
struct Window {
  int x;
  int y;
  Size client;
  Font font;
};

// The main window: the tool bar along the top, the picture under it (anchored top-left, never
// stretched) and the status bar along the bottom of the client area.
inline constexpr Window Main{11, 111, {993, 577}, MainFont};
inline constexpr int ToolBarHeight = 29;
inline constexpr Rect ToolBar{0, 0, Main.client.width, ToolBarHeight};
inline constexpr Rect Picture{0, ToolBarHeight, 993, 529};
inline constexpr int StatusBarHeight = 19;
inline constexpr Rect StatusBar{0, Main.client.height - StatusBarHeight, Main.client.width,
                                StatusBarHeight};

// The tool buttons, left to right, with the name of the picture each shows (a scalable picture
// of the program's own, drawn 16 x 16 at 96 dots per inch).
struct ToolButton {
  Command command;
  Rect place;
  const char* picture;
};
inline constexpr int ToolPictureSize = 16;
inline constexpr std::array<ToolButton, 4> ToolButtons = {{
    {Command::NewGame, {0, 2, 23, 22}, "new_game"},
    {Command::ShowLines, {23, 2, 28, 22}, "show_lines"},
    {Command::Close, {51, 2, 23, 22}, "close"},
    {Command::Help, {74, 2, 23, 22}, "help"},
}};

// The help and About windows: one multi-line text filling the client area.
inline constexpr Window Help{309, 123, {393, 521}, DialogFont};
inline constexpr Window About{658, 349, {265, 81}, DialogFont};

// The settings dialog and its controls.
// The dialog is 11 pixels wider than the classic layout's (a client area of 351 x 57) and its
// label 14: the label's text, as Windows hints the font at 125 % and 150 %, ran past the
// label's end.
inline constexpr Window SettingsDialog{195, 303, {362, 57}, DialogFont};
inline constexpr Rect DelayEdit{0, 0, 41, 21};
inline constexpr Rect DelayLabel{48, 8, 312, 13};
inline constexpr Rect ComputerOffBox{0, 24, 265, 17};
// The any-line box is as wide as the box above it: at 225 pixels its text, as Windows hints it at
// 150 % and more, ran past its right edge.
inline constexpr Rect AnyLineBox{0, 40, 265, 17};
inline constexpr Rect AcceptButton{272, 28, 75, 25};

// A length at a scale (1 at 96 dots per inch, 1.5 at 144), to the nearest pixel.
constexpr int Scaled(int length, double scale) {
  const double v = length * scale;
  return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

// A rectangle at a scale: its edges are scaled, so rectangles that touch at 96 dots per inch
// touch at every scale.
constexpr Rect Scaled(const Rect& r, double scale) {
  const int x = Scaled(r.x, scale);
  const int y = Scaled(r.y, scale);
  return {x, y, Scaled(r.Right(), scale) - x, Scaled(r.Bottom(), scale) - y};
}

constexpr Size Scaled(const Size& s, double scale) {
  return {Scaled(s.width, scale), Scaled(s.height, scale)};
}

// The main window's client area at a scale: the tool bar, the picture as large as the shell
// draws it at that scale, and the status bar under it.
constexpr Size MainClient(double scale) {
  return {Scaled(Picture.width, scale), Scaled(Picture.y, scale) + Scaled(Picture.height, scale) +
                                            Scaled(StatusBarHeight, scale)};
}

// The coordinate at 96 dots per inch of a screen pixel at a scale: the one whose scaled pixel
// covers it, so that a click lands on what is drawn under it.
constexpr int Unscaled(int screen, double scale) {
  const double v = (screen + 0.5) / scale;
  int p = static_cast<int>(v < 0 ? v - 1 : v);
  while (Scaled(p + 1, scale) <= screen) {
    ++p;
  }
  while (Scaled(p, scale) > screen) {
    --p;
  }
  return p;
}

}  // namespace shell::layout
