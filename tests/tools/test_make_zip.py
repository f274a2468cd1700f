"""tools/make-zip in scratch trees: what it refuses to remove, and the zip's
bytes wherever it is made. The zip of a small project of the same form (a
preset, a file installed, CPack's ZIP) stands in for the program's, which
takes the Windows build."""

import os
import unittest

import scratch

EPOCH = "1766275200"
PROJECT = {
    "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\nproject(zipped NONE)\n"
                      "install(FILES README.txt DESTINATION .)\n"
                      "set(CPACK_GENERATOR ZIP)\ninclude(CPack)\n",
    "CMakePresets.json": '{"version": 6, "configurePresets": [{"name": "zipped"}]}\n',
    "README.txt": "read me\n",
}


class BuildFolder(unittest.TestCase):
    def test_a_folder_that_is_no_build_folder_is_refused_and_kept(self):
        # No preset here, so that a make-zip that went on would stop at once.
        tree = scratch.tree(self, "tools/make-zip")
        folder = os.path.join(tree, "kept")
        scratch.write(folder, "notes.txt", "kept\n")
        scratch.write(folder, "sub/more.txt", "kept too\n")
        status, output = scratch.run(["tools/make-zip", "windows", folder], cwd=tree,
                                     env={"SOURCE_DATE_EPOCH": EPOCH})
        self.assertEqual(status, 1, output)
        self.assertIn(f"make-zip: {folder} is not a build folder; name a new one", output)
        self.assertEqual(sorted(os.path.relpath(os.path.join(top, name), folder)
                                for top, _, names in os.walk(folder) for name in names),
                         ["notes.txt", "sub/more.txt"])


class TimeZone(unittest.TestCase):
    def test_the_zip_has_the_same_bytes_in_every_time_zone(self):
        tree = scratch.tree(self, "tools/make-zip", files=PROJECT)
        zips = {}
        for zone in ("UTC", "Asia/Vladivostok", "America/Los_Angeles"):
            build = os.path.join(tree, "build-" + zone.replace("/", "-"))
            status, output = scratch.run(["tools/make-zip", "zipped", build], cwd=tree,
                                         env={"TZ": zone, "SOURCE_DATE_EPOCH": EPOCH})
            self.assertEqual(status, 0, output)
            [name] = [name for name in os.listdir(build) if name.endswith(".zip")]
            with open(os.path.join(build, name), "rb") as made:
                zips[zone] = made.read()
        self.assertEqual(zips["Asia/Vladivostok"], zips["UTC"])
        self.assertEqual(zips["America/Los_Angeles"], zips["UTC"])


if __name__ == "__main__":
    unittest.main()
