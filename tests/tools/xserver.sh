#!/usr/bin/env bash
# Runs a command in an X server of its own (Xvfb), as xvfb-run does, but with a display number
# that the server picks itself (-displayfd), so that tests started side by side never race for
# the same number (two xvfb-run -a may pick the same free number; the loser's command then
# talks to the other's server, which refuses its cookie).
#   xserver.sh [-a] [-s "SERVER ARGS"] COMMAND [ARG...]
# -a is accepted and ignored (a free display is always chosen). The server never resets: by
# default an X server resets when its last client leaves, and a client that connects meanwhile
# (the game started right after an xdotool command) is refused.
set -euo pipefail
server_args="-screen 0 1280x1024x24"
while [ $# -gt 0 ]; do
  case "$1" in
    -a) shift ;;
    -s) server_args=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: xserver.sh [-a] [-s ARGS] COMMAND [ARG...]" >&2; exit 2; }
for tool in Xvfb xauth mcookie; do
  command -v "$tool" >/dev/null || {
    echo "FAIL: $tool is not installed; scripts/deps.sh test installs it" >&2
    exit 1
  }
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/kvaril-x.XXXXXX")
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT
export XAUTHORITY=$dir/auth
: >"$XAUTHORITY"
cookie=$(mcookie)
# The server takes the cookie from the file at its start, whatever display the entry names;
# the clients find it under the display's number, added once the server has chosen it.
xauth -q add :0 . "$cookie"
mkfifo "$dir/number"
# shellcheck disable=SC2086  # the server's arguments are words, as xvfb-run takes them
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -noreset $server_args 3>"$dir/number" \
  >"$dir/server.log" 2>&1 &
server=$!
number=
# The bound is generous for a machine at several times its cores' load.
read -r -t 120 number <"$dir/number" || true
if [ -z "$number" ]; then
  echo "xserver.sh: Xvfb did not start within 120 s; it said:" >&2
  tail -n 5 "$dir/server.log" >&2
  exit 1
fi
xauth -q add ":$number" . "$cookie"
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
