"""The one declaration of the calls between the browser's module and its page
(web/page/bridge.d.ts) holds both sides to it: a member that web/bridge.cmake cannot make into
C++ fails the configuration, naming its line; an entry point defined otherwise than declared
fails the compile; one declared and not defined fails the link."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DECLARATIONS = os.path.join(ROOT, "web", "page", "bridge.d.ts")

MAKE = """include({root}/web/bridge.cmake)
kvaril_bridge({declarations} {out}/web/bridge.h {out}/bridge_page.cpp exports)
file(WRITE {out}/exports.txt "${{exports}}")
"""


def run(command, cwd):
    return subprocess.run(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, check=False)


class BridgePlants(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.out = self.dir.name
        with open(DECLARATIONS, encoding="utf-8") as f:
            self.declarations = f.read()

    def tearDown(self):
        self.dir.cleanup()

    def make(self, declarations):
        """Makes the module's side from the declarations; the result of cmake -P."""
        path = os.path.join(self.out, "bridge.d.ts")
        with open(path, "w", encoding="utf-8") as f:
            f.write(declarations)
        script = os.path.join(self.out, "make.cmake")
        with open(script, "w", encoding="utf-8") as f:
            f.write(MAKE.format(root=ROOT, declarations=path, out=self.out))
        return run(["cmake", "-P", script], self.out)

    def compile(self, source, *options):
        path = os.path.join(self.out, "entry.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write('#include "web/bridge.h"\n' + source)
        return run(["em++", "-std=c++20", "-I", self.out, path,
                    os.path.join(self.out, "bridge_page.cpp"), *options], self.out)

    def test_a_member_that_is_not_plain_fails_naming_its_line(self):
        anchor = "  kv_click(): void;\n"
        self.assertIn(anchor, self.declarations)
        line = self.declarations[:self.declarations.index(anchor)].count("\n") + 1
        for planted in ["  kv_click(where: object): void;\n", "  kv_click(): string;\n",
                        "  kv_click(): Promise<void>;\n", "  kv_click()\n"]:
            with self.subTest(planted=planted.strip()):
                result = self.make(self.declarations.replace(anchor, planted, 1))
                self.assertNotEqual(result.returncode, 0, result.stdout)
                self.assertIn(f"bridge.d.ts:{line}:", result.stdout)

    def test_the_entry_points_must_be_defined_as_declared(self):
        result = self.make(self.declarations)
        self.assertEqual(result.returncode, 0, result.stdout)
        with open(os.path.join(self.out, "exports.txt"), encoding="utf-8") as f:
            exports = f.read()
        self.assertIn("_kv_click", exports.split(","))
        # Another signature than the declaration's.
        result = self.compile('extern "C" void kv_click(int x) {}\n', "-fsyntax-only")
        self.assertNotEqual(result.returncode, 0, result.stdout)
        self.assertIn("kv_click", result.stdout)
        # Declared, exported and never defined: every entry point but one defined.
        with open(os.path.join(self.out, "web", "bridge.h"), encoding="utf-8") as f:
            header = f.read()
        entries = header.split("// The module's entry points.\n", 1)[1].split("\n}", 1)[0]
        defined = {d: f'extern "C" {d[:-1]} {{{"" if d.startswith("void ") else " return {};"}}}\n'
                   for d in entries.strip().splitlines()}
        self.assertEqual(len(defined), len(exports.split(",")))
        link = ["-sEXPORTED_FUNCTIONS=_main," + exports, "-o", os.path.join(self.out, "entry.js")]
        result = self.compile("".join(defined.values()) + "int main() {}\n", *link)
        self.assertEqual(result.returncode, 0, result.stdout)
        result = self.compile("".join(v for d, v in defined.items() if " kv_click(" not in d) +
                              "int main() {}\n", *link)
        self.assertNotEqual(result.returncode, 0, result.stdout)
        self.assertIn('undefined exported symbol: "_kv_click"', result.stdout)


if __name__ == "__main__":
    for tool in ("cmake", "em++"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed (scripts/deps.sh test installs it)")
            sys.exit(77)
    unittest.main()
