"""The key scenarios of the game's page in Debian's Firefox ESR, driven over Marionette.

Usage: firefox.py SCENARIO SITE_DIR BOARD_DUMP

Firefox runs with a fresh profile and Marionette on a free port of 127.0.0.1; the page is
served as in the Chromium scenarios. Keys and the mouse are WebDriver actions, and in the
scenario under a real X display (display_keys) keys typed with xdotool. Exits 77 when Firefox
is not installed.
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import browser  # noqa: E402
import e2e  # noqa: E402
from browser import PATIENCE  # noqa: E402
from e2e import TWO_LINES, board_dump, expect  # noqa: E402

# The WebDriver codes of the keys the scenarios press.
KEYS = {"Escape": "\ue00c", "Shift": "\ue008", "Control": "\ue009", "Enter": "\ue007",
        "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014",
        "ArrowDown": "\ue015"}
for n in range(1, 13):
    KEYS[f"F{n}"] = chr(0xE031 + n - 1)


def find_firefox():
    for name in ("firefox-esr", "firefox"):
        if shutil.which(name):
            return shutil.which(name)
    return None


class Firefox:
    """One Firefox with one tab, headless unless asked, with the calls the scenarios make of a
    browser (as tests/web/browser.py's Chromium has them)."""

    def __init__(self, headless=True, width=1100, height=800, language="ru", prefs=None):
        self.profile = tempfile.mkdtemp(prefix="kvaril-firefox-")
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        prefs = {"marionette.port": port, "browser.shell.checkDefaultBrowser": False,
                 "browser.startup.homepage_override.mstone": "ignore",
                 "datareporting.policy.dataSubmissionEnabled": False,
                 "toolkit.telemetry.reportingpolicy.firstRun": False,
                 "browser.aboutwelcome.enabled": False,
                 # The page's languages (navigator.languages): Russian unless asked.
                 "intl.accept_languages": language, **(prefs or {})}
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for k, v in prefs.items():
                f.write(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n")
        args = [find_firefox(), "--marionette", "-remote-allow-system-access", "--no-remote",
                "--profile", self.profile,
                f"--width={width}", f"--height={height}"]
        if headless:
            args.append("--headless")
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        import atexit
        atexit.register(self._kill)
        deadline = time.time() + 2 * PATIENCE
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
                break
            except OSError:
                if time.time() > deadline:
                    raise RuntimeError(f"firefox did not listen within {2 * PATIENCE:g} s")
                time.sleep(0.1)
        self.file = self.sock.makefile("rb")
        self._read()  # the greeting
        self.next_id = 0
        self.errors = []
        self.dialogs = []
        self.cmd("WebDriver:NewSession",
                 capabilities={"alwaysMatch": {"unhandledPromptBehavior": "ignore"}})

    def _kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self):
        size = b""
        while not size.endswith(b":"):
            c = self.file.read(1)
            if not c:
                raise RuntimeError("marionette closed")
            size += c
        return json.loads(self.file.read(int(size[:-1])))

    def cmd(self, name, **params):
        self.next_id += 1
        data = json.dumps([0, self.next_id, name, params]).encode()
        self.sock.sendall(str(len(data)).encode() + b":" + data)
        while True:
            reply = self._read()
            if reply[0] == 1 and reply[1] == self.next_id:
                if reply[2]:
                    raise RuntimeError(f"{name}: {reply[2]}")
                return (reply[3] or {}).get("value") if isinstance(reply[3], dict) else reply[3]

    def chrome(self, script):
        """A script in the browser's own context (its preferences, its tabs)."""
        self.cmd("Marionette:SetContext", value="chrome")
        try:
            return self.cmd("WebDriver:ExecuteScript", script=script, args=[])
        finally:
            self.cmd("Marionette:SetContext", value="content")

    def open(self, url):
        self.cmd("WebDriver:Navigate", url=url)
        self.wait("window.kvarilPage && (kvarilPage.started() || kvarilPage.closed() "
                  "|| !!document.querySelector('.overlay'))", timeout=2 * PATIENCE)

    def reload(self):
        self.cmd("WebDriver:Refresh")
        self.wait("window.kvarilPage && (kvarilPage.started() || kvarilPage.closed() || "
                  "!!document.querySelector('.overlay'))", timeout=2 * PATIENCE)

    def eval(self, expression, await_promise=True):
        script = ("const done = arguments[arguments.length - 1];"
                  "Promise.resolve((0, eval)(arguments[0])).then(v => done({ v }),"
                  " e => done({ e: String(e) }));")
        r = self.cmd("WebDriver:ExecuteAsyncScript", script=script, args=[expression],
                     scriptTimeout=30000)
        if r is None or "e" in r:
            raise RuntimeError(f"{expression}: {r}")
        return r.get("v")

    def wait(self, expression, timeout=PATIENCE, what=None):
        deadline = time.time() + timeout
        while True:
            try:
                value = self.eval(expression)
            except RuntimeError:
                value = None
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError(f"timed out after {timeout:g} s waiting for "
                                     f"{what or expression}")
            time.sleep(0.02)

    def idle(self, timeout=PATIENCE):
        self.wait("kvarilPage.idle() && !document.querySelector('.overlay, .menu')", timeout,
                  "the page to be idle")

    def actions(self, *sources):
        self.cmd("WebDriver:PerformActions", actions=list(sources))
        self.cmd("WebDriver:ReleaseActions")

    def key(self, name, down=True, modifiers=0):
        self.actions({"type": "key", "id": "keys", "actions": [
            {"type": "keyDown" if down else "keyUp", "value": KEYS[name]}]})

    def tap(self, name, modifiers=0):
        code = KEYS[name]
        self.actions({"type": "key", "id": "keys", "actions": [
            {"type": "keyDown", "value": code}, {"type": "keyUp", "value": code}]})

    def press(self, name, shift=False):
        code = KEYS[name]
        steps = [{"type": "keyDown", "value": code}, {"type": "keyUp", "value": code}]
        if shift:
            steps = ([{"type": "keyDown", "value": KEYS["Shift"]}] + steps +
                     [{"type": "keyUp", "value": KEYS["Shift"]}])
        self.actions({"type": "key", "id": "keys", "actions": steps})

    def move(self, x, y):
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)}]})

    def click(self, x, y):
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                                  {"type": "pointerDown", "button": 0},
                                  {"type": "pointerUp", "button": 0}]})

    def centre(self, selector, index=0):
        return self.eval(f"(() => {{ const r = document.querySelectorAll({json.dumps(selector)})"
                         f"[{index}].getBoundingClientRect(); return [r.left + r.width / 2, "
                         "r.top + r.height / 2]; })()")

    def click_element(self, selector, index=0):
        self.click(*self.centre(selector, index))

    def board_point(self, px, py):
        r = self.eval("(() => { const r = document.getElementById('board')"
                      ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        f = r[2] / 993
        return r[0] + (px + 0.5) * f, r[1] + (py + 0.5) * f

    def close(self):
        try:
            self.cmd("WebDriver:DeleteSession")
            self.cmd("Marionette:Quit")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def game(site, settings, headless=True):
    """The page in a new Firefox, with the settings file stored first."""
    g = e2e.Game.__new__(e2e.Game)
    g.server = browser.Server(site)
    g.own_server = True
    g.browser = g.b = Firefox(headless=headless)
    g.b.open(g.server.url)
    g.store(settings)
    g.b.reload()
    g.b.idle()
    return g


def resize_and_zoom(g):
    """The window made smaller, then a zoom to two screen pixels per page pixel, then both as
    they were."""
    g.b.cmd("WebDriver:SetWindowRect", width=900, height=650)
    g.b.wait("innerWidth < 950", what="the smaller window")
    g.b.chrome("Services.prefs.setCharPref('layout.css.devPixelsPerPx', '2');")
    g.b.wait("devicePixelRatio === 2", what="the zoom")
    time.sleep(0.1)
    g.b.chrome("Services.prefs.clearUserPref('layout.css.devPixelsPerPx');")
    g.b.cmd("WebDriver:SetWindowRect", width=1100, height=800)
    g.b.wait("devicePixelRatio === 1 && document.getElementById('board').width === 993",
             what="the page back at its size")


def waiting(site, tool):
    """A resize and a zoom while the game waits for the colour menu, for a box and in the
    closed-line display: the game goes on (the mark drawn, the next click opens a menu)."""
    g = game(site, e2e.settings_file(delay=0, computer_off=1))
    e2e.two_lines(g)
    moves = list(TWO_LINES)
    for what, start, end in e2e.waiting_states(g, moves):
        start()
        resize_and_zoom(g)
        end()
        g.b.idle()
        picture = g.canvas()
        expect(picture == board_dump(tool, "players", moves),
               f"after {what}, the canvas shows the board as it stands")
    g.play(2, 2, 0, 2)
    moves.append((2, 2, 0, 2))
    expect(g.canvas() == board_dump(tool, "players", moves), "the next click places its mark")
    g.close()


def display_keys(site, tool):
    """In a visible Firefox window, Escape and Shift+Escape typed on the X display steer the
    closed-line display, and Firefox keeps neither for itself (no tab of its processes opens)."""
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("skipped: needs an X display and xdotool")
        sys.exit(77)
    g = game(site, e2e.settings_file(delay=0, computer_off=1), headless=False)
    e2e.two_lines(g)
    before = g.canvas()
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "firefox"],
                            capture_output=True, text=True).stdout.split()[-1]
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False)
    g.b.eval("document.getElementById('main').focus()")
    subprocess.run(["xdotool", "key", "--window", window, "F8"], check=True)
    first = g.changed_canvas(before, "the first line's emphasis")
    subprocess.run(["xdotool", "key", "--window", window, "Escape"], check=True)
    g.changed_canvas(first, "the second line's emphasis")
    expect(True, "Escape moves on to the next line")
    subprocess.run(["xdotool", "key", "--window", window, "shift+Escape"], check=True)
    g.b.wait("kvarilPage.idle()", what="the display to end")
    expect(g.canvas() == before, "Shift+Escape ends the display")
    time.sleep(0.5)
    tabs = g.b.chrome("return gBrowser.tabs.length;")
    expect(tabs == 1, f"Firefox opens no tab of its own ({tabs} tabs)")
    g.close()


def phone_offline(site, tool):
    """Firefox as on a phone held sideways (a touch screen without a mouse, 844 page pixels wide):
    the page is laid out for it, nothing scrolls sideways, the board and the status bar are
    inside the window and the menu bar's titles a finger's height; a move plays. After that
    visit, with Firefox offline, a reload starts the game and it plays."""
    server = browser.Server(site)
    b = Firefox(width=844, height=390, prefs={"ui.primaryPointerCapabilities": 1,
                                              "ui.allPointerCapabilities": 1})
    g = e2e.Game.__new__(e2e.Game)
    g.server, g.browser, g.b, g.own_server = server, b, b, True
    try:
        b.open(server.url)
        b.idle()
        view = b.eval("[innerWidth, innerHeight, document.documentElement.scrollWidth,"
                      " document.documentElement.classList.contains('phone')]")
        expect(view[3] and view[2] <= view[0],
               f"the page is laid out for a phone and nothing scrolls sideways ({view!r})")
        board = b.eval("(() => { const r = document.getElementById('board')"
                       ".getBoundingClientRect(); const s = document.querySelector('.statusbar')"
                       ".getBoundingClientRect(); const t = document.querySelector('.menutitle')"
                       ".getBoundingClientRect(); return [r.bottom, s.bottom, t.height]; })()")
        expect(board[0] <= view[1] and board[1] <= view[1] and board[2] >= e2e.TOUCH_HEIGHT,
               f"the board and the status bar inside the window, the menu bar's titles "
               f"{board[2]:g} px high ({board!r})")
        g.play(1, 1, 1, 0)
        scale = b.eval("kvarilPage.scale()")
        expect(g.canvas(whole=True) == e2e.board_dump_at(tool, [(1, 1, 1, 0)], scale),
               f"a move plays, drawn at the board's scale ({scale:g})")
        b.wait("navigator.serviceWorker.ready.then(r => !!r.active)", timeout=30,
               what="the service worker")
        b.chrome("Services.io.offline = true;")
        try:
            started = time.time()
            b.reload()
            expect(b.eval("kvarilPage.started()"),
                   f"offline, a reload starts the game ({time.time() - started:.2f} s)")
            g.play(2, 2, 2, 1)
            expect(g.status().startswith("Ход ноликов. Сделано ходов: 2."), "and it plays")
        finally:
            b.chrome("Services.io.offline = false;")
    finally:
        g.close()


SCENARIOS = {f.__name__: f for f in [waiting, display_keys, phone_offline]}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in SCENARIOS:
        print(__doc__)
        return 2
    if find_firefox() is None:
        print("skipped: no firefox-esr (scripts/deps.sh test installs it)")
        return 77
    started = time.time()
    SCENARIOS[sys.argv[1]](sys.argv[2], sys.argv[3])
    print(f"passed in {time.time() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
