#!/usr/bin/env bash
# The package's autopkgtest (debian/tests/control) against the package built in DEB_DIR, run the
# way autopkgtest runs it: the package installed, each test's dependencies present, every test
# as a user other than root unless it needs root, in a fresh AUTOPKGTEST_TMP, failing on output
# to standard error unless it allows it. The package is removed again afterwards.
# Installing needs root; as another user the test is skipped (exit code 77).
# Usage: autopkgtest.sh SOURCE_DIR DEB_DIR
set -euo pipefail
src=$1
debs=$2
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: the autopkgtest needs the package installed, which needs root"
  exit 77
fi
version=$(cd "$src" && dpkg-parsechangelog -S Version)
deb="$debs/kvaril_${version}_$(dpkg --print-architecture).deb"
# Other test runs on this machine install the same package: one at a time. The lock is taken
# on dpkg's own folder (flock, which dpkg's own locks do not meet), so that no lock file is left.
exec 9</var/lib/dpkg
flock 9
if dpkg-query -W -f='${Status}' kvaril 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: the package kvaril is installed on this machine already; it is left alone"
  exit 77
fi
# The tests run as the user nobody in the test's own temporary folder, unless nobody cannot reach
# it (a tree in a home that only its owner may enter): then in the system's, emptied at the end.
parent=${TMPDIR:-/tmp}
reachable() {
  local dir
  dir=$(realpath "$1")
  while :; do
    [ "$(($(stat -c '0%a' "$dir") & 1))" -eq 1 ] || return 1
    [ "$dir" != / ] || return 0
    dir=$(dirname "$dir")
  done
}
reachable "$parent" || parent=/tmp
tmp=$(mktemp -d "$parent/kvaril-autopkgtest.XXXXXX")
chmod 755 "$tmp"
installed=0
cleanup() {
  [ $installed -eq 0 ] || dpkg --purge kvaril >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT
installed=1
dpkg -i "$deb" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log"; echo "FAIL: dpkg -i"; exit 1; }

# One line per test: NAME<TAB>DEPENDS<TAB>RESTRICTIONS, from the control file's paragraphs.
tests=$(python3 - "$src/debian/tests/control" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for para in re.split(r"\n\s*\n", text.strip()):
    fields, key = {}, None
    for line in para.splitlines():
        if line.startswith("#"):
            continue
        if line[:1] in " \t" and key:
            fields[key] += " " + line.strip()
        else:
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
    depends = fields.get("depends", "@").replace("@", "kvaril")
    for name in fields["tests"].replace(",", " ").split():
        print(name, depends, fields.get("restrictions", ""), sep="\t")
PY
)
[ -n "$tests" ] || { echo "FAIL: debian/tests/control names no test"; exit 1; }
status=0
while IFS=$'\t' read -r name depends restrictions; do
  missing=()
  for dep in ${depends//,/ }; do
    dep=${dep%%(*}
    dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$dep")
  done
  if [ ${#missing[@]} -ne 0 ]; then
    echo "FAIL $name: its dependencies are not installed: ${missing[*]}"; status=1; continue
  fi
  run=(runuser -u nobody --)
  [[ " $restrictions " == *" needs-root "* ]] && run=()
  work="$tmp/$name"
  mkdir -m 777 "$work"
  cp "$src/debian/tests/$name" "$tmp/$name.test"
  chmod 755 "$tmp/$name.test"
  rc=0
  # Its home, configuration, cache and temporary folders are in its own folder.
  (cd "$work" && "${run[@]}" env -u XDG_RUNTIME_DIR AUTOPKGTEST_TMP="$work" HOME="$work" \
    XDG_CONFIG_HOME="$work/.config" XDG_CACHE_HOME="$work/.cache" \
    XDG_DATA_HOME="$work/.local/share" XDG_STATE_HOME="$work/.local/state" TMPDIR="$work" \
    "$tmp/$name.test" \
    >"$tmp/$name.out" 2>"$tmp/$name.err") || rc=$?
  cat "$tmp/$name.out"
  if [ $rc -ne 0 ]; then
    echo "FAIL $name: exit status $rc"; cat "$tmp/$name.err"; status=1
  elif [ -s "$tmp/$name.err" ] && [[ " $restrictions " != *" allow-stderr "* ]]; then
    echo "FAIL $name: output on standard error:"; cat "$tmp/$name.err"; status=1
  else
    echo "ok $name"
  fi
done <<<"$tests"
exit $status
