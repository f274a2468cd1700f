"""The first step of tests/install/check-deb, the package's version and dates,
in a scratch tree of the check, the manual pages and a changelog of another
version, day and year, on packages made here of the pages with dpkg-deb: one
that the changelog versions and dates (or the caller's SOURCE_DATE_EPOCH)
passes it, in any time zone; one of another version, with either page of
another version or day, or with files dated otherwise, to the second, fails."""

import gzip
import os
import shutil
import subprocess
import unittest

import scratch
from dated_release import CHANGELOG, DAY, TIMESTAMP, VERSION, WEST, ZONES

EPOCH = 1766275200
ENGLISH, RUSSIAN = "man/complex-calculator.1", "man/ru/complex-calculator.1"
NEXT_STEP = "--- manual pages"


@scratch.needs("dpkg-parsechangelog", "dpkg-deb")
class VersionAndDates(unittest.TestCase):
    def setUp(self):
        self.tree = scratch.tree(self, "tests/install/check-deb", ENGLISH, RUSSIAN,
                                 files={"packaging/changelog": CHANGELOG})

    def check(self, version=VERSION, pages=None, epoch=TIMESTAMP, env=None, zone=WEST):
        """check-deb, in time zone ZONE, on a package of VERSION whose pages
        name the version and day that PAGES gives for them (by default the
        changelog's), its files dated EPOCH."""
        root, build = os.path.join(self.tree, "root"), os.path.join(self.tree, "build")
        for folder in (root, build):
            shutil.rmtree(folder, ignore_errors=True)
        scratch.write(root, "DEBIAN/control", f"Package: complex-calculator\nVersion: {version}\n"
                      "Architecture: amd64\nMaintainer: Test <test@example.net>\nDescription: a test\n")
        for page in (ENGLISH, RUSSIAN):
            page_version, page_date = (pages or {}).get(page, (VERSION, DAY))
            with open(os.path.join(self.tree, page), encoding="utf-8") as source:
                text = source.read().replace("@RELEASE_VERSION@", page_version).replace("@RELEASE_DATE@", page_date)
            installed = os.path.join(root, "usr/share", os.path.dirname(page), "man1/complex-calculator.1.gz")
            os.makedirs(os.path.dirname(installed), exist_ok=True)
            with gzip.open(installed, "wt", encoding="utf-8") as file:
                file.write(text)
        for top, _, files in os.walk(root, topdown=False):
            for path in [os.path.join(top, name) for name in files] + [top]:
                os.utime(path, (epoch, epoch))
        os.makedirs(build)
        # dpkg-deb takes no file time after SOURCE_DATE_EPOCH, or after now.
        subprocess.run(["dpkg-deb", "--root-owner-group", "-b", root,
                        os.path.join(build, f"complex-calculator_{version}_amd64.deb")],
                       check=True, capture_output=True, env={**os.environ, "SOURCE_DATE_EPOCH": str(epoch)})
        status, output = scratch.run(["tests/install/check-deb", "build"], cwd=self.tree,
                                     env={"SOURCE_DATE_EPOCH": "", "TZ": zone, **(env or {})})
        return output.split(NEXT_STEP)[0], NEXT_STEP in output

    def test_a_package_that_the_changelog_or_the_caller_dates_passes_in_any_zone(self):
        for case, epoch, env in (("the changelog's", TIMESTAMP, {}),
                                 ("the caller's", EPOCH, {"SOURCE_DATE_EPOCH": str(EPOCH)})):
            for zone in ZONES:
                with self.subTest(time=case, zone=zone):
                    before, passed = self.check(epoch=epoch, env=env, zone=zone)
                    self.assertTrue(passed, before)
                    self.assertNotIn("package: ", before)

    def test_a_package_of_another_version_or_date_fails(self):
        def not_dated(page):
            return f"{page}.gz is not dated {DAY} for version {VERSION}: .TH COMPLEX-CALCULATOR 1 "

        files_not_dated = "package: files not dated 2024-02-01 01:30:00: "
        cases = {"a package of another version": ({"version": "1.0.0"},
                                                  f"package: Version 1.0.0 is not the changelog's {VERSION}"),
                 "pages of the last release's day": ({"pages": {ENGLISH: (VERSION, "2026-12-22"),
                                                                RUSSIAN: (VERSION, "2026-12-22")}},
                                                     not_dated("/man1/complex-calculator.1")),
                 "pages of another version": ({"pages": {ENGLISH: ("1.0.0", DAY), RUSSIAN: ("1.0.0", DAY)}},
                                              not_dated("/man1/complex-calculator.1")),
                 "the Russian page of another version": ({"pages": {RUSSIAN: ("1.0.0", DAY)}},
                                                         not_dated("/ru/man1/complex-calculator.1")),
                 "the Russian page of the day before": ({"pages": {RUSSIAN: (VERSION, "2024-01-31")}},
                                                        not_dated("/ru/man1/complex-calculator.1")),
                 "files two seconds early": ({"epoch": TIMESTAMP - 2}, files_not_dated),
                 "files of the changelog's time, the caller naming another":
                     ({"env": {"SOURCE_DATE_EPOCH": str(EPOCH)}}, "package: files not dated 2025-12-21 00:00:00: ")}
        for case, (made, error) in cases.items():
            with self.subTest(case=case):
                before, passed = self.check(**made)
                self.assertFalse(passed, before)
                self.assertIn(error, before)


if __name__ == "__main__":
    unittest.main()
