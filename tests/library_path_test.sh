#!/usr/bin/env bash
# Where the programs look for their shared libraries.
#   library_path_test.sh dynamic PATH...
# reads the dynamic section of every ELF program and shared library at or under each PATH and
# fails on an RPATH or RUNPATH entry that is empty or relative (the loader takes those from the
# working directory, which the game is started in); $ORIGIN entries are the program's own
# folder and pass.
#   library_path_test.sh planted PROGRAM
# starts PROGRAM without a display (it ends at once) in a directory holding a copy of the
# libgcc_s.so.1 it loads, and fails if the loader tried or loaded any library by a relative name
# or from that directory.
set -euo pipefail
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

case ${1:-} in
dynamic)
  shift
  checked=0
  bad=0
  while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
    # Programs and shared libraries only; objects and archives have no dynamic section.
    readelf -h "$file" 2>/dev/null | grep -q -E 'Type: +(EXEC|DYN)' || continue
    checked=$((checked + 1))
    while read -r tag path; do
      # Split by hand, so that an empty first, middle or last entry is seen.
      rest=$path
      while :; do
        entry=${rest%%:*}
        case $entry in
        /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        *)
          echo "FAIL: $file: $tag [$path] has the entry '$entry'"
          bad=1
          break
          ;;
        esac
        [ "$rest" != "${rest#*:}" ] || break
        rest=${rest#*:}
      done
    done < <(readelf -d "$file" | sed -n -E 's/.*\((RPATH|RUNPATH)\).*: \[(.*)\]$/\1 \2/p')
  done < <(find "$@" -type f \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \) -print0)
  [ "$checked" -gt 0 ] || fail "no ELF program or library under $*"
  [ "$bad" -eq 0 ] || exit 1
  echo "ok: $checked ELF files, no empty or relative library path entry"
  ;;
planted)
  exe=$(realpath "$2")
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  real=$(ldd "$exe" | awk '$1 == "libgcc_s.so.1" { print $3 }')
  [ -f "$real" ] || fail "$exe loads no libgcc_s.so.1 (ldd: $(ldd "$exe" | tr '\n' ' '))"
  mkdir "$tmp/work"
  cp "$real" "$tmp/work/libgcc_s.so.1"
  (cd "$tmp/work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    XDG_RUNTIME_DIR="$tmp" ASAN_OPTIONS=detect_leaks=0 LD_DEBUG=libs \
    LD_DEBUG_OUTPUT="$tmp/ld" timeout 60 "$exe" </dev/null >/dev/null 2>&1) || true
  cat "$tmp"/ld.* >"$tmp/ld.log" 2>/dev/null || fail "the loader wrote no LD_DEBUG output"
  relative=$(grep -E 'trying file=[^/]|calling init: [^/]' "$tmp/ld.log" |
    sed -E 's/^[[:space:]]*[0-9]+:[[:space:]]*//' | sort -u | head -n 5 || true)
  [ -z "$relative" ] || fail "the loader looked in the working directory: $relative"
  if grep -q -F "$tmp/work" "$tmp/ld.log"; then
    fail "the planted library was looked at: $(grep -F "$tmp/work" "$tmp/ld.log" | head -n 3)"
  fi
  # The check sees the search at all: the loader looked for libgcc_s.so.1 in a system folder.
  grep -q -E "trying file=/.*/libgcc_s\.so\.1$" "$tmp/ld.log" ||
    fail "no search for libgcc_s.so.1 in the loader's output"
  echo "ok: the planted libgcc_s.so.1 was not looked at, nor any relative path"
  ;;
*)
  echo "usage: $0 dynamic PATH... | planted PROGRAM" >&2
  exit 2
  ;;
esac
