#!/usr/bin/env python3
"""Checks that a run of the test command leaves nothing in the user's home or in /tmp.

  traces.py before STATE   lists what the home ($HOME) and /tmp hold into STATE, and starts a
                           watcher in the background that notes, every 2 s until the check
                           (or the caller's end), the processes of other test runs of this
                           project on the machine; the caller's run is the one whose
                           processes carry KVARIL_TRACES_RUN, set by the caller
  traces.py after STATE    lists them again and fails, naming each one, on the entries that
                           are new or changed since and are of the kinds a run of ours makes

Other processes on the machine write into the home and /tmp too, so only entries of the kinds
that the builds and tests make count (a browser's profile, Wine's menu entries and server
folders, the accessibility bus's cache, lintian's temporary files, ...; see KINDS). While
another run of this project's tests ran beside ours (the watcher saw one: a process that is not
ours whose command line is of our tests), such an entry counts only when it names this tree (a
link or a small file that holds its path, or the server folder of a Wine prefix of this tree):
any other is listed as perhaps the other run's.
"""
import fnmatch
import functools
import json
import os
import re
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TMP = "/tmp"
DEPTH = 7
# What the builds and tests (and the programs they start) make when they ignore the home,
# configuration, cache and temporary folders they are given, relative to the home or /tmp.
KINDS = {
    "home": [
        ".config/chromium*", ".config/mozilla*", ".mozilla*", ".config/menus*", ".config/pulse*",
        ".config/dconf*", ".config/orca*", ".config/kvaril*", ".config/QtProject*",
        ".config/fontconfig*", ".config/speech-dispatcher*", ".config/at-spi*",
        ".cache/at-spi*", ".cache/mesa_shader_cache*", ".cache/fontconfig*", ".cache/dconf*",
        ".cache/mozilla*", ".cache/chromium*", ".cache/orca*", ".cache/speech-dispatcher*",
        ".cache/wine*", ".cache/qt*", ".cache/emscripten*", ".cache/sway*",
        ".local/share/applications*", ".local/share/desktop-directories*", ".local/share/icons*",
        ".local/share/mime*", ".local/share/recently-used*", ".local/share/orca*",
        ".local/share/speech-dispatcher*", ".local/share/wine*", ".local/share/keyrings*",
        ".local/share/kvaril*", ".cache/kvaril*", ".wine*", "Downloads*", ".pki*", ".dbus*",
        ".emscripten*", ".Xauthority*", ".xsession-errors*", "Kvariloptions.ini*", "kvaril*",
        "Kvaril*",
    ],
    "tmp": [
        "org.chromium.*", ".org.chromium.*", "mldbm-*", "wine-*", ".wine-*", "kvaril*",
        "Kvariloptions*", "runtime-*", "at-spi*", "speech-dispatcher*", "orca*", "mozilla*",
        "rust_mozprofile*", "autopkgtest*", "emscripten*", "lintian*", ".X*-lock", "xdg-*",
        "sway*", "wayvnc*",
    ],
}
# The command lines of another run's processes (ours carry MARK in their environment).
OURS = re.compile(r"kvaril|/tests/(e2e|web|win32|a11y|scale|packaging|tools)/|scripts/test\.sh|"
                  r"\bctest\b|lintian|wineserver|orca\b")
MARK = "KVARIL_TRACES_RUN"


def listing(top):
    """Every entry under TOP down to DEPTH levels: relative path -> [inode, mtime in ns]."""
    entries = {}

    def walk(path, rel, depth):
        try:
            with os.scandir(path) as it:
                for entry in it:
                    name = rel + entry.name
                    try:
                        st = entry.stat(follow_symlinks=False)
                    except OSError:
                        continue
                    entries[name] = [st.st_ino, st.st_mtime_ns]
                    if depth < DEPTH and entry.is_dir(follow_symlinks=False):
                        walk(entry.path, name + "/", depth + 1)
        except OSError:
            pass

    walk(top, "", 1)
    return entries


def foreign_runs(mark):
    """Command lines of the processes of test runs that are not ours (see OURS)."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
        except OSError:
            continue
        if not cmdline or not OURS.search(cmdline) or ROOT + "/" in cmdline:
            continue
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("%s=%s" % (MARK, mark)).encode() in f.read().split(b"\0"):
                    continue
        except OSError:
            pass  # another user's process: not ours
        found.append(cmdline[:200])
    return found


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def watch(state_file, mark, parent):
    seen = []
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    while not stop and alive(parent):
        for cmdline in foreign_runs(mark):
            if cmdline not in seen:
                seen.append(cmdline)
                with open(state_file + ".foreign", "w", encoding="utf-8") as f:
                    json.dump(seen, f)
        time.sleep(2)


def before(state_file):
    mark = os.environ.get(MARK, "")
    if not mark:
        sys.stderr.write("traces.py: %s is not set; the caller sets it for its run\n" % MARK)
        return 2
    state = {"home": os.path.expanduser("~"), "mark": mark}
    state["listings"] = {"home": listing(state["home"]), "tmp": listing(TMP)}
    if os.path.exists(state_file + ".foreign"):
        os.remove(state_file + ".foreign")
    watcher = subprocess.Popen([sys.executable, os.path.abspath(__file__), "watch", state_file,
                                mark, str(os.getppid())], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    state["watcher"] = watcher.pid
    with open(state_file, "w", encoding="utf-8") as f:
        json.dump(state, f)
    return 0


@functools.lru_cache(maxsize=None)
def our_wine_servers():
    """The names of the server folders of the Wine prefixes in this tree's builds: Wine names
    them server-DEVICE-INODE after the prefix's folder."""
    names = set()
    for dirpath, dirnames, _ in os.walk(os.path.join(ROOT, "build")):
        if dirpath.count(os.sep) - ROOT.count(os.sep) >= 4:
            dirnames[:] = []
        for name in dirnames:
            if name.startswith("wineprefix"):
                st = os.stat(os.path.join(dirpath, name))
                names.add("server-%x-%x" % (st.st_dev, st.st_ino))
    return names


def names_this_tree(path):
    if re.fullmatch(r"server-[0-9a-f]+-[0-9a-f]+", os.path.basename(path)):
        return os.path.basename(path) in our_wine_servers()
    try:
        if os.path.islink(path):
            return ROOT in os.readlink(path)
        if os.path.isfile(path) and os.path.getsize(path) < 1 << 20:
            with open(path, "rb") as f:
                return ROOT.encode() in f.read()
    except OSError:
        pass
    return False


def after(state_file):
    with open(state_file, encoding="utf-8") as f:
        state = json.load(f)
    try:
        os.kill(state["watcher"], signal.SIGTERM)
    except OSError:
        pass
    time.sleep(0.1)
    foreign = []
    if os.path.exists(state_file + ".foreign"):
        with open(state_file + ".foreign", encoding="utf-8") as f:
            foreign = json.load(f)
    foreign += [c for c in foreign_runs(state["mark"]) if c not in foreign]
    tops = {"home": state["home"], "tmp": TMP}
    ours, maybe = [], []
    for kind, top in tops.items():
        old = state["listings"][kind]
        new = listing(top)
        for rel, (inode, mtime) in sorted(new.items()):
            was = old.get(rel)
            if was is not None and was == [inode, mtime]:
                continue
            if kind == "home" and was is not None and os.path.isdir(os.path.join(top, rel)):
                continue  # a folder whose entries changed: the entries tell
            if not any(fnmatch.fnmatch(rel, p) or fnmatch.fnmatch(rel.split("/")[0], p)
                       for p in KINDS[kind]):
                continue
            path = os.path.join(top, rel)
            change = "changed" if was is not None else "new"
            if not foreign or names_this_tree(path):
                ours.append("%s (%s)" % (path, change))
            else:
                maybe.append("%s (%s)" % (path, change))
    # A folder and everything in it are one trace: name the folder only.
    def tops_only(items):
        paths = [i.rsplit(" (", 1)[0] for i in items]
        return [i for i, p in zip(items, paths)
                if not any(p.startswith(q + "/") for q in paths if q != p)]
    ours, maybe = tops_only(ours), tops_only(maybe)
    if maybe:
        print("traces: other test runs of this project ran meanwhile:")
        for cmdline in foreign[:5]:
            print("  " + cmdline)
        print("traces: so these new entries may be theirs (they do not name %s):" % ROOT)
        for item in maybe:
            print("  " + item)
    if ours:
        print("traces: the run left these in the home or in /tmp:")
        for item in ours:
            print("  " + item)
        return 1
    print("traces: the home (%s) and /tmp hold nothing new of the run" % state["home"])
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "before":
        return before(argv[2])
    if len(argv) == 3 and argv[1] == "after":
        return after(argv[2])
    if len(argv) == 5 and argv[1] == "watch":
        watch(argv[2], argv[3], int(argv[4]))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
