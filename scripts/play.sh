#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game in the current working directory,
# which is where the game keeps its settings file. It shows a line for each step; the output of
# the package manager, CMake and the compiler goes to build/play.log, named if a step fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/steps.sh" play "$root/build/play.log"
echo "play: checking the Debian packages the game needs"
"$root/scripts/deps.sh" run "$log" || failed "installing the packages"
echo "play: configuring the Release build in build/release"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKVARIL_TESTS=OFF \
  -DKVARIL_WERROR=OFF >>"$log" 2>&1 || failed "configuring"
echo "play: building the game"
cmake --build "$root/build/release" --target kvaril -j"$(nproc)" >>"$log" 2>&1 ||
  failed "building"
echo "play: starting the game"
exec "$root/build/release/qt/kvaril"
