#!/usr/bin/env bash
# Checks formatting and runs clang-tidy on the program's sources (after scripts/test.sh has
# configured build/debug).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
files=$(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror $files
clang-tidy -p build/debug --quiet $(git ls-files 'qt/*.cpp' 'shell/*.cpp' 'os/*_posix.cpp' 'game/*.cpp' 'bench/*.cpp')
