#!/usr/bin/env bash
# Builds the Debian package (debian/) with dpkg-buildpackage -us -uc -b, after installing what
# the build needs (apt-get build-dep, with sudo when not root). It builds in a copy of the source
# tree under OUTDIR (default build/package), where the .deb lands: kvaril_<version>_<arch>.deb.
# It shows a line for each step; the output of the package manager and of the build goes to
# OUTDIR/package.log, named if a step fails.
# Usage: scripts/package.sh [--no-install] [OUTDIR]. DEB_BUILD_OPTIONS is honoured (default
# parallel=$(nproc)). With --no-install (as the tests run it) it installs nothing: missing build
# dependencies fail the build with their names and the command that installs them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
install=1
if [ "${1:-}" = --no-install ]; then
  install=0
  shift
fi
out=${1:-$root/build/package}
mkdir -p "$out"
out=$(cd "$out" && pwd)
. "$root/scripts/steps.sh" package "$out/package.log"

echo "package: checking the Debian packages the build needs"
if ! command -v dpkg-checkbuilddeps >/dev/null ||
  ! (cd "$root" && dpkg-checkbuilddeps) >>"$log" 2>&1; then
  if [ $install -eq 0 ]; then
    unmet=$(sed -n 's/.*Unmet build dependencies: //p' "$log" | tail -n 1)
    echo "package: missing build dependencies: ${unmet:-dpkg-dev (dpkg-checkbuilddeps)}" >&2
    echo "package: install them with: $root/scripts/deps.sh test" \
      "(or sudo apt-get build-dep $root)" >&2
    exit 1
  fi
  echo "package: installing them"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # sudo may still ask for a password on the terminal; only apt's own output goes to the log.
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >>"$log" 2>&1 ||
    failed "updating the package lists"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq \
    --no-install-recommends "$root" >>"$log" 2>&1 || failed "installing the build dependencies"
fi

# dpkg-buildpackage builds in the tree it is given and writes the package beside it: a copy,
# so that the checkout stays clean and the results stay under OUTDIR.
version=$(cd "$root" && dpkg-parsechangelog -S Version)
src="$out/kvaril-${version%-*}"
rm -rf "$src"
rm -f "$out"/kvaril_* "$out"/kvaril-dbgsym_*
mkdir "$src"
# The tree without builds, git and what git ignores (settings files, Python caches).
tar -C "$root" --exclude=./build --exclude=./.git --exclude-vcs-ignores --exclude=__pycache__ \
  -cf - . | tar -C "$src" -xf -

echo "package: building kvaril $version"
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
(cd "$src" && dpkg-buildpackage -us -uc -b) >>"$log" 2>&1 || failed "building the package"
rm -rf "$src"
deb=$(ls "$out"/kvaril_"${version}"_*.deb)
echo "package: $deb"
echo "package: install it with: sudo apt install $deb"
