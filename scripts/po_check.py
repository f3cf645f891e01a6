#!/usr/bin/env python3
"""Checks one catalogue against the template: every text translated, no entry the template has
not, and each translation keeping the text's placeholders (%1 ...), its line breaks (\\r, \\n)
and whether it starts or ends with blanks. Usage: po_check.py TEMPLATE LANG.po, or po_check.py --template MADE TEMPLATE: the template has
the texts of MADE, the template just made from the sources."""
import os
import re
import sys


def entries(path):
    """The entries of a .po file: (msgid, msgstr, fuzzy, obsolete, line)."""
    found = []
    entry = None
    field = None

    def finish():
        if entry and (entry["msgid"] or entry["obsolete"]):
            found.append(entry)

    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            obsolete = line.startswith("#~")
            if obsolete:
                line = line[2:].lstrip()
            if not line.strip():
                continue
            if line.startswith("#,") and "fuzzy" in line:
                finish()
                entry, field = {"msgid": "", "msgstr": "", "fuzzy": True, "obsolete": False,
                                "line": number}, None
                continue
            if line.startswith("#"):
                continue
            m = re.match(r'(msgctxt|msgid|msgstr)\s+(".*")$', line)
            if m:
                if m.group(1) in ("msgctxt", "msgid") and (entry is None or field == "msgstr"):
                    finish()
                    entry = {"msgid": "", "msgstr": "", "fuzzy": False, "obsolete": False,
                             "line": number}
                field = m.group(1)
                entry["obsolete"] = entry["obsolete"] or obsolete
                entry[field] = entry.get(field, "") + unquote(m.group(2))
            elif line.startswith('"') and entry is not None and field:
                entry[field] += unquote(line)
    finish()
    return found


def unquote(literal):
    return bytes(literal[1:-1], "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


def shape(text):
    """What a translation keeps of its text."""
    return {
        "placeholders": sorted(re.findall(r"%\d+", text)),
        "line breaks \\r": text.count("\r"),
        "lines (one or more)": "\n" in text,
        "blanks at its start": text[:1] in (" ", "\t"),
        "blanks at its end": text[-1:] in (" ", "\t"),
    }


def same_texts(made, template):
    """The template in the tree has the texts of the sources, the template just made."""
    wanted = {e["msgid"] for e in entries(made)}
    have = {e["msgid"] for e in entries(template) if not e["obsolete"]}
    faults = []
    for msgid in sorted(wanted - have):
        faults.append(f"«{show(msgid)}» is a new text")
    for msgid in sorted(have - wanted):
        faults.append(f"«{show(msgid)}» is no text of the program any more")
    for f in faults:
        print(f"po: {os.path.relpath(template)}: {f}: run scripts/po.sh update, translate what it "
              "adds to each po/LANG.po (every language of po/LINGUAS) and commit them",
              file=sys.stderr)
    return 1 if faults else 0


def show(text):
    return text.replace("\n", "\\n").replace("\r", "\\r")


def main():
    if sys.argv[1] == "--template":
        return same_texts(sys.argv[2], sys.argv[3])
    template, po = sys.argv[1], sys.argv[2]
    name = os.path.relpath(po)
    wanted = {e["msgid"] for e in entries(template) if not e["obsolete"]}
    faults = []
    have = set()
    for e in entries(po):
        text = e["msgid"].replace("\n", "\\n").replace("\r", "\\r")
        where = f"{name}:{e['line']}"
        if e["obsolete"]:
            faults.append(f"{where}: an obsolete entry «{text}»: delete it")
            continue
        have.add(e["msgid"])
        if e["msgid"] not in wanted:
            faults.append(f"{where}: «{text}» is no text of the program any more (stale): "
                          "run scripts/po.sh update and delete the obsolete entry")
        elif e["fuzzy"] or not e["msgstr"]:
            if e["fuzzy"]:
                faults.append(f"{where}: the translation of «{text}» is marked fuzzy (a guess of "
                              f"msgmerge's): check it in {name} and delete the line #, fuzzy")
            else:
                faults.append(f"{where}: «{text}» has no translation: write it as the msgstr "
                              f"in {name}")
        else:
            source, translated = shape(e["msgid"]), shape(e["msgstr"])
            for what in source:
                if source[what] != translated[what]:
                    faults.append(f"{where}: the translation of «{text}» differs from it in its "
                                  f"{what} ({source[what]} in the text, {translated[what]} in the "
                                  "translation): make them the same")
    for msgid in sorted(wanted - have):
        text = msgid.replace("\n", "\\n").replace("\r", "\\r")
        faults.append(f"{name}: «{text}» is missing (a new text): run scripts/po.sh update, then "
                      f"translate it in {name}")
    for f in faults:
        print("po: " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
