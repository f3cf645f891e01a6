#!/usr/bin/env bash
# The game started from its menu entry as a desktop starts it (gio launch: GLib's reading of
# Exec and TryExec), in a fresh home whose path holds a space, in a real X server. The entry must
# put the settings file in $XDG_CONFIG_HOME/kvaril (by default ~/.config/kvaril), creating the
# directory, and leave nothing in the home directory itself.
# Usage: desktop_launch.sh DESKTOP_FILE PROGRAM. PROGRAM is the one the entry finds as `kvaril`.
# With --inside the checks run in the X server this script starts for them.
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$(dirname "$0")/../tools/xserver.sh" \
    -s "-screen 0 1280x1024x24" "$0" --inside "$@"
fi
desktop=$(realpath "$2")
program=$(realpath "$3")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
ln -s "$program" "$tmp/bin/kvaril"
status=0
settings=Kvariloptions.ini

# start HOME [VARIABLE=VALUE...]: starts the entry from the home directory, as a session does,
# waits for the main window and closes the program again. The entry's program comes from PATH.
start() {
  local home=$1
  shift
  (cd "$home" && env -u XDG_CONFIG_HOME HOME="$home" PATH="$tmp/bin:$PATH" LC_ALL=C.UTF-8 \
    ASAN_OPTIONS=detect_leaks=0 "$@" gio launch "$desktop") || return 1
  local window= pid
  for _ in $(seq 150); do
    window=$(xdotool search --classname '^kvaril$' 2>/dev/null | head -n 1) && [ -n "$window" ] &&
      break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no main window"; return 1; }
  pid=$(xdotool getwindowpid "$window")
  kill "$pid"
  for _ in $(seq 100); do
    [ -e "/proc/$pid" ] || return 0
    sleep 0.1
  done
  echo "the program did not end"
  return 1
}

# check NAME EXPECTED_DIR [VARIABLE=VALUE...]: EXPECTED_DIR, relative to the home, is where the
# settings file must be after the first start.
check() {
  local name=$1 expected=$2
  shift 2
  local home="$tmp/$name/home dir"
  mkdir -p "$home"
  local why
  if ! why=$(start "$home" "$@" 2>&1); then
    echo "FAIL $name: $why"; status=1; return
  fi
  local made
  made=$(cd "$tmp/$name" && find . -name "$settings" | sort | tr '\n' ' ')
  local top
  top=$(find "$home" -mindepth 1 -maxdepth 1 ! -type d -printf '%f ')
  if [ "$made" != "./$expected/$settings " ]; then
    echo "FAIL $name: settings files made: ${made:-none}, expected ./$expected/$settings"; status=1
  elif [ -n "$top" ]; then
    echo "FAIL $name: files in the home directory itself: $top"; status=1
  elif [ "$(stat -c %a "$tmp/$name/$expected")" != 700 ]; then
    echo "FAIL $name: $expected has mode $(stat -c %a "$tmp/$name/$expected"), not 700"; status=1
  else
    echo "ok $name: $expected/$settings"
  fi
}

check default "home dir/.config/kvaril"
check empty_config_home "home dir/.config/kvaril" XDG_CONFIG_HOME=
# A relative XDG_CONFIG_HOME is ignored, as freedesktop.org's base directory rules say.
check relative_config_home "home dir/.config/kvaril" XDG_CONFIG_HOME=cfg
check own_config_home "my config/kvaril" XDG_CONFIG_HOME="$tmp/own_config_home/my config"

# A second start keeps the file the first one wrote and the settings changed since.
home="$tmp/second/home dir"
mkdir -p "$home/.config/kvaril"
PYTHONPATH="$(dirname "$0")/../tools" python3 -B -c 'import sys, settings_file
sys.stdout.buffer.write(settings_file.settings_file(delay=5, computer_off=1, any_line=1))' \
  >"$home/.config/kvaril/$settings"
cp "$home/.config/kvaril/$settings" "$tmp/second/before"
if ! why=$(start "$home" 2>&1); then
  echo "FAIL second: $why"; status=1
elif ! cmp -s "$tmp/second/before" "$home/.config/kvaril/$settings"; then
  echo "FAIL second: the existing settings file was changed"; status=1
else
  echo "ok second: the existing settings file is used and kept"
fi
exit $status
