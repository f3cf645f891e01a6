#!/usr/bin/env bash
# Sets up and builds the browser page (WebAssembly, with Debian's emscripten) into
# build/web/web/site/, then serves it on http://127.0.0.1:PORT/ (PORT 8080 unless set) for
# playing in a local browser until Control+C. The folder is static: any web server can serve
# it. With --build-only it stops after the build. The output of the package manager, CMake and
# the compiler goes to build/web.log, named if a step fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build/web"
. "$root/scripts/steps.sh" web "$root/build/web.log"
echo "web: checking the Debian packages the page needs"
"$root/scripts/deps.sh" web "$log" || failed "installing the packages"
# Debian's emscripten finds its optimiser's JavaScript modules (acorn) only here.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
echo "web: configuring build/web"
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DKVARIL_TESTS=OFF \
  -DKVARIL_WERROR=OFF >>"$log" 2>&1 || failed "configuring"
echo "web: building the page"
cmake --build "$out" --target kvaril_web -j"$(nproc)" >>"$log" 2>&1 || failed "building"
site="$out/web/site"
echo "web: the page is in $site"
[ "${1:-}" = --build-only ] && exit 0
port=${PORT:-8080}
echo "web: open http://127.0.0.1:$port/ in a browser; Control+C stops the server"
# Only this machine can reach the server. It sends each file compressed when the browser
# takes it so, with the module as application/wasm.
exec /usr/bin/python3 "$root/web/serve.py" "$site" "$port" 127.0.0.1
