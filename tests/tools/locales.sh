#!/usr/bin/env bash
# Makes the locales ru_RU.UTF-8 and en_US.UTF-8 in DIR (for LOCPATH=DIR), so that a test can
# run a program in the language of a locale that the system has not generated: Wine takes the
# user's interface language from it. Usage: tests/tools/locales.sh DIR
set -euo pipefail
dir=$1
mkdir -p "$dir"
for locale in ru_RU en_US; do
  [ -f "$dir/$locale.UTF-8/LC_CTYPE" ] && continue
  if ! command -v localedef >/dev/null || [ ! -f "/usr/share/i18n/locales/$locale" ]; then
    echo "tests/tools/locales.sh: localedef or the locale $locale is missing (package locales, scripts/deps.sh test installs it)" >&2
    exit 1
  fi
  localedef -i "$locale" -f UTF-8 "$dir/$locale.UTF-8"
done
