#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Usage: scripts/deps.sh run|test|windows|web [LOG]: the game on Linux, every test, the Windows
# build (with Wine, Xvfb and xdotool, with which the tests run it), or the browser page (with
# emscripten; the tests run its suites under node and the page in Chromium). With LOG, the package manager's output goes to that file
# (appended) instead of the terminal.
set -euo pipefail
need=(cmake g++ make gzip gettext qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-wayland
      qt6-translations-l10n libgl-dev fonts-liberation fonts-dejavu-core)
if [ "${1:-run}" = windows ]; then
  need=(cmake make gettext g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis zip icoutils
        librsvg2-bin wine wine64 fonts-wine xvfb xauth xdotool imagemagick googletest python3)
fi
if [ "${1:-run}" = web ]; then
  # The page's build (its scripts type-checked by TypeScript's compiler and bundled by esbuild,
  # its files compressed with gzip and brotli), and python3 for the web server that serves it
  # on this machine.
  need=(emscripten nodejs node-typescript terser esbuild brotli gzip librsvg2-bin cmake make gettext python3)
fi
if [ "${1:-run}" = test ]; then
  # Everything the tests use is installed here, before any of them runs: no test installs a
  # package (the package build's tests included, which need build-essential and debian/control's
  # Build-Depends).
  need+=(build-essential ninja-build googletest libgtest-dev libgmock-dev libbenchmark-dev
         xvfb xauth xdotool xclip x11-xserver-utils faketime imagemagick x11-utils
         desktop-file-utils appstream man-db dpkg-dev file locales valgrind clang debhelper lintian devscripts
         libglib2.0-bin clang-format clang-tidy node-typescript
         libclang-rt-14-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 fonts-wine
         nsis zip icoutils librsvg2-bin
         python3 sway wtype wayvnc grim at-spi2-core python3-pyatspi dbus
         orca speech-dispatcher
         emscripten nodejs terser esbuild brotli chromium chromium-sandbox firefox-esr python3-websocket)
  # The Debian package's Build-Depends, without versions, architectures and build profiles.
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  mapfile -t build_deps < <(
    sed -n '/^Build-Depends:/,/^[^ ]/{/^Build-Depends:/s/^[^:]*://;/^[^ ]/!p}' \
      "$root/debian/control" | tr ',' '\n' |
      sed -E 's/[|(<[].*//;s/^ +//;s/ +$//;s/^debhelper-compat$/debhelper/' | grep .)
  need+=("${build_deps[@]}")
fi
log=${2:-}
missing=()
for p in "${need[@]}"; do
  [[ " ${missing[*]} " != *" $p "* ]] || continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# Another package manager (an unattended upgrade, another install) may hold the package locks:
# each step waits up to this long for them, saying whose lock it waits for. apt-get waits for
# dpkg's locks itself (DPkg::Lock::Timeout), but not for the package lists' lock.
lock_wait=1800
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
       /var/cache/apt/archives/lock)
# Prints "FILE PID COMMAND" for the first package lock that a process holds (from /proc/locks,
# which anyone may read), or fails when none is held.
lock_holder() {
  local file inode pid
  for file in "${locks[@]}"; do
    [ -e "$file" ] || continue
    inode=$(stat -c %i "$file")
    pid=$(awk -v inode="$inode" '{
      for (i = 2; i <= NF; i++)
        if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/) {
          split($i, id, ":")
          if (id[3] == inode && $(i - 1) > 0) { print $(i - 1); exit }
        }
    }' /proc/locks)
    if [ -n "$pid" ]; then
      echo "$file $pid $(cat "/proc/$pid/comm" 2>/dev/null || echo '?')"
      return 0
    fi
  done
  return 1
}
wait_for_locks() {
  local holder file pid comm waited=0
  while holder=$(lock_holder); do
    read -r file pid comm <<<"$holder"
    if [ $waited -ge $lock_wait ]; then
      echo "deps: $file is still held by process $pid ($comm) after $lock_wait s; try again" \
        "when it is done" >&2
      return 1
    fi
    if [ $waited -eq 0 ]; then
      echo "deps: waiting for the package manager's lock $file, held by process $pid ($comm)," \
        "for up to $((lock_wait / 60)) min"
    elif [ $((waited % 10)) -eq 0 ]; then
      echo "deps: still waiting for $file (process $pid, $comm): $waited s"
    fi
    sleep 1
    waited=$((waited + 1))
  done
}
apt_get() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get \
    -o DPkg::Lock::Timeout=$lock_wait "$@"
}
# Reads apt's status lines (APT::Status-Fd) and shows the progress of WHAT on one line: on a
# terminal the line is rewritten in place, elsewhere a line is written at most every 10 s, and
# one at the latest 10 s after the one before. Every other line goes to LOG.
show_progress() {
  local what=$1 log=$2 line kind item percent text msg shown=0 last=-10 tty=0 status
  msg="deps: $what"
  [ -t 1 ] && tty=1
  while :; do
    status=0
    IFS= read -r -t 10 line || status=$?
    if [ $status -eq 0 ]; then
      case $line in
        dlstatus:* | pmstatus:*)
          IFS=: read -r kind item percent text <<<"$line"
          msg="deps: $what: ${percent%%.*} %, $text"
          ;;
        *)
          printf '%s\n' "$line" >>"$log"
          continue
          ;;
      esac
    elif [ $status -le 128 ]; then
      break
    fi
    if [ $tty -eq 1 ]; then
      printf '\r\033[K%s' "${msg:0:$(($(tput cols 2>/dev/null || echo 80) - 1))}"
      shown=1
    elif [ $status -gt 128 ] || [ $((SECONDS - last)) -ge 10 ]; then
      echo "$msg"
      last=$SECONDS
    fi
  done
  [ $shown -eq 0 ] || printf '\n'
}
# apt_step WHAT ARGS...: apt-get ARGS after the package locks are free, its output to the log
# with its progress shown (or all of it on the terminal without a log).
apt_step() {
  local what=$1
  shift
  wait_for_locks
  if [ -z "$log" ]; then
    apt_get "$@"
    return
  fi
  echo "deps: $what"
  # sudo may still ask for a password on the terminal; apt's status lines come on its standard
  # output (sudo passes no other descriptor on), the rest goes to the log.
  apt_get -o APT::Status-Fd=1 "$@" 2>>"$log" | show_progress "$what" "$log"
}
apt_step "updating the package lists" update -qq
apt_step "installing ${#missing[@]} packages" install -y -qq --no-install-recommends "${missing[@]}"
echo "deps: installed ${missing[*]}"
