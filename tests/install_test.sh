#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there: the program, the menu
# entry, the icon, the AppStream metadata, the man page and the licence.
set -euo pipefail
build=$1
id=io.github.kvaril.Kvaril
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kvaril"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
test -f "$prefix/share/icons/hicolor/scalable/apps/kvaril.svg"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
grep -qx 'Name=4D Noughts and Crosses' "$desktop"
grep -qx 'Name\[ru\]=Четырёхмерные крестики-нолики' "$desktop"
grep -qx 'Icon=kvaril' "$desktop"
grep -qx 'StartupWMClass=kvaril' "$desktop"
grep -qx 'Categories=Game;BoardGame;' "$desktop"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
grep -q '<binary>kvaril</binary>' "$metainfo"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo"
grep -q 'License: GPL-3.0-or-later' "$prefix/share/doc/kvaril/copyright"
cmp -s "$(dirname "$0")/../LICENSE" "$prefix/share/doc/kvaril/LICENSE"
grep -qx 'TryExec=kvaril' "$desktop"
# The man page is found through the prefix, names the settings file in both places, and renders
# without a troff warning in every locale: where there is no Cyrillic (C, POSIX) the game's
# Russian name is transliterated.
# locale | the name as rendered
while read -r locale name; do
  page=$(LC_ALL=$locale MANPATH="$prefix/share/man" man --warnings -P cat kvaril \
    2>"$prefix/man.err" | tr -s " ")
  [ ! -s "$prefix/man.err" ] || { echo "man in $locale warns:"; cat "$prefix/man.err"; exit 1; }
  grep -qF "$name" <<<"$page" || { echo "man in $locale: no $name"; exit 1; }
  grep -q 'Kvariloptions.ini' <<<"$page"
  grep -q 'XDG_CONFIG_HOME/kvaril/Kvariloptions.ini' <<<"$page"
done <<'CASES'
C Chetyryokhmernye krestiki-noliki
POSIX Chetyryokhmernye krestiki-noliki
C.UTF-8 Четырёхмерные крестики-нолики
CASES
rm "$prefix/man.err"
echo "installed: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
