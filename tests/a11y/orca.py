"""Orca on a private bus, its speech written to a file.

Speech Dispatcher runs with one output module, a generic one whose command appends each
utterance as a line to a file; sound goes to ALSA's null device. Orca starts with settings of its
own in a temporary home; it turns the bus's accessibility on (IsEnabled), and the bus is told
that a screen reader runs (ScreenReaderEnabled), as the desktop that starts Orca tells it. Used
inside `dbus-run-session -- xvfb-run ...`, after a11y_test.start_bus().
"""
import os
import shutil
import subprocess
import time

import a11y_test as at

SPEECHD_CONF = """\
LogLevel 2
LogDir "{home}/log"
AudioOutputMethod "alsa"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
DefaultLanguage "ru"
"""

# Each utterance is one line of the file; the module waits for the command, so the lines keep
# their order.
MODULE_CONF = """\
GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {spoken}"
GenericStripPunctChars ""
GenericLanguage "ru" "ru" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "ru" "MALE1" "ru"
AddVoice "en" "MALE1" "en"
"""


LAUNCH = """\
import sys
from orca import orca
manager = orca.getSettingsManager()
manager.activate(None, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""


class Orca:
    def __init__(self, home):
        self.home = home
        self.spoken = os.path.join(home, "spoken.txt")
        self.processes = []
        self.read = 0  # the lines of the file already taken by wait()

    def env(self):
        h = self.home
        return dict(os.environ, HOME=h, XDG_DATA_HOME=os.path.join(h, "data"),
                    XDG_CONFIG_HOME=os.path.join(h, "config"),
                    XDG_CACHE_HOME=os.path.join(h, "cache"),
                    XDG_RUNTIME_DIR=os.path.join(h, "run"), GSETTINGS_BACKEND="memory")

    def start(self):
        if shutil.which("orca") is None or shutil.which("speech-dispatcher") is None:
            at.skip("no orca or speech-dispatcher")
        conf = os.path.join(self.home, "speechd")
        for d in ("log", "data", "config", "cache", "run", os.path.join(conf, "modules")):
            os.makedirs(os.path.join(self.home, d), exist_ok=True)
        os.chmod(os.path.join(self.home, "run"), 0o700)
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(home=self.home))
        with open(os.path.join(conf, "modules", "file.conf"), "w") as f:
            f.write(MODULE_CONF.format(spoken=self.spoken))
        open(self.spoken, "w").close()
        sock = os.path.join(self.home, "run", "speech-dispatcher", "speechd.sock")
        os.makedirs(os.path.dirname(sock), exist_ok=True)
        env = self.env()
        self.processes.append(subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-c", "unix_socket", "-S", sock,
             "-m", "/usr/lib/speech-dispatcher-modules"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.time() + 15
        while not os.path.exists(sock):
            if time.time() > deadline:
                at.fail("speech-dispatcher did not start")
            time.sleep(0.1)
        # Orca's own command looks for other Orcas of the same user by the process name `orca`
        # and refuses to start, or with --replace kills them, whatever their session: started
        # through its module under the name python3, it neither sees nor stops the Orca of
        # another test run on the machine, nor is stopped by one.
        self.processes.append(subprocess.Popen(
            ["/usr/bin/python3", "-c", LAUNCH],
            env=dict(env, SPEECHD_ADDRESS="unix_socket:" + sock),
            stdout=open(os.path.join(self.home, "orca.log"), "w"), stderr=subprocess.STDOUT))
        # Orca is up once it has said so and turned the bus's accessibility on (slow on a busy
        # machine).
        deadline = time.time() + 90
        while time.time() < deadline:
            if self.lines() and status("IsEnabled"):
                subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                                "string:org.a11y.Status", "string:ScreenReaderEnabled",
                                "variant:boolean:true"], check=True, stdout=subprocess.DEVNULL)
                return
            time.sleep(0.2)
        log = open(os.path.join(self.home, "orca.log")).read()[-2000:]
        at.fail(f"Orca did not start: {self.lines()} {log}")

    def lines(self):
        with open(self.spoken, encoding="utf-8", errors="replace") as f:
            return [line.rstrip("\n") for line in f]

    def since(self):
        """The lines spoken since the last call."""
        lines = self.lines()
        new = lines[self.read:]
        self.read = len(lines)
        return new

    def wait(self, predicate, timeout=15, what="speech", must=True):
        """Waits for a line that predicate accepts among those spoken since the last wait; returns
        all those lines. Without `must`, None when none came in time."""
        heard = []
        deadline = time.time() + timeout
        while time.time() < deadline:
            heard += self.since()
            if any(predicate(line) for line in heard):
                # What belongs to the same utterance follows at once.
                time.sleep(0.3)
                return heard + self.since()
            time.sleep(0.05)
        if not must:
            self.read -= len(heard)  # the lines stay for the next wait
            return None
        at.fail(f"Orca never said {what}; it said {heard}")

    def stop(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def status(name):
    out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                          "/org/a11y/bus", "org.freedesktop.DBus.Properties.Get",
                          "string:org.a11y.Status", "string:" + name],
                         capture_output=True, text=True).stdout
    return "true" in out
