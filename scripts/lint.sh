#!/usr/bin/env bash
# Checks formatting and runs clang-tidy on the program's sources (after scripts/test.sh has
# configured build/debug).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
files=$(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror $files
clang-tidy -p build/debug --quiet $(git ls-files 'qt/*.cpp' 'shell/*.cpp' 'os/*_posix.cpp' 'game/*.cpp' 'bench/*.cpp')
# The browser front end, with the include paths of emscripten's system root (after
# scripts/web.sh has configured build/web).
if [ -f build/web/compile_commands.json ]; then
  sysroot=/usr/share/emscripten/cache/sysroot
  clang-tidy -p build/web --quiet --header-filter='web/.*' \
    --extra-arg=--target=wasm32-unknown-emscripten --extra-arg=--sysroot=$sysroot \
    --extra-arg=-isystem$sysroot/include/wasm32-emscripten/c++/v1 \
    --extra-arg=-isystem$sysroot/include/c++/v1 --extra-arg=-isystem$sysroot/include \
    --extra-arg=-D__EMSCRIPTEN__ $(git ls-files 'web/*.cpp')
fi
