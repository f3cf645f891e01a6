#!/usr/bin/env bash
# The build's layer checks fail where a layer reaches up or aside, and pass on the tree as it is:
# - in a copy of the layers' folders (a tree of the toolkit-free layers alone), each include of
#   the table below is planted in turn: building the include checks fails, naming the file, the
#   line, the include and the rule; without it they pass;
# - the rules' own library compiles with an include root that holds the rules alone: there a
#   header of the shell, the system layer or a front end is no file at all;
# - in a small probe project on cmake/layers.cmake, the link check refuses the toolkits that
#   the table below links where they do not belong, and lets a front end link its own.
# Usage: layer_check_test.sh SOURCE_DIR WORK_DIR CXX_COMPILER CMAKE_GENERATOR
set -euo pipefail
src=$1
work=$2
cxx=$3
generator=$4
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
rm -rf "$work"
mkdir -p "$work"
tree=$work/tree
build=$work/build
mkdir -p "$tree"
cp "$src/CMakeLists.txt" "$tree/"
for folder in cmake game os po shell qt win32 web; do
  cp -r "$src/$folder" "$tree/"
done
# The page's files and pictures are not the include checks' business; a copy of the sources only.
rm -rf "$tree/web/page" "$tree/qt/pictures"
cmake -S "$tree" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DKVARIL_CORE_ONLY=ON \
  -DKVARIL_TESTS=OFF -DCMAKE_BUILD_TYPE=Debug >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; echo "FAIL: the copy does not configure" >&2; exit 1; }

checks() { cmake --build "$build" --target kvaril_includes >"$work/check.log" 2>&1; }
checks || { cat "$work/check.log"; fail "the include checks fail on the tree as it is"; }

# file | the include planted at its end | what the failure says of it
cases=(
  'game/count.cpp|#include "shell/program.h"|#include "shell/program.h" is a header of shell/, which game/ does not see'
  'game/count.cpp|#include "../shell/program.h"|#include "../shell/program.h" is a relative path'
  'game/game_state.h|#include <game/../os/files.h>|#include <game/../os/files.h> is a relative path'
  'game/computer.cpp|#include "..\shell\program.h"|#include "../shell/program.h" is a relative path'
  'game/computer.cpp|#include "/usr/include/shell/program.h"|#include "/usr/include/shell/program.h" is an absolute path'
  'game/count.cpp|#include KVARIL_HEADER|"#include KVARIL_HEADER" is an include this check cannot read'
  'game/count.cpp|#include "count.h"|#include "count.h" is no header that game/ may include'
  'os/files.cpp|#include "game/game_state.h"|#include "game/game_state.h" is a header of game/, which os/ does not see'
  'os/system.h|#include "shell/settings.h"|#include "shell/settings.h" is a header of shell/, which os/ does not see'
  'os/system_posix.cpp|#include <windows.h>|#include <windows.h> is a header of the toolkit windows'
  'shell/program.cpp|#include "qt/main_window.h"|#include "qt/main_window.h" is a header of qt/, which shell/ does not see'
  'shell/canvas.h|#include <gtk/gtk.h>|#include <gtk/gtk.h> is a header of the toolkit gtk'
  'shell/ui.h|#include <SDL2/SDL.h>|#include <SDL2/SDL.h> is a header of the toolkit sdl'
  'shell/texts.cpp|#include <wx/wx.h>|#include <wx/wx.h> is a header of the toolkit wx'
  'game/lines.h|#include <FL/Fl.H>|#include <FL/Fl.H> is a header of the toolkit fltk'
  'shell/program.cpp|#include "QString"|#include "QString" is a header of the toolkit qt'
  'shell/program.cpp|#include <emscripten.h>|#include <emscripten.h> is a header of the toolkit emscripten'
  'shell/program.cpp|#include <Windows.h>|#include <Windows.h> is a header of the toolkit windows'
  'shell/settings.cpp|#include <unistd.h>|#include <unistd.h> is no header that shell/ may include'
  'qt/start.cpp|#include <windows.h>|#include <windows.h> is a header of the toolkit windows'
  'qt/main_window.h|#include <gtk/gtk.h>|#include <gtk/gtk.h> is a header of the toolkit gtk'
  'qt/start.cpp|#include "win32/text.h"|#include "win32/text.h" is a header of win32/, which qt/ does not see'
  'win32/start.cpp|#include <QWidget>|#include <QWidget> is a header of the toolkit qt'
  'win32/text.h|#include "web/web_ui.h"|#include "web/web_ui.h" is a header of web/, which win32/ does not see'
  'web/main.cpp|#include "qt/application.h"|#include "qt/application.h" is a header of qt/, which web/ does not see'
  'web/web_ui.cpp|#include <X11/Xlib.h>|#include <X11/Xlib.h> is a header of the toolkit x11'
  'shell/new_file.hpp|#include "qt/qt_ui.h"|#include "qt/qt_ui.h" is a header of qt/, which shell/ does not see'
  'os/new_file_windows.cc|#include <commctrl.h>|#include <commctrl.h> is a header of the toolkit windows'
)
for row in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$row"
  # A file that is not there yet is a new one of the layer's (the build finds it by itself).
  rm -f "$work/original"
  [ ! -f "$tree/$file" ] || cp "$tree/$file" "$work/original"
  printf '%s\n' "$include" >>"$tree/$file"
  line=$(wc -l <"$tree/$file")
  if checks; then
    fail "$file with $include: the include checks pass"
  elif ! grep -qF "$file:$line: error: $expected" "$work/check.log"; then
    cat "$work/check.log" >&2
    fail "$file with $include: the failure does not say \"$file:$line: error: $expected\""
  elif ! grep -qF "may include" "$work/check.log"; then
    fail "$file with $include: the failure does not say what ${file%%/*}/ may include"
  fi
  if [ -f "$work/original" ]; then cp "$work/original" "$tree/$file"; else rm "$tree/$file"; fi
done
checks || { cat "$work/check.log"; fail "the include checks fail on the tree put back"; }

# The library of the rules does not compile after a failed check of its includes.
printf '#include "shell/program.h"\n' >>"$tree/game/count.cpp"
if cmake --build "$build" --target kvaril_game >"$work/game.log" 2>&1; then
  fail "the rules' library builds with an include of the shell"
elif ! grep -qF "is a header of shell/" "$work/game.log" || grep -q "CXX object" "$work/game.log"; then
  cat "$work/game.log" >&2
  fail "the rules' library did not stop at the include check, before compiling"
fi
cp "$src/game/count.cpp" "$tree/game/count.cpp"

# The compiler itself finds no header above the rules: their include root holds them alone.
cat >>"$tree/game/count.cpp" <<'EOF'
#if !__has_include("game/game_state.h")
#error "the rules do not see their own headers"
#endif
#if __has_include("shell/program.h") || __has_include("os/files.h") || \
    __has_include("qt/main_window.h") || __has_include("tests/support.h")
#error "the rules see a header above or beside them"
#endif
EOF
cmake --build "$build" --target kvaril_game >"$work/game.log" 2>&1 ||
  { cat "$work/game.log" >&2; fail "the rules' include root holds more than the rules"; }

# The link check, in a probe project: frontend | what the probe library links | the failure
# ("" where the configure passes).
probe=$work/probe
links=(
  'none|SDL2::SDL2|must not link a window toolkit, but links SDL2::SDL2 (sdl)'
  'none|/usr/lib/x86_64-linux-gnu/libgtk-4.so|must not link a window toolkit, but links /usr/lib/x86_64-linux-gnu/libgtk-4.so (gtk)'
  'none|-lX11|must not link a window toolkit, but links -lX11 (x11)'
  'none|Qt6::Gui|must not link a window toolkit, but links Qt6::Gui (qt)'
  'none|user32|must not link a window toolkit, but links user32 (windows)'
  'none|opengl_user|must not link a window toolkit, but links OpenGL::GL (opengl)'
  'none|m|'
  'qt|Qt6::Gui|'
  'qt|gdi32|of the front end qt/ may link no toolkit but qt, and links gdi32 (windows)'
  'qt|opengl_user|of the front end qt/ may link no toolkit but qt, and links OpenGL::GL (opengl)'
  'win32|user32|'
  'win32|Qt6::Widgets|of the front end win32/ may link no toolkit but windows, and links Qt6::Widgets (qt)'
  'web|SDL2|of the front end web/ may link no toolkit but emscripten, and links SDL2 (sdl)'
)
for row in "${links[@]}"; do
  IFS='|' read -r frontend library expected <<<"$row"
  rm -rf "$probe"
  mkdir -p "$probe"
  # Qt6::Gui links OpenGL in turn, as Qt's own target does: the Qt front end may link it all
  # the same, while a library of its own that links OpenGL is refused.
  cat >"$probe/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(probe NONE)
include($src/cmake/layers.cmake)
foreach(imported OpenGL::GL Qt6::Gui Qt6::Widgets SDL2::SDL2)
  add_library(\${imported} INTERFACE IMPORTED)
endforeach()
set_target_properties(Qt6::Gui PROPERTIES INTERFACE_LINK_LIBRARIES OpenGL::GL)
add_library(opengl_user INTERFACE)
target_link_libraries(opengl_user INTERFACE OpenGL::GL)
add_library(below INTERFACE)
target_link_libraries(below INTERFACE "$library")
add_library(probe INTERFACE)
target_link_libraries(probe INTERFACE below)
kvaril_check_links($frontend probe)
EOF
  if cmake -S "$probe" -B "$probe/build" >"$work/probe.log" 2>&1; then
    [ -z "$expected" ] || fail "$frontend linking $library: the configure passes"
  elif [ -z "$expected" ]; then
    cat "$work/probe.log" >&2
    fail "$frontend linking $library: the configure fails"
  elif ! tr -s ' \n' ' ' <"$work/probe.log" | grep -qF "probe $expected"; then
    cat "$work/probe.log" >&2
    fail "$frontend linking $library: the failure does not say \"probe $expected\""
  fi
done

if [ $failures -gt 0 ]; then
  echo "layer_check: $failures failed" >&2
  exit 1
fi
echo "layer_check: every planted include and link failed the build, and the tree as it is passed"
