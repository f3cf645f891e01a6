"""The page of the game in a real Chromium, driven over the DevTools protocol.

The built page is served on 127.0.0.1 from a port of its own; Chromium runs headless with a fresh
profile, and keys and the mouse are given as the browser's own input events.
"""

import atexit
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import serve  # noqa: E402

# The Windows key codes of the keys the game reads.
KEYS = {
    "Escape": (27, "Escape"),
    "Shift": (16, "ShiftLeft"),
    "Control": (17, "ControlLeft"),
    "Alt": (18, "AltLeft"),
    "Enter": (13, "Enter"),
    "Tab": (9, "Tab"),
    "ArrowDown": (40, "ArrowDown"),
    "ArrowUp": (38, "ArrowUp"),
    "ArrowLeft": (37, "ArrowLeft"),
    "ArrowRight": (39, "ArrowRight"),
}
for n in range(1, 13):
    KEYS[f"F{n}"] = (111 + n, f"F{n}")
MODIFIERS = {"Shift": 8, "Control": 2}
# The longest wait for an event of the browser or the page: generous for a machine at several
# times its cores' load, where a start, a load or a repaint can take many seconds.
PATIENCE = 60.0


def find_chromium():
    for name in (os.environ.get("KVARIL_CHROMIUM"), "chromium", "chromium-browser",
                 "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Server:
    """The built page on a free port of 127.0.0.1, served as scripts/web.sh serves it (its
    compressed files included)."""

    def __init__(self, site):
        self.httpd = serve.server(site)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One Chromium with one tab, headless unless asked (then on the X display of DISPLAY). The profile, and with it the page's stored settings
    file, lives in profile_dir; pass the same one again to start the browser on the same data.
    The page's languages (navigator.languages) are LANGUAGE, a comma between two: Russian
    unless a scenario asks for another."""

    def __init__(self, profile_dir=None, width=1100, height=760, headless=True, extra_args=(),
                 language="ru"):
        exe = find_chromium()
        if exe is None:
            raise RuntimeError("no chromium")
        self.own_profile = profile_dir is None
        self.profile = profile_dir or tempfile.mkdtemp(prefix="kvaril-chromium-")
        args = [exe, "--headless=new" if headless else "--start-maximized", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-extensions", "--mute-audio",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                f"--window-size={width},{height}", f"--user-data-dir={self.profile}",
                "--remote-debugging-port=0", f"--accept-lang={language}", *extra_args,
                "about:blank"]
        # Chromium refuses to start as root with its sandbox; users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        # Chromium's temporary files and its socket, in a folder of the browser's own that goes
        # with it: in the test's temporary folder, or in the system's when that one's path is
        # too long for the socket's (at most 107 bytes, of which "/cr-XXXXXXXX/org.chromium.
        # Chromium.XXXXXX/SingletonSocket" takes 57).
        parent = tempfile.gettempdir()
        self.tmp = tempfile.mkdtemp(prefix="cr-", dir=parent if len(parent) <= 50 else "/tmp")
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True, env=dict(os.environ, TMPDIR=self.tmp))
        # A scenario that fails before it closes the browser, or a browser that does not start,
        # leaves no browser and no profile behind.
        atexit.register(self._kill)
        url = None
        said = []  # what Chromium wrote before it listened, for the report when it does not
        deadline = time.time() + 2 * PATIENCE
        while time.time() < deadline:
            line = self.proc.stderr.readline()
            if not line:
                break
            m = re.search(r"DevTools listening on (ws://\S+)", line)
            if m:
                url = m.group(1)
                break
            said.append(line.rstrip("\n"))
        said_end = self.proc.poll() is not None
        if url is None:
            self.proc.kill()
            status = self.proc.wait()
            # What is left in the pipe; a helper process of Chromium may hold it open, so the
            # read gets a few seconds.
            rest = threading.Thread(target=lambda: said.extend(
                line.rstrip("\n") for line in self.proc.stderr), daemon=True)
            rest.start()
            rest.join(5)
            last = "\n".join("  " + line for line in said[-15:]) or "  (nothing)"
            raise RuntimeError(("chromium ended before it listened" if said_end else
                                f"chromium did not listen within {2 * PATIENCE:g} s") +
                               f" (exit status {status}); "
                               f"its last lines on standard error:\n{last}")
        threading.Thread(target=self._drain, daemon=True).start()
        self.ws = websocket.create_connection(url, timeout=60)
        self.next_id = 0
        self.events = []
        self.dialogs = []
        self.leave = True  # the answer to the browser's prompt before leaving the page
        target = self.send("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.send("Target.attachToTarget", targetId=target,
                                 flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.send(f"{domain}.enable", session=True)
        self.errors = []

    def _kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def _drain(self):
        for _ in self.proc.stderr:
            pass

    def send(self, method, session=False, **params):
        self.next_id += 1
        mine = self.next_id
        msg = {"id": mine, "method": method, "params": params}
        if session:
            msg["sessionId"] = self.session
        self.ws.send(json.dumps(msg))
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == mine:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self._event(reply)

    def _event(self, event):
        method = event.get("method", "")
        if method == "Runtime.exceptionThrown":
            self.errors.append(event["params"]["exceptionDetails"].get("text", "exception"))
        elif method == "Runtime.consoleAPICalled" and event["params"]["type"] == "error":
            args = event["params"]["args"]
            self.errors.append(" ".join(str(a.get("value", a.get("description"))) for a in args))
        elif method == "Page.javascriptDialogOpening":
            # The browser's own prompt before the page unloads: answered at once as set.
            self.dialogs.append(event["params"])
            self.next_id += 1
            self.ws.send(json.dumps({"id": self.next_id, "sessionId": self.session,
                                     "method": "Page.handleJavaScriptDialog",
                                     "params": {"accept": self.leave}}))
        self.events.append(event)

    def page(self, method, **params):
        return self.send(method, session=True, **params)

    def eval(self, expression, await_promise=True):
        r = self.page("Runtime.evaluate", expression=expression, awaitPromise=await_promise,
                      returnByValue=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r.get("result", {}).get("value")

    def open(self, url):
        self.page("Page.navigate", url=url)
        self.wait("window.kvarilPage && (kvarilPage.started() || kvarilPage.closed() "
                  "|| !!document.querySelector('.overlay'))", timeout=2 * PATIENCE)

    def reload(self):
        """Reloads the page, leaving it even during a game, and waits for the new one."""
        self.eval("window.kvarilPage.reloading = true")
        self.page("Page.reload")
        self.wait("window.kvarilPage && !kvarilPage.reloading && (kvarilPage.started() || "
                  "kvarilPage.closed() || !!document.querySelector('.overlay'))", timeout=2 * PATIENCE)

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
        """Waits until every input given so far has been handled and no box or menu is open."""
        self.wait("kvarilPage.idle() && !document.querySelector('.overlay, .menu')", timeout,
                  "the page to be idle")

    # ---- input ----
    def key(self, name, down=True, modifiers=0):
        code, dom = KEYS[name]
        self.page("Input.dispatchKeyEvent", type="rawKeyDown" if down else "keyUp", key=name,
                  code=dom, windowsVirtualKeyCode=code, nativeVirtualKeyCode=code,
                  modifiers=modifiers)

    def tap(self, name, modifiers=0):
        self.key(name, True, modifiers)
        self.key(name, False, modifiers)

    def press(self, name, shift=False):
        """A key pressed and released on its own, or with Shift held around it."""
        if shift:
            self.key("Shift", True, MODIFIERS["Shift"])
            self.tap(name, MODIFIERS["Shift"])
            self.key("Shift", False, 0)
        else:
            self.tap(name)

    def move(self, x, y):
        self.page("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)

    def click(self, x, y):
        self.move(x, y)
        for kind in ("mousePressed", "mouseReleased"):
            self.page("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def phone(self, width=390, height=844):
        """A phone's screen of width × height with touch and no mouse."""
        self.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=3, mobile=True)
        self.page("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)

    def touch(self, x, y, down=True):
        """A finger put on a point of the page's viewport (in CSS pixels), or lifted."""
        point = {"x": x, "y": y}
        self.page("Input.dispatchTouchEvent", type="touchStart" if down else "touchEnd",
                  touchPoints=[point] if down else [])

    def tap_touch(self, x, y):
        self.touch(x, y, True)
        self.touch(x, y, False)

    def centre(self, selector, index=0):
        """The page point in the middle of the index-th element that the selector finds."""
        return self.eval(f"(() => {{ const r = document.querySelectorAll({json.dumps(selector)})"
                         f"[{index}].getBoundingClientRect(); return [r.left + r.width / 2, "
                         "r.top + r.height / 2]; })()")

    def click_element(self, selector, index=0):
        """Clicks the middle of the index-th element that the selector finds."""
        box = self.eval(f"(() => {{ const r = document.querySelectorAll({json.dumps(selector)})"
                        f"[{index}].getBoundingClientRect(); return [r.left + r.width / 2, "
                        "r.top + r.height / 2]; })()")
        self.click(box[0], box[1])

    def board_point(self, px, py):
        """The page point of a point of the board picture."""
        r = self.eval("(() => { const r = document.getElementById('board')"
                      ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        f = r[2] / 993
        return r[0] + (px + 0.5) * f, r[1] + (py + 0.5) * f

    def screenshot(self, path):
        data = self.page("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.send("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)
        shutil.rmtree(self.tmp, ignore_errors=True)
