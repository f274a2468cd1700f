"""The lint suite (tools/suites/lint) in a scratch tree that holds it, the
table of suites, the layout's rules and one file of each kind: clean, it
passes; with one file that a linter finds fault with, it fails and names
the linter."""

import os
import unittest

import scratch

CXX = "calculator/main.cpp"


def unindented(path):
    with open(os.path.join(scratch.SOURCE_DIR, path), encoding="utf-8") as source:
        return source.read().replace("\n  ", "\n")


@scratch.needs("clang-format", "shellcheck", "pyflakes3")
class LintSuite(unittest.TestCase):
    def lint(self, files):
        tree = scratch.tree(self, "tools/suites/lint", "tools/suites.sh", "tools/suites.table",
                            "tools/suites.packages",
                            ".clang-format", CXX,
                            files={"tools/tool": "#!/bin/sh\necho \"$1\"\n",
                                   "tests/module.py": "import os\n\nprint(os.sep)\n", **files})
        return scratch.run(["bash", "tools/suites/lint"], cwd=tree)

    def test_clean_sources_pass(self):
        status, output = self.lint({})
        self.assertEqual(status, 0, output)
        self.assertIn("lint: no findings in 1 C++ files, 3 shell scripts, 1 Python files", output)

    def test_a_finding_fails_it(self):
        cases = {"clang-format": {CXX: unindented(CXX)},
                 "shellcheck": {"tools/tool": "#!/bin/sh\necho $1\n"},
                 "pyflakes": {"tests/module.py": "import os\n"}}
        for linter, files in cases.items():
            with self.subTest(linter):
                status, output = self.lint(files)
                self.assertEqual(status, 1, output)
                self.assertIn(f"lint: findings of {linter}\n", output)


if __name__ == "__main__":
    unittest.main()
