#!/usr/bin/env bash
# Builds the Windows program on Debian 12 from nothing: installs mingw-w64, NSIS and the icon
# tools (and Wine, Xvfb and xdotool, with which the tests run it), then builds into
# build/windows/ the statically linked win32/kvaril.exe, the portable zip and the installer.
# JOBS sets the compiler jobs (default: one per core). The output of the package manager, CMake and the compiler goes to build/windows.log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build/windows"
. "$root/scripts/steps.sh" windows "$root/build/windows.log"
echo "windows: checking the Debian packages the build needs"
"$root/scripts/deps.sh" windows "$log" || failed "installing the packages"
echo "windows: configuring build/windows"
cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKVARIL_TESTS=OFF -DKVARIL_WERROR=OFF >>"$log" 2>&1 ||
  failed "configuring"
echo "windows: building kvaril.exe, the zip and the installer"
cmake --build "$out" -j"${JOBS:-$(nproc)}" >>"$log" 2>&1 || failed "building"
echo "windows: done"
ls -l "$out/win32/kvaril.exe" "$out"/kvaril-*-windows-x64.zip "$out"/kvaril-*-setup-x64.exe
