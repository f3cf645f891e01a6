#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Usage: scripts/deps.sh run|test|windows|web [LOG]: the game on Linux, every test, the Windows
# build (with Wine, Xvfb and xdotool, with which the tests run it), or the browser page (with
# emscripten; the tests run its suites under node and the page in Chromium). With LOG, the package manager's output goes to that file
# (appended) instead of the terminal.
set -euo pipefail
need=(cmake g++ make gzip qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-wayland
      qt6-translations-l10n libgl-dev fonts-liberation fonts-dejavu-core)
if [ "${1:-run}" = windows ]; then
  need=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis zip icoutils
        librsvg2-bin wine wine64 fonts-wine xvfb xauth xdotool imagemagick googletest python3)
fi
if [ "${1:-run}" = web ]; then
  # The page's build (its scripts type-checked by TypeScript's compiler and bundled by esbuild,
  # its files compressed with gzip and brotli), and python3 for the web server that serves it
  # on this machine.
  need=(emscripten nodejs node-typescript terser esbuild brotli gzip cmake make python3)
fi
if [ "${1:-run}" = test ]; then
  # Everything the tests use is installed here, before any of them runs: no test installs a
  # package (the package build's tests included, which need build-essential and debian/control's
  # Build-Depends).
  need+=(build-essential ninja-build googletest libgtest-dev libgmock-dev libbenchmark-dev
         xvfb xauth xdotool xclip x11-xserver-utils faketime imagemagick x11-utils
         desktop-file-utils appstream man-db dpkg-dev file valgrind clang debhelper lintian devscripts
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
apt_get() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"
}
if [ -n "$log" ]; then
  # sudo may still ask for a password on the terminal; only apt's own output goes to the log.
  apt_get update -qq >>"$log" 2>&1
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >>"$log" 2>&1
else
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi
