"""tests/install/check-zip's steps before the version resource, which needs
the Windows build, in a scratch tree of the check, the project's texts and a
changelog of another version, day and year, on zips made here: one as
make-zip makes it gets as far as the resource, in any time zone; one whose
entries are not dated by the changelog (nor by the caller's
SOURCE_DATE_EPOCH), or whose README's version lines were written by hand or
left out, fails."""

import os
import struct
import time
import unittest
import zipfile

import scratch
from dated_release import CHANGELOG, DAY, TIMESTAMP, VERSION, WEST, ZONES

NAME = f"complex-calculator-{VERSION}-win64"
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
                                 files={"packaging/changelog": CHANGELOG})

    def source(self, path):
        with open(os.path.join(self.tree, path), encoding="utf-8") as file:
            return file.read()

    def check(self, epoch=TIMESTAMP, readme=None, env=None, zone=WEST):
        """check-zip, in time zone ZONE, on a zip of entries dated EPOCH, its
        README the source's filled in by the changelog unless README is
        given."""
        if readme is None:
            readme = self.source("packaging/windows/README.txt").replace(
                "@RELEASE_VERSION@", VERSION).replace("@RELEASE_DATE@", DAY)
        build = os.path.join(self.tree, "zip")
        os.makedirs(build, exist_ok=True)
        with zipfile.ZipFile(os.path.join(build, NAME + ".zip"), "w") as made:
            for name, text in (("LICENSE.txt", notepad(self.source("LICENSE"))),
                               ("README.txt", notepad(readme, bom=True)), ("complex-calculator.exe", "MZ")):
                # As cpack makes them under make-zip's TZ=UTC: the DOS time
                # in UTC, and the Unix time, which unzip shows in local time.
                entry = zipfile.ZipInfo(f"{NAME}/{name}", time.gmtime(epoch)[:6])
                entry.extra = struct.pack("<HHBl", 0x5455, 5, 1, epoch)
                entry.external_attr = 0o100644 << 16
                made.writestr(entry, text.encode())
        return scratch.run(["tests/install/check-zip", build, "win64", os.path.join(self.tree, "tests-build")],
                           cwd=self.tree, env={"SOURCE_DATE_EPOCH": "", "TZ": zone, **(env or {})})

    def test_a_zip_dated_and_versioned_by_the_changelog_or_the_caller_passes_in_any_zone(self):
        for case, epoch, env in (("the changelog's", TIMESTAMP, {}),
                                 ("the caller's", EPOCH, {"SOURCE_DATE_EPOCH": str(EPOCH)})):
            for zone in ZONES:
                with self.subTest(time=case, zone=zone):
                    status, output = self.check(epoch, env=env, zone=zone)
                    self.assertEqual(status, 1, output)
                    self.assertRegex(output, f"(?m)^zip: no .*{AT_THE_RESOURCE}$")
                    self.assertEqual(output.count("zip: "), 1, output)

    def test_entries_dated_otherwise_fail(self):
        now = int(time.time())
        cases = {"now": (now, {}), "two seconds later": (TIMESTAMP + 2, {}),
                 "the changelog's, where the caller names another": (TIMESTAMP,
                                                                     {"SOURCE_DATE_EPOCH": str(EPOCH)})}
        for case, (epoch, env) in cases.items():
            with self.subTest(time=case):
                status, output = self.check(epoch, env=env)
                self.assertEqual(status, 1, output)
                self.assertIn("zip: entries not dated ", output)

    def test_a_readme_whose_version_lines_were_written_by_hand_or_left_out_fails(self):
        source = self.source("packaging/windows/README.txt")
        russian, english = "Версия @RELEASE_VERSION@ от @RELEASE_DATE@\n", "Version @RELEASE_VERSION@ of @RELEASE_DATE@\n"
        # Each as the source would ship it, filled in as the build fills it.
        cases = {"by hand, as the last release filled them in": (
                     source.replace("@RELEASE_VERSION@", "1.0.0").replace("@RELEASE_DATE@", "2026-12-22"),
                     f"Версия {VERSION} от {DAY}"),
                 "the Russian line left out": (source.replace(russian, ""), f"Версия {VERSION} от {DAY}"),
                 "the English line left out": (source.replace(english, ""), f"Version {VERSION} of {DAY}")}
        for case, (text, line) in cases.items():
            with self.subTest(case=case):
                self.assertNotEqual(text, source)
                scratch.write(self.tree, "packaging/windows/README.txt", text)
                status, output = self.check(readme=text.replace("@RELEASE_VERSION@", VERSION).replace(
                    "@RELEASE_DATE@", DAY))
                self.assertEqual(status, 1, output)
                self.assertIn(f'zip: README.txt names no version {VERSION} of {DAY}: no line "{line}"', output)

if __name__ == "__main__":
    unittest.main()
