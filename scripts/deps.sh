#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Usage: scripts/deps.sh run|test
set -euo pipefail
need=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev fonts-liberation
      fonts-dejavu-core)
if [ "${1:-run}" = test ]; then
  need+=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool imagemagick
         x11-utils desktop-file-utils valgrind clang libclang-rt-14-dev python3)
fi
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
