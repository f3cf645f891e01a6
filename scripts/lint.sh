#!/usr/bin/env bash
# Checks the formatting of every C++ source (clang-format), runs clang-tidy on the program's
# sources of every layer and front end with the compile commands of the trees the test command
# builds, and checks the page's scripts, ES modules under // @ts-check, with TypeScript's
# compiler (web/page/tsconfig.json):
# - game/, os/ (POSIX), shell/, qt/, bench/: TREE (default build/debug);
# - win32/, os/ (Windows): TREE/windows, the mingw-w64 build of the test win32.build;
# - web/, os/ (the browser's twins): TREE/web, the emscripten build of the test web.build (or build/web of scripts/web.sh).
# It runs after scripts/test.sh (which runs it too); a tree that is missing fails, naming what
# makes it. Usage: scripts/lint.sh [TREE]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
tree=${1:-build/debug}
jobs=$(nproc)
status=0
fail() {
  echo "lint: $*" >&2
  status=1
}
need_tree() {
  [ -f "$1/compile_commands.json" ] || {
    fail "no $1/compile_commands.json: $2"
    return 1
  }
}
# clang-tidy on FILES... with the compile commands in DIR: tidy DIR [ARGS... --] FILES...
tidy() {
  local dir=$1 args=()
  shift
  while [ "$1" != -- ]; do
    args+=("$1")
    shift
  done
  shift
  echo "lint: clang-tidy on $# files with the compile commands in $dir" >&2
  # GCC's -Wconversion leaves changes of signedness out, clang's does not. Each run drops its
  # own count of warnings and writes what is left at once, so that runs side by side cannot
  # mix their lines; each file checked is named on standard error.
  # shellcheck disable=SC2016
  printf '%s\0' "$@" | xargs -0 -r -n 1 -P "$jobs" sh -c \
    'out=$(clang-tidy "$@" 2>&1); status=$?
     out=$(printf "%s\n" "$out" | grep -v -E "^[0-9]+ warnings( and [0-9]+ errors)? generated\.$")
     [ -z "$out" ] || printf "%s\n" "$out"
     for file; do :; done
     printf "lint: checked %s\n" "$file" >&2
     exit $status' clang-tidy -p "$dir" --quiet \
    --extra-arg=-Wno-sign-conversion "${args[@]}" |
    { ! grep .; } || fail "clang-tidy found the above (compile commands in $dir)"
}

for tool in clang-format clang-tidy tsc; do
  if ! command -v "$tool" >/dev/null; then
    echo "lint: $tool is not installed; scripts/deps.sh test installs it" >&2
    exit 1
  fi
done

echo "lint: clang-format on $(git ls-files '*.cpp' '*.h' | wc -l) files" >&2
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror || fail "clang-format"

# The message catalogues (msgfmt --check, and every text translated, none stale).
scripts/po.sh check || fail "the catalogues under po/ (scripts/po.sh check)"

if need_tree "$tree" "configure it as scripts/test.sh does"; then
  mapfile -t files < <(git ls-files 'game/*.cpp' 'os/*_posix.cpp' 'shell/*.cpp' 'qt/*.cpp' \
    'bench/*.cpp')
  tidy "$tree" -- "${files[@]}"
fi

# The Windows front end, as mingw-w64 compiles it: clang takes mingw-w64's C++ library and
# headers, and keeps its own intrinsics. The Windows API passes pointers in integer parameters
# (LPARAM, LONG_PTR, resource numbers), so the cast from an integer to a pointer is left alone.
if need_tree "$tree/windows" "the test win32.build makes it (ctest -R win32.build)"; then
  gcc=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
  args=(--extra-arg=--target=x86_64-w64-mingw32 --checks=-performance-no-int-to-ptr)
  for dir in include/c++ include/c++/x86_64-w64-mingw32 include/c++/backward \
    ../../../../x86_64-w64-mingw32/include; do
    args+=("--extra-arg=-isystem$gcc/$dir")
  done
  mapfile -t files < <(git ls-files 'win32/*.cpp' 'os/*_windows.cpp')
  tidy "$tree/windows" "${args[@]}" --header-filter='(win32|shell|os|game)/.*' -- "${files[@]}"
fi

# The browser front end, with the include paths of emscripten's system root.
web=$tree/web
[ -f "$web/compile_commands.json" ] || [ ! -f build/web/compile_commands.json ] || web=build/web
if need_tree "$web" "the test web.build makes it (ctest -R web.build), or scripts/web.sh"; then
  sysroot=/usr/share/emscripten/cache/sysroot
  mapfile -t files < <(git ls-files 'web/*.cpp' 'os/*_web.cpp')
  tidy "$web" --header-filter='(web|os)/.*' \
    --extra-arg=--target=wasm32-unknown-emscripten --extra-arg=--sysroot=$sysroot \
    --extra-arg=-isystem$sysroot/include/wasm32-emscripten/c++/v1 \
    --extra-arg=-isystem$sysroot/include/c++/v1 --extra-arg=-isystem$sysroot/include \
    --extra-arg=-D__EMSCRIPTEN__ -- "${files[@]}"
fi

# The page's own scripts: each says that it is type-checked (for an editor too), and the
# compiler checks their types and the calls between them, emitting nothing.
while IFS= read -r script; do
  [ "$(head -n 1 "$script")" = "// @ts-check" ] || fail "$script does not begin with // @ts-check"
done < <(git ls-files 'web/page/*.js')
echo "lint: tsc on the page's scripts" >&2
tsc -p web/page/tsconfig.json || fail "tsc -p web/page/tsconfig.json"

[ $status -eq 0 ] && echo "lint: clean"
exit $status
