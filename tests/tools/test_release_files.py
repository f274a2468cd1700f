"""The changelog's newest entry dates and versions what ships: in a scratch
copy of the source tree whose changelog and project() name another version
and day, configured as the package and the zip are, every manual page's .TH
line and the Windows README name them; a changelog whose version is not the
project's stops the configuring."""

import glob
import os
import re
import shutil
import unittest

import scratch

TH = '.TH COMPLEX-CALCULATOR 1 {date} "complex-calculator {version}" '
# The README's version lines, in Russian and in English.
README = ("Версия {version} от {date}", "Version {version} of {date}")
# Each day as the signature line names it, and as the pages name it.
MOVES = [(scratch.MOVED_VERSION, scratch.MOVED_DATE, scratch.MOVED_DAY),
         ("10.20.30", "Sat, 31 Oct 2026 23:59:59 +0000", "2026-10-31")]


def replace_once(path, pattern, replacement):
    with open(path, encoding="utf-8") as file:
        text, count = re.subn(pattern, replacement, file.read(), count=1, flags=re.MULTILINE)
    if count != 1:
        raise AssertionError(f"no {pattern} in {path}")
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


@scratch.needs("cmake", "g++")
class ReleaseFiles(unittest.TestCase):
    def setUp(self):
        self.tree = scratch.tree(self)
        # The source tree but what git keeps and the build folders in its top.
        top = os.path.realpath(scratch.SOURCE_DIR)
        shutil.copytree(top, self.tree, dirs_exist_ok=True,
                        ignore=lambda folder, names: [] if os.path.realpath(folder) != top else
                        [name for name in names if name in (".git", "dist") or name.startswith("build")])

    def move(self, version, date, project_version=None):
        replace_once(os.path.join(self.tree, "packaging/changelog"), r"\A(complex-calculator \()[^)]*",
                     rf"\g<1>{version}")
        replace_once(os.path.join(self.tree, "packaging/changelog"), r"^( -- .*  ).*$", rf"\g<1>{date}")
        replace_once(os.path.join(self.tree, "CMakeLists.txt"), r"^(project\(complex-calculator VERSION )\S+",
                     rf"\g<1>{project_version or version}")

    def configure(self, build, *options):
        return scratch.run(["cmake", "-S", ".", "-B", build, "-DBUILD_TESTING=OFF", *options], cwd=self.tree)

    def made(self, build, path):
        with open(os.path.join(self.tree, build, path), encoding="utf-8-sig", newline="") as file:
            return file.read()

    def test_every_page_and_the_readme_follow_the_changelog(self):
        pages = [os.path.relpath(page, scratch.SOURCE_DIR)
                 for page in glob.glob(os.path.join(scratch.SOURCE_DIR, "man/**/*.[1-9]"), recursive=True)]
        self.assertIn("man/ru/complex-calculator.1", pages)
        for version, signed, date in MOVES:
            with self.subTest(version=version, date=date):
                self.move(version, signed)
                status, output = self.configure("build-unix")
                self.assertEqual(status, 0, output)
                for page in pages:
                    [th] = [line for line in self.made("build-unix", "packaging/" + page).splitlines()
                            if line.startswith(".TH ")]
                    self.assertTrue(th.startswith(TH.format(date=date, version=version)), f"{page}: {th}")
                # The Windows packaging, configured as on Windows (its
                # resource compiler a stand-in), makes just its README.
                status, output = self.configure("build-windows", "-DWIN32=ON", "-DCMAKE_RC_COMPILER=true")
                self.assertEqual(status, 0, output)
                status, output = scratch.run(["cmake", "--build", "build-windows", "--target", "notepad_texts"],
                                             cwd=self.tree)
                self.assertEqual(status, 0, output)
                lines = self.made("build-windows", "packaging/README.txt").split("\r\n")
                for line in README:
                    self.assertIn(line.format(version=version, date=date), lines)

    def test_a_changelog_of_another_version_than_the_project_is_refused(self):
        self.move(scratch.MOVED_VERSION, scratch.MOVED_DATE, project_version="2.3.5")
        status, output = self.configure("build-unix")
        self.assertNotEqual(status, 0, output)
        self.assertIn("packaging/changelog has no entry for version 2.3.5 on top", output)


if __name__ == "__main__":
    unittest.main()
