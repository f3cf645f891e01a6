#!/usr/bin/env bash
# hardening-check on the packaged program, and the build's compiler and linker flags.
# Two of hardening-check's checks cannot pass on Debian 12 and are left to the checks below:
# - control-flow protection: Debian 12's C start files carry no CET marks, so no program linked
#   there is marked, whatever it is compiled with (dpkg-buildflags on Debian 12 asks for none);
# - fortify: the two fortifiable calls, readlink() and read() (the settings file's reads, made
#   through a replaceable system-call table), read into buffers sized at run time, which
#   _FORTIFY_SOURCE cannot check; so the test requires that every compile of the package had
#   -D_FORTIFY_SOURCE=2 and that these two are the only unprotected functions.
# The packaged files look for no library in the working directory.
# Usage: hardening.sh DEB_DIR
set -euo pipefail
debs=$1
version=$(dpkg-deb -f "$debs"/kvaril_*_"$(dpkg --print-architecture)".deb Version)
deb="$debs/kvaril_${version}_$(dpkg --print-architecture).deb"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
exe="$tmp/usr/games/kvaril"
"$(dirname "$0")/../library_path_test.sh" dynamic "$tmp" || exit 1
hardening-check --nocfprotection --nofortify "$exe" || { echo "FAIL: hardening-check"; exit 1; }
report=$(hardening-check -v "$exe" 2>&1 || true)
# memcpy, memmove and memset are left out as lintian leaves them out: calls the compiler inlines
# or sizes at run time, reported falsely.
unprotected=$(sed -n 's/^[[:space:]]*unprotected: //p' <<<"$report" | sort -u |
  grep -v -x -E 'memcpy|memmove|memset' | tr '\n' ' ')
[ "$unprotected" = "read readlink " ] || { echo "FAIL: unprotected functions: $unprotected"; exit 1; }
# The build log's compiler runs (CMake prints each one) and the final link.
log="$debs/package.log"
compiles=$(grep -c -E '/usr/bin/c\+\+ .* -o [^ ]+\.o -c /' "$log" || true)
[ "$compiles" -gt 0 ] || { echo "FAIL: no compiler run in $log"; exit 1; }
for flag in -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Werror=format-security; do
  without=$(grep -E '/usr/bin/c\+\+ .* -o [^ ]+\.o -c /' "$log" | grep -c -v -e " $flag " || true)
  [ "$without" -eq 0 ] || { echo "FAIL: $without of $compiles compiles without $flag"; exit 1; }
done
grep -E '/usr/bin/c\+\+ .* -o kvaril ' "$log" | grep -q -- '-Wl,-z,now' ||
  { echo "FAIL: the program is not linked with -z now"; exit 1; }
echo "ok: hardening-check, and $compiles compiles with _FORTIFY_SOURCE=2; only read and readlink unfortified"
