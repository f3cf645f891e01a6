#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game in the current working directory,
# which is where the game keeps its settings file.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/deps.sh" run
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKVARIL_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target kvaril -j"$(nproc)"
exec "$root/build/release/app/kvaril"
