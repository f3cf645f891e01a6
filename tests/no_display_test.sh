#!/usr/bin/env bash
# The real program without a graphical session: exit status 1, one line on standard error that
# says what is missing, and no file made in the working directory.
set -uo pipefail
exe=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/runtime"
status=0

# A display number that no X server listens on, far from those that xvfb-run -a hands out
# (from 99 up) to the tests running beside this one.
free=990
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do
  free=$((free + 1))
done

# check NAME EXPECTED-LINE [VARIABLE=VALUE...]
check() {
  local name=$1 expected=$2
  shift 2
  local work="$tmp/$name"
  mkdir "$work"
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    XDG_RUNTIME_DIR="$tmp/runtime" ASAN_OPTIONS=detect_leaks=0 "$@" \
    timeout 60 "$exe" </dev/null >"$tmp/$name.out" 2>"$tmp/$name.err")
  local rc=$?
  local lines
  lines=$(wc -l <"$tmp/$name.err")
  if [ "$rc" -ne 1 ]; then
    echo "FAIL $name: exit status $rc"; status=1
  elif [ "$lines" -ne 1 ] || [ "$(cat "$tmp/$name.err")" != "$expected" ]; then
    echo "FAIL $name: standard error was:"; cat "$tmp/$name.err"; status=1
  elif [ -n "$(ls -A "$work")" ]; then
    echo "FAIL $name: files made: $(ls -A "$work")"; status=1
  else
    echo "ok $name: $expected"
  fi
}

need="the game needs a graphical session"
check nothing_set "kvaril: cannot open a window, neither DISPLAY nor WAYLAND_DISPLAY is set; $need"
check xcb_asked "kvaril: cannot open a window, neither DISPLAY nor WAYLAND_DISPLAY is set \
(QT_QPA_PLATFORM=xcb); $need" QT_QPA_PLATFORM=xcb
check x_server_gone "kvaril: cannot open a window, no display answers at DISPLAY=:$free; $need" \
  DISPLAY=:$free
check wayland_gone "kvaril: cannot open a window, no display answers at \
WAYLAND_DISPLAY=kvaril-none (QT_QPA_PLATFORM=wayland); $need" \
  QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=kvaril-none
exit $status
