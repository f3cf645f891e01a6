"""The page's type check (TypeScript's compiler over web/page/tsconfig.json, strict): the page's
scripts and the module's JavaScript library pass it, and a type error planted in a copy of
them fails it, naming the file and the line."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WEB = os.path.join(ROOT, "web")

# Each plant: the file, a text of it and what takes its place, what tsc must say, and the line
# it must name (the text's last line), or None where the error stands elsewhere.
PLANTS = [
    # Only the strict check sees an element that may be missing.
    ("page/shared.js", "export const run = { started: false, closed: false };\n",
     'export const run = { started: false, closed: false };\n'
     'export const planted = document.getElementById("desk").id;\n', "possibly 'null'", 1),
    # A parameter without a type is an error of the strict check.
    ("page/keys.js", "let pressed = 0;",
     "let pressed = 0;\nexport function planted(bits) { return bits; }\n",
     "implicitly has an 'any' type", 1),
    # An entry point of the module called with too few arguments, or one it does not have.
    ("page/queue.js", "let afterEach = () => {};\n",
     'let afterEach = () => {};\nexport const planted = () => call("kv_key_down", [27]);\n',
     "not assignable", 1),
    ("page/queue.js", "let afterEach = () => {};\n",
     'let afterEach = () => {};\nexport const planted = () => callNow("kv_cell", []);\n',
     "not assignable", 1),
    # A call of the module's that the page does not answer.
    ("page/page.js", "  cellWords,\n", "", "Property 'cellWords' is missing", None),
    # The module's JavaScript library is checked as well.
    ("file_sync.js", "  fd_sync: function (fd) {\n",
     "  fd_sync: function (fd) {\n    fd.toUpperCase();\n", "does not exist on type 'number'",
     1),
]


def tsc(tree):
    return subprocess.run(["tsc", "-p", os.path.join(tree, "page", "tsconfig.json")],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          check=False)


class PageTypes(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.tree = os.path.join(self.dir.name, "web")
        shutil.copytree(WEB, self.tree, ignore=shutil.ignore_patterns("*.cpp", "*.h", "*.py"))

    def tearDown(self):
        self.dir.cleanup()

    def test_the_page_passes(self):
        result = tsc(self.tree)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_a_planted_error_fails_naming_its_place(self):
        for name, text, planted, said, line in PLANTS:
            with self.subTest(name=name, planted=planted.strip()):
                path = os.path.join(self.tree, name)
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                self.assertIn(text, original, "the plant's place is gone: " + name)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(original.replace(text, planted, 1))
                try:
                    result = tsc(self.tree)
                finally:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original)
                self.assertNotEqual(result.returncode, 0, result.stdout)
                self.assertIn(f"{os.path.basename(name)}(", result.stdout)
                self.assertIn(said, result.stdout)
                if line is not None:
                    # The planted line follows the text's last line.
                    number = original[:original.index(text) + len(text)].count("\n") + line
                    if not text.endswith("\n"):
                        number += 1
                    self.assertIn(f"{os.path.basename(name)}({number},", result.stdout)


if __name__ == "__main__":
    if shutil.which("tsc") is None:
        print("skipped: tsc is not installed (scripts/deps.sh test installs node-typescript)")
        sys.exit(77)
    unittest.main()
