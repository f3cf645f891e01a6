#!/usr/bin/env bash
# lintian, pedantic and with the experimental tags, on the source package (made here from the
# tree: the upstream tarball without debian/, then dpkg-source -b) and on the binary build in
# DEB_DIR. Every tag it reports fails the test; overridden tags (with their reasons in
# debian/*lintian-overrides) are not reported.
# Usage: lintian.sh SOURCE_DIR DEB_DIR WORK_DIR
set -euo pipefail
src=$1
debs=$2
work=$3
version=$(cd "$src" && dpkg-parsechangelog -S Version)
upstream=${version%-*}
rm -rf "$work"
mkdir -p "$work"
tar -C "$src" --exclude=./build --exclude=./.git --exclude=./debian --exclude-vcs-ignores \
  --exclude=__pycache__ --sort=name \
  --transform "s|^\.|kvaril-$upstream|" -cJf "$work/kvaril_$upstream.orig.tar.xz" .
tar -C "$work" -xJf "$work/kvaril_$upstream.orig.tar.xz"
cp -a "$src/debian" "$work/kvaril-$upstream/"
(cd "$work" && dpkg-source -b "kvaril-$upstream" >dpkg-source.log 2>&1) ||
  { cat "$work/dpkg-source.log"; echo "FAIL: dpkg-source -b"; exit 1; }
status=0
arch=$(dpkg --print-architecture)
for target in "$work/kvaril_$version.dsc" "$debs/kvaril_${version}_$arch.changes"; do
  rc=0
  report=$(lintian -i -I -E --pedantic --fail-on error,warning,info,pedantic,experimental \
    "$target" 2>&1) || rc=$?
  # Its advice to the root user (the tests run as root in CI) is no finding.
  report=$(grep -vx 'running with root privileges is not recommended!' <<<"$report" || true)
  if [ $rc -ne 0 ] || [ -n "$report" ]; then
    echo "FAIL: lintian on $(basename "$target") (exit status $rc):"
    echo "$report"
    status=1
  else
    echo "ok: lintian --pedantic reports nothing on $(basename "$target")"
  fi
done
exit $status
