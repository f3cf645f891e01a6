#!/usr/bin/env python3
"""Runs one step of the test command with its output in a log, and keeps the terminal told.

  steps.py run LOG WHAT COMMAND [ARG...]
      runs COMMAND with its standard output and error appended to LOG; while it runs, a line
      "WHAT: PROGRESS (N s)" is written whenever nothing was written for 8 s, PROGRESS being
      the build's last count ("[ 45%]" of make, "[120/480]" of Ninja) or the last line of the
      log. The exit status is COMMAND's.

  steps.py ctest LOG FAILED_LOG SUMMARY TREE [CTEST_ARG...]
      runs ctest in TREE (with --output-on-failure and CTEST_ARGs) with its output appended to
      LOG; each failed test is named at once as it ends, and whenever nothing was written for
      8 s a line tells how many tests have ended and which are running, and for how long. At
      the end the output of every failed test is appended to FAILED_LOG, and SUMMARY gets the
      lines that the test command closes with: the failed tests, the log to read and one
      command that reruns just those; SUMMARY.counts gets a line "PASSED FAILED SKIPPED". The
      last line written is "WHAT: N passed, N failed, N skipped". The exit status is ctest's.

  steps.py close SUMMARY SECONDS [FAILED_STEP...]
      the closing lines of the test command, which took SECONDS: with FAILED_STEPs, their names,
      then SUMMARY's lines; the last line is "N passed, N failed, N skipped", added up from
      SUMMARY.counts. The exit status is 1 with a FAILED_STEP, else 0.

Every line written starts with the name of the script that runs the step (STEPS_NAME, by
default "test").
"""
import os
import re
import shlex
import subprocess
import sys
import threading
import time
import xml.etree.ElementTree as ElementTree

NAME = os.environ.get("STEPS_NAME", "test")
# The longest silence on the terminal while a step runs, in seconds: with room for a loaded
# machine's delays, a line comes at least every 10 s.
QUIET = 8.0
BUILD_COUNT = re.compile(r"^\[\s*\d+%\]|^\[\d+/\d+\]")
# A test's name may hold blanks (GoogleTest's parameter names do): it ends at the dots.
START = re.compile(r"^\s*Start\s+(\d+): (.+?)\s*$")
END = re.compile(r"^\s*\d+/\d+ Test\s+#(\d+): (.+?) \.+\s*(.*?)\s+[\d.]+ sec\s*$")


def say(line):
    print("%s: %s" % (NAME, line), flush=True)


def relative(path):
    """PATH as the user would type it from the directory they started the command in."""
    rel = os.path.relpath(path)
    return path if rel.startswith("../..") else rel


def seconds(span):
    span = int(span)
    return "%d s" % span if span < 120 else "%d min %d s" % (span // 60, span % 60)


class Step:
    """A command whose output goes to a log, told on the terminal at least every QUIET s."""

    def __init__(self, log, command, on_line, on_quiet):
        self.log = log
        self.command = command
        self.on_line = on_line
        self.on_quiet = on_quiet
        self.last_said = time.monotonic()
        self.start = self.last_said
        self.lock = threading.Lock()

    def said(self):
        self.last_said = time.monotonic()

    def run(self):
        with open(self.log, "ab") as log:
            proc = subprocess.Popen(self.command, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
            done = threading.Event()
            watcher = threading.Thread(target=self.watch, args=(done,), daemon=True)
            watcher.start()
            for raw in proc.stdout:
                log.write(raw)
                log.flush()
                with self.lock:
                    if self.on_line(raw.decode("utf-8", "replace").rstrip("\r\n")):
                        self.said()
            status = proc.wait()
            done.set()
            watcher.join()
            return status

    def watch(self, done):
        while not done.wait(1.0):
            with self.lock:
                now = time.monotonic()
                if now - self.last_said >= QUIET:
                    self.on_quiet(now - self.start)
                    self.said()


def run_command(log, what, command):
    state = {"count": "", "last": "running"}

    def on_line(line):
        if BUILD_COUNT.match(line):
            state["count"] = line.split("]")[0] + "]"
        elif line.strip():
            state["last"] = line.strip()[:100]
        return False

    def on_quiet(elapsed):
        say("%s: %s (%s)" % (what, state["count"] or state["last"], seconds(elapsed)))

    say(what)
    return Step(log, command, on_line, on_quiet).run()


def regex_escape(name):
    return re.sub(r"([][.*+?^$(){}|\\])", r"\\\1", name)


def failed_outputs(junit):
    """The output of each failed test from ctest's JUnit report, by name."""
    outputs = {}
    try:
        root = ElementTree.parse(junit).getroot()
    except (OSError, ElementTree.ParseError):
        return outputs
    for case in root.iter("testcase"):
        out = case.find("system-out")
        outputs[case.get("name")] = out.text if out is not None and out.text else ""
    return outputs


def run_ctest(log, failed_log, summary, tree, args):
    tree_shown = relative(tree)
    what = "ctest in " + tree_shown
    junit = os.path.join(os.path.abspath(tree), "Testing", "steps-junit.xml")
    running = {}
    ended = {"passed": 0, "failed": [], "skipped": 0}
    total = {"n": 0}

    def on_line(line):
        start = START.match(line)
        if start:
            running[start.group(1)] = (start.group(2), time.monotonic())
            return False
        end = END.match(line)
        if not end:
            return False
        number, name, result = end.groups()
        running.pop(number, None)
        result = result.lstrip("*").strip() or "Failed"
        if result == "Passed":
            ended["passed"] += 1
            return False
        if "Skipped" in result:
            ended["skipped"] += 1
            return False
        ended["failed"].append((name, result))
        say("%s: %s" % (name, result))
        return True

    def on_quiet(elapsed):
        done = ended["passed"] + len(ended["failed"]) + ended["skipped"]
        now = time.monotonic()
        longest = sorted(running.values(), key=lambda item: item[1])[:4]
        names = ", ".join("%s (%s)" % (name, seconds(now - since)) for name, since in longest)
        more = len(running) - len(longest)
        if more > 0:
            names += " and %d more" % more
        failed = len(ended["failed"])
        say("%s: %d of %d ended%s after %s%s" % (
            what, done, total["n"], ", %d failed," % failed if failed else "", seconds(elapsed),
            "; running " + names if names else ""))

    listed = subprocess.run(["ctest", "--test-dir", tree, "-N"] + args, capture_output=True,
                            text=True, check=False).stdout
    count = re.search(r"^Total Tests: (\d+)", listed, re.M)
    total["n"] = int(count.group(1)) if count else 0
    say("%s: %d tests" % (what, total["n"]))
    if os.path.exists(junit):
        os.remove(junit)
    command = ["ctest", "--test-dir", tree, "--output-on-failure", "--output-junit", junit] + args
    status = Step(log, command, on_line, on_quiet).run()

    lines = []
    failed = ended["failed"]
    if failed:
        outputs = failed_outputs(junit)
        with open(failed_log, "a", encoding="utf-8") as out:
            for name, result in failed:
                out.write("==== %s in %s: %s ====\n" % (name, tree_shown, result))
                out.write(outputs.get(name, "(no output recorded; see %s)\n" % relative(log)))
                out.write("\n")
        lines.append("%d of %d tests failed in %s:" % (len(failed), total["n"], tree_shown))
        lines += ["  %s (%s)" % (name, result) for name, result in failed]
        lines.append("their output: %s (everything: %s)" % (relative(failed_log), relative(log)))
        pattern = "^(%s)$" % "|".join(regex_escape(name) for name, _ in failed)
        lines.append("rerun just those: ctest --test-dir %s --output-on-failure -R %s" % (
            shlex.quote(tree_shown), shlex.quote(pattern)))
    elif status != 0:
        lines.append("ctest in %s failed (status %d) with no test failed; see %s" % (
            tree_shown, status, relative(log)))
    with open(summary, "a", encoding="utf-8") as out:
        out.writelines(line + "\n" for line in lines)
    with open(summary + ".counts", "a", encoding="utf-8") as out:
        out.write("%d %d %d\n" % (ended["passed"], len(failed), ended["skipped"]))
    say("%s: %d passed, %d failed, %d skipped" % (
        what, ended["passed"], len(failed), ended["skipped"]))
    return status


def close(summary, took, failed_steps):
    counts = [0, 0, 0]
    with open(summary + ".counts", encoding="utf-8") as f:
        for line in f:
            counts = [a + int(b) for a, b in zip(counts, line.split())]
    if failed_steps:
        say("FAILED: " + "; ".join(failed_steps))
        with open(summary, encoding="utf-8") as f:
            for line in f:
                say(line.rstrip("\n"))
        say("the whole command took " + seconds(took))
    else:
        say("all passed in " + seconds(took))
    say("%d passed, %d failed, %d skipped" % tuple(counts))
    return 1 if failed_steps else 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "run":
        return run_command(argv[2], argv[3], argv[4:])
    if len(argv) >= 6 and argv[1] == "ctest":
        return run_ctest(argv[2], argv[3], argv[4], argv[5], argv[6:])
    if len(argv) >= 4 and argv[1] == "close":
        return close(argv[2], int(argv[3]), argv[4:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
