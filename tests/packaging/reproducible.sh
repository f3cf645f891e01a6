#!/usr/bin/env bash
# Builds the package a second time, from the same tree but in another directory, time zone,
# locale and umask, and requires every .deb to be byte-identical to the first build's (DEB_DIR).
# Every file in the packages is dated no later than the changelog's latest entry
# (SOURCE_DATE_EPOCH, which dpkg-buildpackage takes from it).
# Usage: reproducible.sh SOURCE_DIR DEB_DIR WORK_DIR
set -euo pipefail
src=$1
first=$2
second=$3
rm -rf "$second"
(umask 0002 && TZ=Asia/Vladivostok LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=parallel=2 \
  "$src/scripts/package.sh" --no-install "$second/elsewhere") >/dev/null ||
  { echo "FAIL: the second build; see $second/elsewhere/package.log"; exit 1; }
second="$second/elsewhere"
limit=$(date -u -d "@$(cd "$src" && dpkg-parsechangelog -S Timestamp)" '+%F %T')
status=0
mapfile -t debs < <(cd "$first" && ls ./*.deb)
[ ${#debs[@]} -ge 1 ] || { echo "FAIL: no package in $first"; exit 1; }
for deb in "${debs[@]}"; do
  deb=${deb#./}
  if [ ! -f "$second/$deb" ]; then
    echo "FAIL: the second build made no $deb"; status=1; continue
  fi
  if ! cmp -s "$first/$deb" "$second/$deb"; then
    echo "FAIL: $deb differs between the builds; its members:"
    diff <(cd "$first" && dpkg-deb -c "$deb"; dpkg-deb -I "$deb") \
      <(cd "$second" && dpkg-deb -c "$deb"; dpkg-deb -I "$deb") || true
    status=1
    continue
  fi
  late=$(dpkg-deb --fsys-tarfile "$first/$deb" | tar -tv --full-time --utc |
    awk -v limit="$limit" '$4 " " $5 > limit { print $6 }')
  if [ -n "$late" ]; then
    echo "FAIL: $deb has files dated after the changelog's entry: $late"; status=1; continue
  fi
  echo "ok: $deb is byte-identical ($(sha256sum <"$first/$deb" | cut -c1-16)...)"
done
exit $status
