#!/usr/bin/env bash
# The test command's closing lines name what failed: a throwaway project with a test that
# passes, one whose name holds blanks (as GoogleTest's parameter names do) and passes, a planted
# one that fails and one that is skipped runs through scripts/steps.py as the
# test command runs its trees, and its closing lines must name the planted test and no other,
# the log that holds its output, and a command that reruns just it, which does so.
# Usage: failure_summary_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
steps=$1/scripts/steps.py
work=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
rm -rf "$work"
mkdir -p "$work/src"
cat >"$work/src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.19)
project(planted NONE)
enable_testing()
add_test(NAME planted.passes COMMAND true)
add_test(NAME "planted/passes too: 1 2" COMMAND true)
add_test(NAME planted.fails COMMAND sh -c "echo the planted fault; exit 1")
add_test(NAME planted.skipped COMMAND sh -c "exit 77")
set_tests_properties(planted.skipped PROPERTIES SKIP_RETURN_CODE 77)
EOF
cd "$work"
cmake -S src -B tree >/dev/null
: >summary
: >summary.counts
status=0
python3 "$steps" ctest ctest.log failed.log summary "$work/tree" -j2 >out || status=$?
[ $status -ne 0 ] || fail "ctest with a failed test exited 0"
# The step's own line, then the command's closing lines.
python3 "$steps" close summary 75 "tests in tree" >>out && fail "the closing lines exited 0"
cat out
last=$(tail -n 1 out)
[ "$last" = "test: 2 passed, 1 failed, 1 skipped" ] || fail "the last line: $last"
closing=$(sed -n '/^test: FAILED: /,$p' out)
grep -qx 'test:   planted.fails (Failed)' <<<"$closing" || fail "the planted test is not named"
! grep -q 'planted.passes\|planted/passes\|planted.skipped' <<<"$closing" || fail "a test that did not fail is named"
grep -qx 'test: their output: failed.log (everything: ctest.log)' <<<"$closing" ||
  fail "the log to read is not named"
grep -qx 'the planted fault' failed.log || fail "failed.log lacks the test's output"
grep -q '^test: the whole command took 75 s$' <<<"$closing" || fail "the time taken"
rerun=$(sed -n 's/^test: rerun just those: //p' <<<"$closing")
[ -n "$rerun" ] || fail "no command to rerun the failed test"
out=$(bash -c "$rerun" 2>&1) && fail "the rerun passed: $out"
grep -q '^0% tests passed, 1 tests failed out of 1$' <<<"$out" || fail "the rerun ran: $out"
grep -q 'planted.fails' <<<"$out" || fail "the rerun did not run the planted test: $out"
echo "the closing lines name the planted test, its log and a rerun of just it"
