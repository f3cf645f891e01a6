#!/usr/bin/env bash
# Sets up, builds (Debug, AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
# Every package is installed first (sudo asks for its password there, once, when one is
# missing); no test installs anything. Every step after the builds runs even when one before it
# failed; the exit status is non-zero when any failed.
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
# The toolkit-free layers alone, their suites and the settings fuzzer, with clang and Ninja.
cmake -S "$root" -B "$root/build/core" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DKVARIL_CORE_ONLY=ON -DKVARIL_SANITIZE=ON -DKVARIL_WERROR=ON >/dev/null
cmake --build "$root/build/core" -j"$(nproc)"
failures=()
# The game as the play command builds it looks for no library in the working directory.
"$root/tests/library_path_test.sh" dynamic "$root/build/release/qt" "$root/build/release/tests" ||
  failures+=("the release build's library paths")
ctest --test-dir "$root/build/core" --output-on-failure -j"$(nproc)" -L fast ||
  failures+=("ctest in build/core")
cd "$root/build/debug"
ctest --output-on-failure -j"$(nproc)" || failures+=("ctest in build/debug")
# Formatting, clang-tidy over every layer and front end (the Windows and browser trees are those
# CTest's win32.build and web.build made), and the page's scripts.
"$root/scripts/lint.sh" || failures+=("lint")
# A scripted game under valgrind's memcheck, on code without sanitizers: any error fails.
valgrind --quiet --error-exitcode=3 --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite "$root/build/release/tests/memcheck/memcheck_game" ||
  failures+=("valgrind")
if [ ${#failures[@]} -gt 0 ]; then
  echo "test: failed: $(printf '%s; ' "${failures[@]}")" >&2
  exit 1
fi
echo "test: all passed"
