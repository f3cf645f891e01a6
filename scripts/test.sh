#!/usr/bin/env bash
# Sets up, builds (Debug, AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
# Every package is installed first (sudo asks for its password there, once, when one is
# missing); no test installs anything. Every step after the builds runs even when one before it
# failed; the exit status is non-zero when any failed. Each step says what it does and, while it
# runs, what it has got to at least every 10 s; its output goes to a log of its own in
# build/test-logs/. The closing lines name every failed test and step, the log to read and the
# command that reruns just those, and the last line counts the tests and checks that passed,
# failed and were skipped.
# The builds and tests run with a home, configuration, cache and temporary folder under build/
# (CTest gives each test folders of its own there); the last step checks that the run left
# nothing in the user's home or in /tmp.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
started=$SECONDS
mkdir -p "$root/build"
echo "test: checking the Debian packages the tests need"
# The package manager's output goes to a log, named if installing fails.
log="$root/build/test-deps.log"
: >"$log"
if ! "$root/scripts/deps.sh" test "$log"; then
  echo "test: installing the packages failed; the whole output is in $log" >&2
  grep -m 10 -i -E 'error|^E:' "$log" >&2 || tail -n 15 "$log" >&2
  exit 1
fi
logs=$root/build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
summary=$logs/summary
: >"$summary"
: >"$summary.counts"
# What the user's home and /tmp hold before the run, for the check at the end; every process of
# the run carries the mark that tells it from another run's.
export KVARIL_TRACES_RUN="$$-$(date +%s%N)"
python3 "$root/scripts/traces.py" before "$logs/traces.before"

# The builds, the tests and the checks never see the user's home or the system's /tmp.
own=$root/build/test-home
rm -rf "$own"
mkdir -p "$own/home" "$own/config" "$own/cache" "$own/data" "$own/state" "$own/tmp"
mkdir -m 700 "$own/runtime"
export HOME=$own/home XDG_CONFIG_HOME=$own/config XDG_CACHE_HOME=$own/cache \
  XDG_DATA_HOME=$own/data XDG_STATE_HOME=$own/state XDG_RUNTIME_DIR=$own/runtime TMPDIR=$own/tmp

rel() { realpath -m --relative-to=. "$1"; }
steps() { python3 "$root/scripts/steps.py" "$@"; }
# build NAME WHAT COMMAND...: a step of the builds; one that fails ends the command, naming its
# log and its first errors (not the compiler's -Werror= flags, cut to a line of the terminal).
build() {
  local name=$1 what=$2
  shift 2
  steps run "$logs/$name.log" "$what" "$@" && return
  echo "test: $what failed; the whole output is in $(rel "$logs/$name.log")" >&2
  grep -m 10 -E '\b[Ee]rror[: ]|^E:|CMake Error' "$logs/$name.log" | cut -c 1-200 >&2 ||
    tail -n 15 "$logs/$name.log" >&2
  exit 1
}
jobs=$(nproc)
build configure-debug "configuring build/debug (Debug, with the sanitizers)" \
  cmake -S "$root" -B "$root/build/debug" -DCMAKE_BUILD_TYPE=Debug -DKVARIL_SANITIZE=ON \
  -DKVARIL_WERROR=ON
build build-debug "building build/debug" cmake --build "$root/build/debug" -j"$jobs"
# The game as the play command builds it must compile too (the optimiser warns differently).
build configure-release "configuring build/release (Release)" \
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKVARIL_TESTS=OFF \
  -DKVARIL_WERROR=ON
build build-release "building the game and the memcheck game in build/release" \
  cmake --build "$root/build/release" --target kvaril memcheck_game -j"$jobs"
# The toolkit-free layers alone, their suites and the settings fuzzer, with clang and Ninja.
build configure-core "configuring build/core (the toolkit-free layers with clang and Ninja)" \
  cmake -S "$root" -B "$root/build/core" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DKVARIL_CORE_ONLY=ON -DKVARIL_SANITIZE=ON -DKVARIL_WERROR=ON
build build-core "building build/core" cmake --build "$root/build/core" -j"$jobs"

failed=()
# check NAME WHAT RERUN COMMAND...: a step after the builds; one that fails is named at the end
# with its log and RERUN, the command that runs it again.
check() {
  local name=$1 what=$2 rerun=$3
  shift 3
  if steps run "$logs/$name.log" "$what" "$@"; then
    echo "1 0 0" >>"$summary.counts"
  else
    failed+=("$name")
    echo "0 1 0" >>"$summary.counts"
    echo "$what failed; its output: $(rel "$logs/$name.log"); rerun: $rerun" >>"$summary"
  fi
}
# ctest_in TREE ARGS...: the tests of TREE; each failed one is named at the end.
ctest_in() {
  local tree=$1
  shift
  steps ctest "$logs/ctest-$(basename "$tree").log" "$logs/failed-tests.log" "$summary" \
    "$tree" "$@" || failed+=("tests in $(rel "$tree")")
}
# The game as the play command builds it looks for no library in the working directory.
check library-paths "checking the release build's library paths" \
  "tests/library_path_test.sh dynamic build/release/qt build/release/tests" \
  "$root/tests/library_path_test.sh" dynamic "$root/build/release/qt" "$root/build/release/tests"
ctest_in "$root/build/core" -j"$jobs" -L fast
ctest_in "$root/build/debug" -j"$jobs"
# Formatting, clang-tidy over every layer and front end (the Windows and browser trees are those
# CTest's win32.build and web.build made), and the page's scripts.
check lint "the lint (clang-format, clang-tidy, tsc)" "./scripts/lint.sh" "$root/scripts/lint.sh"
# A scripted game under valgrind's memcheck, on code without sanitizers: any error fails.
memcheck=(valgrind --quiet --error-exitcode=3 --leak-check=full --show-leak-kinds=definite
          --errors-for-leak-kinds=definite "$root/build/release/tests/memcheck/memcheck_game")
check valgrind "a scripted game under valgrind" "${memcheck[*]}" "${memcheck[@]}"
# Nothing of the run is left in the user's home or in /tmp.
check traces "checking that the user's home and /tmp are as they were" \
  "python3 scripts/traces.py after build/test-logs/traces.before" \
  python3 "$root/scripts/traces.py" after "$logs/traces.before"

steps close "$summary" $((SECONDS - started)) "${failed[@]}"
