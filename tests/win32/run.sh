#!/usr/bin/env bash
# The Windows tests from the host's test command: builds the Windows tree with mingw-w64 and
# runs its tests under Wine. Exits 77 (skipped) when a tool is missing.
#   run.sh build SOURCE_DIR WINDOWS_DIR   configure and build the tree, make the Wine prefixes
#   run.sh unit WINDOWS_DIR NAME          run the test program NAME.exe under Wine
#   run.sh e2e WINDOWS_DIR SCENARIO       run an end-to-end scenario in Xvfb
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mode=$1
need=(x86_64-w64-mingw32-g++-posix wine wineserver)
case $mode in
  build) need+=(makensis zip) ;;
  e2e) need+=(Xvfb xauth xdotool import python3) ;;
esac
for tool in "${need[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/deps.sh test installs it)"
    exit 77
  fi
done
if [ ! -d /usr/src/googletest ]; then
  echo "skipped: GoogleTest's sources are not installed (package googletest)"
  exit 77
fi
# Wine's menu builder stays off: the installer's shortcuts would become menu entries of the
# user's desktop, pointing into the tree.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# Wine gives file names to the system in the locale's character set: a UTF-8 one, whatever the
# user's (a fresh system may have none set), so that names outside ASCII can be made. Its
# language is the user's interface language, which the game speaks: Russian, the locale
# ru_RU.UTF-8 made in the tree (KVARIL_WINE_LOCALE=en_US.UTF-8 for English).
if [ "$mode" = build ]; then tree=$3; else tree=$2; fi
"$here/../tools/locales.sh" "$tree/locale"
export LOCPATH="$tree/locale"
export LC_ALL="${KVARIL_WINE_LOCALE:-ru_RU.UTF-8}"

# Wine's server lives in a folder under TMPDIR, named in the prefix: every Wine process of the
# tree's prefixes takes the tree's own (each test has a temporary folder of its own, and two
# servers for one prefix would race for its registry).
wine_temp() {
  mkdir -p "$1/wine-tmp"
  echo "$1/wine-tmp"
}

case $mode in
  build)
    src=$2
    out=$3
    cmake -S "$src" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DKVARIL_TESTS=ON -DKVARIL_WERROR=ON >/dev/null
    cmake --build "$out" -j2
    # One prefix for the test programs, one for the scenarios, which end every Wine process
    # of theirs when they are done.
    for prefix in wineprefix wineprefix-e2e; do
      if [ ! -f "$out/$prefix/system.reg" ]; then
        WINEPREFIX="$out/$prefix" TMPDIR=$(wine_temp "$out") wine wineboot -i >/dev/null 2>&1
        WINEPREFIX="$out/$prefix" TMPDIR=$(wine_temp "$out") wineserver -w
      fi
      # Wine 8 as Debian ships it does not load the fonts of fonts-wine from their own folder:
      # without Marlett the caption buttons read "0 1 r". From the prefix's font folder it does.
      if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
        cp /usr/share/wine/fonts/marlett.ttf "$out/$prefix/drive_c/windows/Fonts/"
      fi
    done
    ;;
  unit)
    out=$2
    exe="$out/tests/win32/$3.exe"
    [ -f "$exe" ] || { echo "$exe is not built"; exit 1; }
    export WINEPREFIX="$out/wineprefix"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cd "$work"
    TMPDIR=$(wine_temp "$out") wine "$exe"
    ;;
  e2e)
    out=$2
    exec "$here/../tools/xserver.sh" -s "-screen 0 1280x1024x24" python3 "$here/e2e.py" "$3" "$out"
    ;;
  *)
    echo "usage: run.sh build|unit|e2e ..." >&2
    exit 2
    ;;
esac
