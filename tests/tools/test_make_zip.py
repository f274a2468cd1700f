"""tools/make-zip in scratch trees: the zip's bytes wherever it is made, and
its entries' times, by default the changelog's. The zip of a small project of
the same form (a preset, a file installed, CPack's ZIP) stands in for the
program's, which takes the Windows build."""

import os
import time
import unittest
import zipfile

import scratch

EPOCH = "1766275200"
PROJECT = {
    "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\nproject(zipped NONE)\n"
                      "install(FILES README.txt DESTINATION .)\n"
                      "set(CPACK_GENERATOR ZIP)\ninclude(CPack)\n",
    "CMakePresets.json": '{"version": 6, "configurePresets": [{"name": "zipped"}]}\n',
    "README.txt": "read me\n",
}


def make_zip(test, tree, build, env):
    """The path of the zip that make-zip made in BUILD."""
    status, output = scratch.run(["tools/make-zip", "zipped", build], cwd=tree, env=env)
    test.assertEqual(status, 0, output)
    [name] = [name for name in os.listdir(build) if name.endswith(".zip")]
    return os.path.join(build, name)


class TimeZone(unittest.TestCase):
    def test_the_zip_has_the_same_bytes_in_every_time_zone(self):
        tree = scratch.tree(self, "tools/make-zip", "tools/build-folder.sh", files=PROJECT)
        zips = {}
        for zone in ("UTC", "Asia/Vladivostok", "America/Los_Angeles"):
            build = os.path.join(tree, "build-" + zone.replace("/", "-"))
            with open(make_zip(self, tree, build, {"TZ": zone, "SOURCE_DATE_EPOCH": EPOCH}), "rb") as made:
                zips[zone] = made.read()
        self.assertEqual(zips["Asia/Vladivostok"], zips["UTC"])
        self.assertEqual(zips["America/Los_Angeles"], zips["UTC"])


@scratch.needs("dpkg-parsechangelog")
class EntryTimes(unittest.TestCase):
    def test_entries_are_dated_by_the_changelog_unless_the_caller_says(self):
        tree = scratch.tree(self, "tools/make-zip", "tools/build-folder.sh",
                            files={**PROJECT, "packaging/changelog": scratch.MOVED_CHANGELOG})
        # (Empty, as a caller that sets none: the tests may run with one set.)
        cases = {"the changelog's": ({"SOURCE_DATE_EPOCH": ""}, scratch.MOVED_TIMESTAMP),
                 "the caller's": ({"SOURCE_DATE_EPOCH": EPOCH}, int(EPOCH))}
        for case, (env, epoch) in cases.items():
            with self.subTest(time=case):
                made = make_zip(self, tree, os.path.join(tree, "build"), {"TZ": "Asia/Vladivostok", **env})
                with zipfile.ZipFile(made) as made:
                    self.assertEqual({entry.date_time for entry in made.infolist()},
                                     {time.gmtime(epoch)[:6]})


if __name__ == "__main__":
    unittest.main()
