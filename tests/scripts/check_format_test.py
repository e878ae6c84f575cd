#!/usr/bin/env python3
"""scripts/check-format on a small tree with the project's .clang-format: a laid-out tree passes, a file that is not
fails and is named, --fix lays it out, and a missing clang-format is an error of its own, never a pass."""
import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TOOL = shutil.which("clang-format-14") or shutil.which("clang-format")

GOOD = "int Twice(int x) {\n    return 2 * x;\n}\n"
BAD = "int  Twice( int x ){ return 2*x; }\n"


class Tree:
    """A copy of the script and .clang-format with a few C++ files, outside any git work tree."""

    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory(prefix="zt-check-format-")
        root = self.dir.name
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(os.path.join(ROOT, "scripts", "check-format"), os.path.join(root, "scripts"))
        shutil.copy(os.path.join(ROOT, ".clang-format"), root)
        for relative, text in files.items():
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)

    def run(self, *args, env=None):
        done = subprocess.run(["bash", os.path.join(self.dir.name, "scripts", "check-format"), *args],
                              capture_output=True, text=True, env=env, cwd=self.dir.name)
        return done.returncode, done.stdout + done.stderr

    def read(self, relative):
        with open(os.path.join(self.dir.name, relative)) as f:
            return f.read()


@unittest.skipIf(TOOL is None, "clang-format is not installed")
class CheckFormatTest(unittest.TestCase):
    def Tree(self, files):
        tree = Tree(files)
        self.addCleanup(tree.dir.cleanup)
        return tree

    def test_a_laid_out_tree_passes_and_every_folder_counts(self):
        tree = self.Tree({"src/a/A.cpp": GOOD, "tests/a/ATest.cpp": GOOD, "bench/b/B.cpp": GOOD, "fuzz/f/F.cpp": GOOD,
                     "src/a/A.h": "#pragma once\nint Twice(int x);\n", "devserver/x.cpp": BAD})
        code, out = tree.run()
        self.assertEqual(code, 0, out)
        self.assertIn("5 files follow .clang-format", out)

    def test_files_that_differ_are_named_and_fail(self):
        for folder in ("src", "tests", "bench", "fuzz"):
            with self.subTest(folder=folder):
                tree = self.Tree({"src/a/A.cpp": GOOD, f"{folder}/z/Bad.cpp": BAD})
                code, out = tree.run()
                self.assertEqual(code, 1, out)
                self.assertIn(f"{folder}/z/Bad.cpp:1:", out)
                self.assertIn("1 of 2 file(s) differ from .clang-format", out)

    def test_fix_lays_the_files_out(self):
        tree = self.Tree({"src/a/Bad.cpp": BAD, "src/a/Good.cpp": GOOD})
        code, out = tree.run("--fix")
        self.assertEqual(code, 0, out)
        self.assertEqual(tree.read("src/a/Bad.cpp"), GOOD)
        self.assertEqual(tree.read("src/a/Good.cpp"), GOOD)

    def test_no_clang_format_is_an_error_not_a_pass(self):
        tree = self.Tree({"src/a/Bad.cpp": BAD})
        env = dict(os.environ, CLANG_FORMAT="no-such-clang-format")
        code, out = tree.run(env=env)
        self.assertEqual(code, 2, out)
        self.assertIn("clang-format not found", out)

    def test_a_file_it_cannot_read_fails(self):
        tree = self.Tree({"src/a/Good.cpp": GOOD})
        code, out = tree.run("src/a/Missing.cpp")
        self.assertEqual(code, 1, out)
        self.assertIn("clang-format failed", out)


if __name__ == "__main__":
    unittest.main()
