#!/usr/bin/env bash
# Checks what the Debian package built in DEB_DIR (by the package.build test) holds, installs it
# with dpkg, starts the installed game from its menu entry as a desktop does, and removes and
# purges the package again, checking that nothing of it is left.
# Usage: package_test.sh SOURCE_DIR DEB_DIR
# Installing needs root; as another user the test stops after the checks of the package with
# exit code 77.
set -euo pipefail
src=$1
debs=$2
id=io.github.kvaril.Kvaril
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

version=$(cd "$src" && dpkg-parsechangelog -S Version)
deb="$debs/kvaril_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kvaril ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
# The dependencies come from the program's libraries; Qt's platform plugins are needed to open a
# window at all, and Qt's Wayland plugin lets the game run natively on a Wayland session.
for dep in libc6 libqt6widgets6 libqt6svg6 qt6-qpa-plugins; do
  field Depends | grep -qw "$dep" || fail "Depends lacks $dep: $(field Depends)"
done
field Recommends | grep -qw qt6-wayland || fail "Recommends lacks qt6-wayland: $(field Recommends)"

# What the package holds, unpacked into a scratch root.
scratch=$(mktemp -d)
installed=0
cleanup() {
  if [ $installed -eq 1 ]; then
    dpkg --purge kvaril >/dev/null 2>&1 || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
dpkg -x "$deb" "$scratch"
for f in usr/games/kvaril "usr/share/applications/$id.desktop" \
  "usr/share/metainfo/$id.metainfo.xml" usr/share/icons/hicolor/scalable/apps/kvaril.svg \
  usr/share/man/man6/kvaril.6.gz usr/share/doc/kvaril/copyright \
  usr/share/doc/kvaril/changelog.Debian.gz; do
  [ -f "$scratch/$f" ] || fail "the package lacks /$f"
done
[ -x "$scratch/usr/games/kvaril" ] || fail "/usr/games/kvaril is not executable"
# The libraries come from the system's search path only.
runpath=$(readelf -d "$scratch/usr/games/kvaril" | grep -E 'RPATH|RUNPATH' || true)
[ -z "$runpath" ] || fail "/usr/games/kvaril has a run path: $runpath"
# The licence is debian/copyright's; the upstream copy would be a second one.
[ ! -e "$scratch/usr/share/doc/kvaril/LICENSE" ] || fail "the package holds a second licence file"
cmp -s "$src/debian/copyright" "$scratch/usr/share/doc/kvaril/copyright" ||
  fail "/usr/share/doc/kvaril/copyright is not debian/copyright"
desktop-file-validate "$scratch/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$scratch/usr/share/metainfo/$id.metainfo.xml" >/dev/null
echo "package: $(basename "$deb"), Depends: $(field Depends)"

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing the package with dpkg -i needs root; it was built and checked unpacked"
  exit 77
fi
# Other test runs on this machine install the same package: one at a time. The lock is taken
# on dpkg's own folder (flock, which dpkg's own locks do not meet), so that no lock file is left.
exec 9</var/lib/dpkg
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

for locale in C C.UTF-8; do
  warnings=$(LC_ALL=$locale man --warnings kvaril 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man kvaril in the locale $locale: $warnings"
done

# The installed game started from its installed menu entry, as a desktop starts it.
"$(dirname "$0")/packaging/desktop_launch.sh" "/usr/share/applications/$id.desktop" \
  /usr/games/kvaril || fail "the installed menu entry"

dpkg -r kvaril >/dev/null
installed=0
for p in "${listed[@]}"; do
  [ -n "${existed[$p]:-}" ] && continue
  [ ! -e "$p" ] || fail "$p is left after dpkg -r"
done
# The package has no configuration files: the removal leaves nothing for a purge.
status=$(dpkg-query -W -f='${Status}' kvaril 2>/dev/null || true)
case "$status" in
  *" installed" | *config-files) fail "after dpkg -r the package is still $status" ;;
esac
echo "installed, started from the menu entry and removed: ${#listed[@]} paths, none left"
