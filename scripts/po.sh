#!/usr/bin/env bash
# The message catalogues under po/: the template kvaril.pot, made by xgettext from the sources
# that po/POTFILES lists (each text marked N_("…")), and one LANG.po per language of po/LINGUAS.
# Usage:
#   scripts/po.sh update   remakes the template and merges it into every LANG.po (new texts come
#                          in untranslated, texts no longer in the sources go);
#   scripts/po.sh check    fails, naming each, on a template that is not the sources' (or a
#                          LANG.po not merged with it), a text without its translation, an
#                          obsolete or fuzzy entry, and a translation whose placeholders (%1),
#                          line breaks (\r, \n) or blanks at its ends differ from the Russian.
# To add a language: add its code to po/LINGUAS, copy po/kvaril.pot to po/LANG.po (msginit),
# translate every entry, and rebuild.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
export LC_ALL=C.UTF-8
for tool in xgettext msgmerge msgfmt msgattrib; do
  command -v "$tool" >/dev/null || {
    echo "po: $tool is not installed; scripts/deps.sh installs it (package gettext)" >&2
    exit 1
  }
done
mapfile -t sources < po/POTFILES
mapfile -t languages < <(grep -v '^#' po/LINGUAS | tr ' ' '\n' | grep .)

# A message box's line break is "\r", which xgettext and msgmerge warn of; that warning alone
# is left out of what they say.
no_r_warning() {
  "$@" 2> >(grep -v -F "should not contain the '\\r' escape" >&2)
}
# The template of the sources, on standard output.
template() {
  no_r_warning xgettext --keyword= --keyword=N_ --from-code=UTF-8 --language=C++ --add-comments=TRANSLATORS \
    --package-name=kvaril --msgid-bugs-address=https://github.com/kvaril/kvaril/issues \
    --qt --no-wrap --add-location=file -o - "${sources[@]}"
}
# A catalogue without its creation date, which changes with every run (the references name
# the files only, so that a text moved within its file changes no catalogue).
undated() {
  grep -v '^"POT-Creation-Date:' "$@"
}

case "${1:-}" in
update)
  template >po/kvaril.pot.new
  if [ -f po/kvaril.pot ] && diff -q <(undated po/kvaril.pot) <(undated po/kvaril.pot.new) >/dev/null; then
    rm po/kvaril.pot.new
  else
    mv po/kvaril.pot.new po/kvaril.pot
  fi
  for l in "${languages[@]}"; do
    no_r_warning msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap --add-location=file "po/$l.po" po/kvaril.pot
    # A text gone from the sources leaves no entry behind.
    no_r_warning msgattrib --no-obsolete --no-wrap -o "po/$l.po" "po/$l.po"
  done
  ;;
check)
  status=0
  fail() {
    echo "po: $*" >&2
    status=1
  }
  made=$(mktemp)
  trap 'rm -f "$made"' EXIT
  template >"$made"
  python3 scripts/po_check.py --template "$made" po/kvaril.pot || status=1
  for l in "${languages[@]}"; do
    po=po/$l.po
    [ -f "$po" ] || {
      fail "$po is missing: po/LINGUAS lists $l"
      continue
    }
    msgfmt --check --statistics -o /dev/null "$po" 2>/dev/null || {
      msgfmt --check -o /dev/null "$po" || true
      fail "msgfmt --check finds the above in $po"
    }
    python3 scripts/po_check.py po/kvaril.pot "$po" || status=1
  done
  exit $status
  ;;
*)
  echo "usage: scripts/po.sh update|check" >&2
  exit 2
  ;;
esac
