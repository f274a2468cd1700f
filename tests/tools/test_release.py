"""tools/release's checks before it builds anything, in a scratch clone that
holds the script and a stand-in for the package's build, which marks that the
release went on to build."""

import os
import unittest

import scratch

BUILD_STARTED = "build-started"
# Stands in for tools/build-package: any release that gets this far has
# passed every check made before building.
STAND_IN = f"#!/bin/sh\necho \"$@\" >{BUILD_STARTED}\nexit 1\n"
REAL = "Real Maintainer <real@example.net>"
# Every form in which cmake takes the maintainer, the two-word ones too.
FORMS = ([f"-DCALCULATOR_MAINTAINER={REAL}"], ["-D", f"CALCULATOR_MAINTAINER={REAL}"],
         ["-D", f"CALCULATOR_MAINTAINER:STRING={REAL}"])
DIFFERS = ("release: the working tree differs from the commit; commit first,"
           " for the source tarball is made of the commit")
UNTRACKED = ("release: files are neither committed nor ignored: notes.txt sources/; commit or"
             " remove them, for the source tarball is made of the commit")


@scratch.needs("git")
class Release(unittest.TestCase):
    def setUp(self):
        self.clone = scratch.tree(self, "tools/release", "packaging/changelog",
                                  files={"README.md": "committed\n"})
        scratch.write(self.clone, "tools/build-package", STAND_IN, mode=0o755)
        scratch.commit(self.clone)

    def release(self, *options):
        return scratch.run(["tools/release", *options], cwd=self.clone)

    def built_nothing(self):
        return not any(os.path.exists(os.path.join(self.clone, name))
                       for name in (BUILD_STARTED, "dist", "build-release"))

    def test_a_working_tree_that_differs_is_refused_before_building(self):
        def untracked():
            scratch.write(self.clone, "notes.txt", "not committed\n")
            scratch.write(self.clone, "sources/extra.cpp", "int extra;\n")
            # Ignored files are left alone: the build folders are.
            scratch.write(self.clone, ".git/info/exclude", "/ignored/\n")
            scratch.write(self.clone, "ignored/made.txt", "made\n")

        changes = {"modified": (lambda: scratch.write(self.clone, "README.md", "changed\n"), DIFFERS),
                   "staged": (lambda: (scratch.write(self.clone, "README.md", "staged\n"),
                                       scratch.run(["git", "add", "README.md"], self.clone)), DIFFERS),
                   "untracked": (untracked, UNTRACKED)}
        for change, (make, refusal) in changes.items():
            for form in FORMS:
                with self.subTest(change=change, form=form):
                    make()
                    status, output = self.release(*form)
                    self.assertEqual((status, output.strip()), (1, refusal))
                    self.assertTrue(self.built_nothing(), output)
            scratch.run(["git", "reset", "-q", "--hard"], self.clone)
            scratch.run(["git", "clean", "-qfd"], self.clone)

    def test_a_clean_clone_with_a_real_maintainer_goes_on_to_build(self):
        for form in FORMS:
            with self.subTest(form=form):
                status, output = self.release(*form)
                self.assertTrue(os.path.exists(os.path.join(self.clone, BUILD_STARTED)), output)
                with open(os.path.join(self.clone, BUILD_STARTED), encoding="utf-8") as started:
                    self.assertIn(REAL, started.read())
                os.remove(os.path.join(self.clone, BUILD_STARTED))


if __name__ == "__main__":
    unittest.main()
