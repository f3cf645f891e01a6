#!/usr/bin/env bash
# Makes afresh the folders the tests run with instead of the user's home and the system's /tmp:
# for the Nth NAME, DIR/N/{home,config,cache,data,state,tmp} and DIR/N/run (mode 700, as a
# runtime folder must be), and DIR/N/name, which holds NAME. The folders of earlier runs go; the
# tests' own CTest environment points at them (tests/CMakeLists.txt).
#   homes.sh DIR NAME...
set -euo pipefail
dir=$1
shift
rm -rf "${dir:?}"
n=0
for name in "$@"; do
  n=$((n + 1))
  mkdir -p "$dir/$n/home" "$dir/$n/config" "$dir/$n/cache" "$dir/$n/data" "$dir/$n/state" \
    "$dir/$n/tmp"
  mkdir -m 700 "$dir/$n/run"
  printf '%s\n' "$name" >"$dir/$n/name"
done
