#!/usr/bin/env bash
# Builds the rules and the shell for Windows with mingw-w64, and a file that includes every
# header of the toolkit-free layers after <windows.h>. Usage: core_compiles.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
out=$2/windows-core
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "mingw-w64 is not installed (package g++-mingw-w64-x86-64-posix)"
  exit 77
fi
cmake -S "$src" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$src/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKVARIL_CORE_ONLY=ON -DKVARIL_WERROR=ON >/dev/null
cmake --build "$out" --target kvaril_game kvaril_shell -j"$(nproc)"
x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Werror -I"$src" -c \
  "$src/tests/windows/core_compiles.cpp" -o "$out/core_compiles.o"
echo "the rules and the shell compile for Windows"
