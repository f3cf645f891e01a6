#!/usr/bin/env python3
"""The real program on Qt's wayland platform under a headless compositor (sway), with keys
typed by wtype and the pointer driven through wayvnc's virtual pointer.

wayland.py PATH_TO_KVARIL

The compositor refuses to run as root; run as root, the script copies itself and the
program to a scratch directory and runs again as the user nobody.
"""
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import e2e  # noqa: E402  (the scenarios' helpers, shared with the X11 tests)

TITLE = "Крестики-нолики в четырёхмерном пространстве. Тарвелин"
SWAY_CONFIG = """output HEADLESS-1 resolution 1280x1024
default_border none
for_window [title=".*"] floating enable
"""


def reachable_by_all(path):
    """Whether every user may pass through each folder on the way to PATH."""
    path = os.path.abspath(path)
    while True:
        if not os.stat(path).st_mode & 0o001:
            return False
        if path == os.path.dirname(path):
            return True
        path = os.path.dirname(path)


def as_nobody(exe):
    # The test's own temporary folder, unless the user nobody cannot reach it (a tree in a home
    # that only its owner may enter): then the system's, which the scenario empties at its end.
    parent = tempfile.gettempdir()
    scratch = tempfile.mkdtemp(prefix="kvaril-wayland-",
                               dir=parent if reachable_by_all(parent) else "/tmp")
    os.chmod(scratch, 0o755)
    # The scripts keep their places beside each other: e2e.py reads the settings file's helper
    # from ../tools.
    for folder, names in (("e2e", ("e2e.py", "wayland.py")), ("tools", ("settings_file.py",))):
        os.mkdir(os.path.join(scratch, folder))
        for name in names:
            shutil.copy(os.path.join(HERE, "..", folder, name), os.path.join(scratch, folder))
        os.chmod(os.path.join(scratch, folder), 0o755)
    shutil.copy(exe, os.path.join(scratch, "kvaril"))
    os.chmod(os.path.join(scratch, "kvaril"), 0o755)
    home = os.path.join(scratch, "home")
    os.mkdir(home)
    shutil.chown(home, "nobody")
    nobody_tmp = os.path.join(scratch, "tmp")
    os.mkdir(nobody_tmp)
    shutil.chown(nobody_tmp, "nobody")
    # The user nobody's home, configuration, cache and temporary folders are its own, in the
    # scratch folder; its runtime folder is the compositor's.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR")}
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_STATE_HOME=os.path.join(home, ".local", "state"), TMPDIR=nobody_tmp)
    try:
        rc = subprocess.call(["runuser", "-u", "nobody", "--", "/usr/bin/python3",
                              os.path.join(scratch, "e2e", "wayland.py"),
                              os.path.join(scratch, "kvaril")], env=env, cwd=home)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    sys.exit(rc)


class Session:
    """sway on the headless backend, and wayvnc inside it for the pointer."""

    def __init__(self):
        # The compositor's sockets are in its runtime folder, and a socket's path has at most
        # 107 bytes ("sway-ipc.UID.PID.sock" takes 30): in the test's own temporary folder when
        # that is short enough, else in the system's; close() removes it.
        parent = tempfile.gettempdir()
        self.runtime = tempfile.mkdtemp(prefix="xdg-", dir=parent if len(parent) <= 60 else "/tmp")
        os.chmod(self.runtime, 0o700)
        config = os.path.join(self.runtime, "sway.conf")
        with open(config, "w") as f:
            f.write(SWAY_CONFIG)
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.update(XDG_RUNTIME_DIR=self.runtime, WLR_BACKENDS="headless",
                   WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        self.log = open(os.path.join(self.runtime, "sway.log"), "w")
        self.sway = subprocess.Popen(["sway", "-c", config], env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        e2e.PROCESSES.append(self.sway)
        e2e.wait_for(lambda: os.path.exists(os.path.join(self.runtime, "wayland-1")),
                     "the compositor")
        os.environ.update(XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="wayland-1")
        os.environ.pop("DISPLAY", None)
        self.swaysock = e2e.wait_for(lambda: next(
            (os.path.join(self.runtime, n) for n in os.listdir(self.runtime)
             if n.startswith("sway-ipc")), None), "sway's socket")
        vnc_socket = os.path.join(self.runtime, "vnc.sock")
        self.vnc = subprocess.Popen(["wayvnc", "-u", vnc_socket], stdout=self.log,
                                    stderr=subprocess.STDOUT)
        e2e.PROCESSES.append(self.vnc)
        e2e.wait_for(lambda: os.path.exists(vnc_socket), "wayvnc")
        self.rfb = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.rfb.connect(vnc_socket)
        self.handshake()

    def read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.rfb.recv(n - len(data))
            if not chunk:
                e2e.fail("wayvnc closed the connection")
            data += chunk
        return data

    def handshake(self):
        """RFB 3.8 with no security, shared session; the server's frame updates are never
        asked for."""
        self.read(12)
        self.rfb.sendall(b"RFB 003.008\n")
        types = self.read(self.read(1)[0])
        if 1 not in types:
            e2e.fail("wayvnc offers no unauthenticated session")
        self.rfb.sendall(b"\x01")
        if struct.unpack(">I", self.read(4))[0] != 0:
            e2e.fail("wayvnc refused the session")
        self.rfb.sendall(b"\x01")
        name_length = struct.unpack(">I", self.read(24)[20:24])[0]
        self.read(name_length)

    def pointer(self, x, y, buttons=0):
        self.rfb.sendall(struct.pack(">BBHH", 5, buttons, x, y))

    def click(self, x, y):
        self.pointer(x, y)
        time.sleep(0.15)
        self.pointer(x, y, 1)
        time.sleep(0.05)
        self.pointer(x, y, 0)
        time.sleep(0.4)

    def window_rect(self, title):
        out = subprocess.run(["swaymsg", "-s", self.swaysock, "-t", "get_tree"],
                             capture_output=True, text=True).stdout
        found = []

        def walk(node):
            if node.get("name") == title:
                found.append(node["rect"])
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(json.loads(out or "{}"))
        return found[0] if found else None

    def close(self):
        self.rfb.close()
        for proc in (self.vnc, self.sway):
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
        self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)


def wtype(*args):
    """Keys as wtype types them: each one a short tap."""
    e2e.run("wtype", *args)


def key(name):
    wtype("-k", name)
    time.sleep(0.15)


class WaylandGame(e2e.Game):
    def __init__(self, exe, workdir, session):
        self.workdir = workdir
        self.session = session
        self.proc = e2e.start(exe, workdir, QT_QPA_PLATFORM="wayland")
        e2e.wait_for(lambda: session.window_rect(TITLE), "the main window")
        # The window is mapped before it is drawn: the board's grid on the screen is the event.
        self.origin = e2e.wait_for(self.find_picture, "the board drawn in the main window")

    def window_position(self):
        rect = self.session.window_rect(TITLE)
        return rect["x"], rect["y"]

    def click_picture(self, x, y):
        self.session.click(*self.at(x, y))

    def play(self, *args):
        super().play(*args)
        self.session.pointer(1, 1)  # screenshots here show the pointer: keep it off the marks


def main(exe):
    if os.geteuid() == 0:
        as_nobody(exe)
    e2e.Screen.CAPTURE = ("grim", "-t", "ppm")
    e2e.key = key  # the colour menu's keys, typed with wtype
    session = Session()
    workdir = tempfile.mkdtemp(prefix="kvaril-work-")
    try:
        with open(os.path.join(workdir, e2e.SETTINGS), "wb") as f:
            # pause 0: a line stays until Escape; two players
            f.write(e2e.settings_file(delay=0, computer_off=1))
        game = WaylandGame(exe, workdir, session)
        game.fill_two_drawn_cells()
        key("F8")
        e2e.expect_soon(lambda sc: e2e.bold(game, sc, 1, 1, 1, 0, "X"),
                        "the crosses' line is shown")
        time.sleep(1.0)
        e2e.expect(e2e.bold(game, e2e.Screen(), 1, 1, 1, 0, "X"),
                   "with pause 0 the line stays until Escape")
        wtype("-k", "Escape")
        e2e.expect_soon(lambda sc: e2e.bold(game, sc, 0, 0, 0, 0, "O") and
                        not e2e.bold(game, sc, 1, 1, 1, 0, "X"),
                        "a tap of Escape moved on to the noughts' line")
        wtype("-k", "Escape")
        e2e.expect_soon(lambda sc: not e2e.bold(game, sc, 0, 0, 0, 0, "O"),
                        "the second tap ended the display")
        for n in range(5):
            key("F8")
            e2e.expect_soon(lambda sc: e2e.bold(game, sc, 1, 1, 1, 0, "X"),
                            "the display started again (%d)" % n)
            wtype("-M", "shift", "-k", "Escape", "-m", "shift")
            e2e.expect_soon(lambda sc: not e2e.bold(game, sc, 1, 1, 1, 0, "X"),
                            "Shift+Escape ended the display (%d)" % n)
            time.sleep(0.3)
            e2e.expect(not e2e.bold(game, e2e.Screen(), 0, 0, 0, 0, "O"),
                       "no noughts' line after Shift+Escape (%d)" % n)
        wtype("-M", "shift", "-k", "F10", "-m", "shift")
        e2e.expect(game.wait_exit() == 0, "clean exit")
        print("PASS wayland")
    finally:
        for proc in e2e.PROCESSES:
            if proc.poll() is None:
                proc.kill()
        session.close()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
