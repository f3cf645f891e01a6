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

# Each plant: the file, the text after which a line goes in, the line, and what tsc must say.
PLANTS = [
    # Only the strict check sees an element that may be missing.
    ("page/shared.js", "export const run = { started: false, closed: false };\n",
     'export const planted = document.getElementById("desk").id;\n', "possibly 'null'"),
    # A parameter without a type is an error of the strict check.
    ("page/keys.js", "let pressed = 0;", "\nexport function planted(bits) { return bits; }\n",
     "implicitly has an 'any' type"),
    # A bridge call with the wrong kind of argument.
    ("page/queue.js", "let afterEach = () => {};\n",
     'export const planted = () => Module.ccall("kv_click", null, [1], []);\n',
     "not assignable"),
    # The module's JavaScript library is checked as well.
    ("file_sync.js", "  fd_sync: function (fd) {\n", "    fd.toUpperCase();\n",
     "does not exist on type 'number'"),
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
        for name, anchor, line, said in PLANTS:
            with self.subTest(name=name, line=line.strip()):
                path = os.path.join(self.tree, name)
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                self.assertIn(anchor, original, "the plant's place is gone: " + name)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(original.replace(anchor, anchor + line, 1))
                try:
                    result = tsc(self.tree)
                finally:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original)
                self.assertNotEqual(result.returncode, 0, result.stdout)
                line_no = original[:original.index(anchor) + len(anchor)].count("\n") + 1
                self.assertIn(f"{os.path.basename(name)}(", result.stdout)
                self.assertIn(said, result.stdout)
                self.assertTrue(any(f"{os.path.basename(name)}({n}," in result.stdout
                                    for n in (line_no, line_no + 1)), result.stdout)


if __name__ == "__main__":
    if shutil.which("tsc") is None:
        print("skipped: tsc is not installed (scripts/deps.sh test installs node-typescript)")
        sys.exit(77)
    unittest.main()
