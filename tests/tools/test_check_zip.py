"""tests/install/check-zip's steps before the version resource, which needs
the Windows build, in a scratch tree of the check, the project's texts and a
changelog of another version and day, on zips made here: one as make-zip
makes it gets as far as the resource; one whose entries are not dated by the
changelog (nor by the caller's SOURCE_DATE_EPOCH), or whose README's version
lines were written by hand, fails."""

import os
import time
import unittest
import zipfile

import scratch

NAME = f"complex-calculator-{scratch.MOVED_VERSION}-win64"
EPOCH = 1766275200
# Where the check has passed every step before the version resource.
AT_THE_RESOURCE = "tests/windows/version_info.exe: the build with its tests makes it"


def notepad(text, bom=False):
    return ("\ufeff" if bom else "") + text.replace("\n", "\r\n")


@scratch.needs("dpkg-parsechangelog", "unzip", "zipinfo")
class CheckZip(unittest.TestCase):
    def setUp(self):
        self.tree = scratch.tree(self, "tests/install/check-zip", "CMakeLists.txt", "LICENSE",
                                 "packaging/windows/README.txt",
                                 files={"packaging/changelog": scratch.MOVED_CHANGELOG})

    def source(self, path):
        with open(os.path.join(self.tree, path), encoding="utf-8") as file:
            return file.read()

    def check(self, epoch=scratch.MOVED_TIMESTAMP, readme=None, env=None):
        """check-zip on a zip of entries dated EPOCH, its README the source's
        filled in by the changelog unless README is given."""
        if readme is None:
            readme = self.source("packaging/windows/README.txt").replace(
                "@RELEASE_VERSION@", scratch.MOVED_VERSION).replace("@RELEASE_DATE@", scratch.MOVED_DAY)
        build = os.path.join(self.tree, "zip")
        os.makedirs(build, exist_ok=True)
        with zipfile.ZipFile(os.path.join(build, NAME + ".zip"), "w") as made:
            for name, text in (("LICENSE.txt", notepad(self.source("LICENSE"))),
                               ("README.txt", notepad(readme, bom=True)), ("complex-calculator.exe", "MZ")):
                entry = zipfile.ZipInfo(f"{NAME}/{name}", time.gmtime(epoch)[:6])
                entry.external_attr = 0o100644 << 16
                made.writestr(entry, text.encode())
        return scratch.run(["tests/install/check-zip", build, "win64", os.path.join(self.tree, "tests-build")],
                           cwd=self.tree, env={"SOURCE_DATE_EPOCH": "", **(env or {})})

    def test_a_zip_dated_and_versioned_by_the_changelog_or_the_caller_passes(self):
        for case, epoch, env in (("the changelog's", scratch.MOVED_TIMESTAMP, {}),
                                 ("the caller's", EPOCH, {"SOURCE_DATE_EPOCH": str(EPOCH)})):
            with self.subTest(time=case):
                status, output = self.check(epoch, env=env)
                self.assertEqual(status, 1, output)
                self.assertRegex(output, f"(?m)^zip: no .*{AT_THE_RESOURCE}$")
                self.assertEqual(output.count("zip: "), 1, output)

    def test_entries_dated_otherwise_fail(self):
        now = int(time.time())
        cases = {"now": (now, {}), "two seconds later": (scratch.MOVED_TIMESTAMP + 2, {}),
                 "the changelog's, where the caller names another": (scratch.MOVED_TIMESTAMP,
                                                                     {"SOURCE_DATE_EPOCH": str(EPOCH)})}
        for case, (epoch, env) in cases.items():
            with self.subTest(time=case):
                status, output = self.check(epoch, env=env)
                self.assertEqual(status, 1, output)
                self.assertIn("zip: entries not dated ", output)

    def test_a_readme_whose_version_lines_were_written_by_hand_fails(self):
        # Written as the last release filled them in, and shipped as written.
        by_hand = self.source("packaging/windows/README.txt").replace(
            "@RELEASE_VERSION@", "1.0.0").replace("@RELEASE_DATE@", "2026-12-22")
        scratch.write(self.tree, "packaging/windows/README.txt", by_hand)
        status, output = self.check(readme=by_hand)
        self.assertEqual(status, 1, output)
        self.assertIn(f"zip: README.txt names no version {scratch.MOVED_VERSION} of {scratch.MOVED_DAY}", output)


if __name__ == "__main__":
    unittest.main()
