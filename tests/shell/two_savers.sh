#!/usr/bin/env bash
# Two saves of one file side by side, one of them with its clock two minutes ahead (faketime):
# the one that starts while the other's new file waits for its rename leaves that file alone,
# and both succeed. Each way round: the waiting save's clock ahead, and the other's.
# Usage: two_savers.sh PATH_TO_SAVE_TEXT_FILE
set -euo pipefail
saver=$1
command -v faketime >/dev/null || { echo "two_savers: faketime is missing" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
# libfaketime comes first among the libraries, before the sanitizers' runtime.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0
ahead=(faketime -f +2m)
now=$(date +%s)
faked=$("${ahead[@]}" date +%s)
if ((faked - now < 100)); then
  echo "two_savers: faketime does not move the clock ($now, $faked)" >&2
  exit 1
fi
for waiting_ahead in yes no; do
  rm -f ready go a.ini
  printf 'old\r\n' >a.ini
  waiting=()
  other=()
  if [ $waiting_ahead = yes ]; then waiting=("${ahead[@]}"); else other=("${ahead[@]}"); fi
  "${waiting[@]}" "$saver" a.ini waiting ready go &
  pid=$!
  for _ in $(seq 3000); do
    [ -e ready ] && break
    sleep 0.01
  done
  [ -e ready ] || { echo "two_savers: the first save never reached its rename" >&2; exit 1; }
  if ! "${other[@]}" "$saver" a.ini other; then
    echo "two_savers: the second save failed (first save's clock ahead: $waiting_ahead)" >&2
    exit 1
  fi
  [ "$(cat a.ini)" = $'other\r' ] || { echo "two_savers: the second save's file is not in place" >&2; exit 1; }
  touch go
  if ! wait $pid; then
    echo "two_savers: the save in progress failed (its clock ahead: $waiting_ahead)" >&2
    exit 1
  fi
  [ "$(cat a.ini)" = $'waiting\r' ] || { echo "two_savers: the last save's file is not in place" >&2; exit 1; }
  left=$(ls -A | grep -v -x -e a.ini -e ready -e go || true)
  [ -z "$left" ] || { echo "two_savers: files left behind: $left" >&2; exit 1; }
done
echo "two_savers: both saves succeeded each way round"
