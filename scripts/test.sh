#!/usr/bin/env bash
# Sets up, builds (Debug, AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The package manager's output goes to a log, named if installing fails.
mkdir -p "$root/build"
log="$root/build/test-deps.log"
: >"$log"
if ! "$root/scripts/deps.sh" test "$log"; then
  echo "test: installing the packages failed; the whole output is in $log" >&2
  grep -m 10 -i -E 'error|^E:' "$log" >&2 || tail -n 15 "$log" >&2
  exit 1
fi
cmake -S "$root" -B "$root/build/debug" -DCMAKE_BUILD_TYPE=Debug -DKVARIL_SANITIZE=ON \
  -DKVARIL_WERROR=ON >/dev/null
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
