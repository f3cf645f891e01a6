# The log and the failure report of the scripts that set up and build, sourced by them:
#   . "$root/scripts/steps.sh" NAME LOG
# empties LOG (making its folder) for the output of the package manager and the build tools,
# and defines failed WHAT, which names the step and the log, shows the first errors (not the
# compiler's -Werror= flags, cut to a line of the terminal) or else the end of the log, and
# exits 1.
steps_name=$1
log=$2
mkdir -p "$(dirname "$log")"
: >"$log"
failed() {
  echo "$steps_name: $1 failed; the whole output is in $log" >&2
  grep -m 10 -E '\b[Ee]rror[: ]|^E:' "$log" | cut -c 1-200 >&2 || tail -n 15 "$log" >&2
  exit 1
}
