#!/usr/bin/env bash
# The loop after a change: builds the test tree (build/debug, as scripts/test.sh configures it)
# and runs the tests labelled fast: the rules, the shell, the settings, the Qt windows on Qt's
# offscreen platform and the checks of the built program, with no display, Wine, browser or
# cross build. It prints the tests' wall-clock time; the output of CMake, the compiler and CTest
# goes to build/fast.log, named if a step fails.
# Run scripts/test.sh once first: it installs the packages the tests need.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/steps.sh" fast "$root/build/fast.log"
tree=$root/build/debug
if [ ! -f "$tree/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Debug -DKVARIL_SANITIZE=ON -DKVARIL_WERROR=ON \
    >>"$log" 2>&1 || failed "configuring"
fi
cmake --build "$tree" -j"$(nproc)" >>"$log" 2>&1 || failed "building"
start=$(date +%s%N)
status=0
ctest --test-dir "$tree" -L fast -j"$(nproc)" --output-on-failure >>"$log" 2>&1 || status=$?
end=$(date +%s%N)
grep -E 'tests passed|\((Failed|Timeout|Subprocess)' "$log" || tail -n 5 "$log"
[ $status -eq 0 ] || echo "fast: the output of the failed tests is in $log"
awk -v ns=$((end - start)) 'BEGIN { printf "fast: the fast set took %.1f s\n", ns / 1e9 }'
exit $status
