#!/usr/bin/env bash
# The browser build's suites from the host's test command: builds the rules, shell and settings
# suites with emscripten and runs them under node. Exits 77 (skipped) when a tool is missing.
#   run.sh build SOURCE_DIR WEB_DIR     configure and build the tree with emcmake
#   run.sh unit WEB_DIR NAME [ARG...]   run the suite NAME.js under node, with ARGs, in a fresh
#                                       temporary directory
#   run.sh e2e WEB_DIR BOARD_DUMP NAME  run the page's scenario NAME in a headless Chromium
#   run.sh firefox WEB_DIR BOARD_DUMP NAME  the same in Firefox ESR (tests/web/firefox.py)
set -euo pipefail
mode=${1:-}
need=(node)
[ "$mode" = build ] && need+=(em++ emcmake cmake)
[ "$mode" = e2e ] && need=(chromium)
[ "$mode" = firefox ] && need=(firefox-esr)
for tool in "${need[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/deps.sh test installs it)"
    exit 77
  fi
done

case $mode in
  build)
    if [ ! -d /usr/src/googletest ]; then
      echo "skipped: GoogleTest's sources are not installed (package googletest)"
      exit 77
    fi
    src=$2
    out=$3
    # Debian's emscripten finds its optimiser's JavaScript modules (acorn) only here.
    export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
    emcmake cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=Release -DKVARIL_TESTS=ON \
      -DKVARIL_WERROR=ON >/dev/null
    cmake --build "$out" -j"$(nproc)"
    # The site serves the notices that the runtime parts built into its module ask for.
    notices="$out/web/site/THIRD-PARTY-NOTICES.txt"
    for part in "The Emscripten Authors" "Rich Felker" "University of Illinois/NCSA"; do
      if ! grep -q "$part" "$notices"; then
        echo "the site's $notices does not name $part"
        exit 1
      fi
    done
    ;;
  unit)
    out=$2
    name=$3
    shift 3
    js="$out/tests/web/$name.js"
    [ -f "$js" ] || { echo "$js is not built"; exit 1; }
    # The emscripten output loads its .wasm with fetch when node has one, and node's fetch
    # takes no file path ("Failed to parse URL"); without it the output reads the file.
    node_options=()
    if node --no-experimental-fetch -e 0 2>/dev/null; then
      node_options+=(--no-experimental-fetch)
    fi
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cd "$work"
    node "${node_options[@]}" "$js" "$@"
    ;;
  e2e)
    # Debian's python has the DevTools client's websocket module (python3-websocket).
    if ! /usr/bin/python3 -c "import websocket" 2>/dev/null; then
      echo "skipped: python3-websocket is not installed (scripts/deps.sh test installs it)"
      exit 77
    fi
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    exec /usr/bin/python3 "$here/e2e.py" "$4" "$2/web/site" "$3"
    ;;
  firefox)
    if ! /usr/bin/python3 -c "import websocket" 2>/dev/null; then
      echo "skipped: python3-websocket is not installed (scripts/deps.sh test installs it)"
      exit 77
    fi
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    exec /usr/bin/python3 "$here/firefox.py" "$4" "$2/web/site" "$3"
    ;;
  *)
    echo "usage: run.sh build SOURCE_DIR WEB_DIR | unit WEB_DIR NAME [ARG...] |" \
      "e2e|firefox WEB_DIR BOARD_DUMP NAME" >&2
    exit 2
    ;;
esac
