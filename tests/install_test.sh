#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kvaril"
desktop="$prefix/share/applications/kvaril.desktop"
test -f "$prefix/share/icons/hicolor/scalable/apps/kvaril.svg"
desktop-file-validate "$desktop"
grep -qx 'Name=Четырёхмерные крестики-нолики' "$desktop"
grep -qx 'Icon=kvaril' "$desktop"
grep -qx 'Categories=Game;BoardGame;' "$desktop"
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
