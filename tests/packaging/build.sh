#!/usr/bin/env bash
# Builds the Debian package as the README's Install section does (scripts/package.sh:
# dpkg-buildpackage -us -uc -b in a copy of the tree) into OUT_DIR, for the other package tests.
# Usage: build.sh SOURCE_DIR OUT_DIR
set -euo pipefail
src=$1
out=$2
export DEB_BUILD_OPTIONS=parallel=2
"$src/scripts/package.sh" --no-install "$out"
version=$(cd "$src" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
for f in "kvaril_${version}_$arch.deb" "kvaril_${version}_$arch.changes"; do
  [ -f "$out/$f" ] || { echo "FAIL: dpkg-buildpackage made no $f"; exit 1; }
done
