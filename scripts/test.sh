#!/usr/bin/env bash
# Sets up, builds (Debug, AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/deps.sh" test
# The package test builds the Debian package in the Release tree below.
cmake -S "$root" -B "$root/build/debug" -DCMAKE_BUILD_TYPE=Debug -DKVARIL_SANITIZE=ON \
  -DKVARIL_WERROR=ON -DKVARIL_RELEASE_TREE="$root/build/release" >/dev/null
cmake --build "$root/build/debug" -j"$(nproc)"
# The game as the play command builds it must compile too (the optimiser warns differently).
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKVARIL_TESTS=OFF \
  -DKVARIL_WERROR=ON >/dev/null
cmake --build "$root/build/release" --target kvaril memcheck_game -j"$(nproc)"
cd "$root/build/debug"
ctest --output-on-failure -j"$(nproc)"
# A scripted game under valgrind's memcheck, on code without sanitizers: any error fails.
valgrind --quiet --error-exitcode=3 --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite "$root/build/release/tests/memcheck/memcheck_game"
