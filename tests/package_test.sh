#!/usr/bin/env bash
# Builds the Debian package in a Release tree, checks what it holds, installs it with dpkg,
# starts the installed program in a real X server to its main window, and removes the package
# again, checking that nothing of it is left.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR [RELEASE_TREE]
# Without RELEASE_TREE the test configures one of its own under BUILD_DIR. Installing needs
# root; as another user the test stops after the checks of the package with exit code 77.
set -euo pipefail
src=$1
build=$2
tree=${3:-}
id=io.github.kvaril.Kvaril
title='Крестики-нолики в четырёхмерном пространстве. Тарвелин'
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ -z "$tree" ]; then
  tree=$build/package-tree
  cmake -S "$src" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DKVARIL_TESTS=OFF >/dev/null
fi
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$tree/CMakeCache.txt" || fail "$tree is no Release tree"
cmake --build "$tree" --target kvaril -j"$(nproc)" >/dev/null
rm -f "$tree"/kvaril_*.deb
(cd "$tree" && cpack -G DEB >cpack.log 2>&1) || fail "cpack: $(cat "$tree/cpack.log")"
debs=("$tree"/kvaril_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single kvaril_*.deb"
deb=${debs[0]}
field() { dpkg-deb -f "$deb" "$1"; }
expected_name="kvaril_$(field Version)_$(dpkg --print-architecture).deb"
[ "$(basename "$deb")" = "$expected_name" ] || fail "package named $(basename "$deb")"
[ "$(field Package)" = kvaril ] || fail "package name $(field Package)"
# The dependencies come from the program's libraries.
for lib in libc6 libqt6widgets6 libqt6svg6; do
  field Depends | grep -q "$lib" || fail "Depends lacks $lib: $(field Depends)"
done

# What the package holds, unpacked into a scratch root.
scratch=$(mktemp -d)
work=$(mktemp -d)
installed=0
cleanup() {
  if [ $installed -eq 1 ]; then
    dpkg -r kvaril >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch" "$work"
}
trap cleanup EXIT
dpkg -x "$deb" "$scratch"
for f in usr/bin/kvaril "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
  usr/share/icons/hicolor/scalable/apps/kvaril.svg usr/share/man/man6/kvaril.6.gz \
  usr/share/doc/kvaril/copyright; do
  [ -f "$scratch/$f" ] || fail "the package lacks /$f"
done
[ -x "$scratch/usr/bin/kvaril" ] || fail "/usr/bin/kvaril is not executable"
desktop-file-validate "$scratch/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$scratch/usr/share/metainfo/$id.metainfo.xml" >/dev/null
grep -q 'License: GPL-3.0-or-later' "$scratch/usr/share/doc/kvaril/copyright"
echo "package: $(basename "$deb"), Depends: $(field Depends)"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing the package with dpkg -i needs root; it was built and checked unpacked"
  exit 77
fi
# Other test runs on this machine install the same package: one at a time.
exec 9>/tmp/kvaril-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' kvaril 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: the package kvaril is installed on this machine already; it is left alone"
  exit 77
fi
# The package's paths, and which of them (shared directories such as /usr/share) exist anyway.
mapfile -t paths < <(dpkg-deb -c "$deb" | awk '{print $6}' | sed -e 's|^\./|/|' -e 's|/$||' |
  grep -v '^$')
declare -A existed
for p in "${paths[@]}"; do
  [ -e "$p" ] && existed[$p]=1
done
for p in "${paths[@]}"; do
  [ -d "$p" ] || [ ! -e "$p" ] || fail "$p exists before the package is installed"
done

installed=1
dpkg -i "$deb" >/dev/null
mapfile -t listed < <(dpkg -L kvaril | grep -vx '/\.')
for p in "${paths[@]}"; do
  printf '%s\n' "${listed[@]}" | grep -qx "$p" || fail "dpkg -L kvaril does not list $p"
  [ -e "$p" ] || fail "$p is missing after dpkg -i"
done
[ "$(man -w kvaril)" = /usr/share/man/man6/kvaril.6.gz ] || fail "man -w kvaril: $(man -w kvaril)"

# The installed program, started as from the menu, in a working directory of its own.
# A desktop session has a UTF-8 locale; without one Qt labels the Cyrillic title's bytes in the
# window's old WM_NAME as Latin-1, and xdotool cannot find it by name.
cat >"$work/run.sh" <<EOF
set -euo pipefail
export LC_ALL=C.UTF-8
cd "$work"
/usr/bin/kvaril &
pid=\$!
window=
for _ in \$(seq 150); do
  window=\$(xdotool search --name '^$title\$' 2>/dev/null | head -n 1) && [ -n "\$window" ] && break
  sleep 0.1
done
[ -n "\$window" ] || { echo "FAIL: no main window"; kill \$pid; exit 1; }
xprop -id "\$window" WM_CLASS
kill \$pid
wait \$pid || true
EOF
out=$(env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/run.sh" 2>&1) ||
  fail "the installed program: $out"
grep -q 'WM_CLASS(STRING) = "kvaril", "kvaril"' <<<"$out" || fail "the window's class: $out"
[ -f "$work/Kvariloptions.ini" ] || fail "the installed program wrote no settings file"

dpkg -r kvaril >/dev/null
installed=0
for p in "${listed[@]}"; do
  [ -n "${existed[$p]:-}" ] && continue
  [ ! -e "$p" ] || fail "$p is left after dpkg -r"
done
status=$(dpkg-query -W -f='${Status}' kvaril 2>/dev/null || true)
case "$status" in
  *" installed" | *config-files) fail "after dpkg -r the package is still $status" ;;
esac
echo "installed, started to its main window (class kvaril) and removed: ${#listed[@]} paths, none left"
