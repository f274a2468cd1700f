"""tools/build-package in a scratch tree: the package's file times, by default
the changelog's, the caller's SOURCE_DATE_EPOCH where it names one. The
package of a small project of the same form (a file installed, CPack's DEB)
stands in for the program's."""

import glob
import io
import os
import subprocess
import tarfile
import unittest

import scratch

EPOCH = 1766275200
PROJECT = {
    "CMakeLists.txt": "cmake_minimum_required(VERSION 3.25)\nproject(packaged VERSION 2.3.4 LANGUAGES NONE)\n"
                      "install(FILES README.txt DESTINATION share/doc/packaged)\n"
                      "set(CPACK_PACKAGE_CONTACT \"Test <test@example.net>\")\n"
                      "set(CPACK_GENERATOR DEB)\ninclude(CPack)\n",
    "README.txt": "read me\n",
    "packaging/changelog": scratch.MOVED_CHANGELOG,
}


def file_times(deb):
    """The times of the files and folders that DEB installs."""
    members = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], check=True, capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(members)) as archive:
        return {member.mtime for member in archive.getmembers()}


@scratch.needs("dpkg-parsechangelog", "dpkg-buildflags")
class FileTimes(unittest.TestCase):
    def test_files_are_dated_by_the_changelog_unless_the_caller_says(self):
        tree = scratch.tree(self, "tools/build-package", "tools/build-folder.sh", files=PROJECT)
        # (Empty, as a caller that sets none: the tests may run with one set.)
        cases = {"the changelog's": ("", scratch.MOVED_TIMESTAMP), "the caller's": (str(EPOCH), EPOCH)}
        for case, (given, epoch) in cases.items():
            with self.subTest(time=case):
                build = os.path.join(tree, "build")
                status, output = scratch.run(["tools/build-package", build], cwd=tree,
                                             env={"SOURCE_DATE_EPOCH": given})
                self.assertEqual(status, 0, output)
                [deb] = glob.glob(os.path.join(build, "*.deb"))
                self.assertEqual(file_times(deb), {epoch})


@scratch.needs("dpkg-parsechangelog", "dpkg-buildflags")
class OlderFolder(unittest.TestCase):
    def test_a_folder_it_made_before_it_marked_its_own_is_made_afresh(self):
        tree = scratch.tree(self, "tools/build-package", "tools/build-folder.sh", files=PROJECT)
        build = os.path.join(tree, "build-package")
        self.assertEqual(scratch.run(["tools/build-package", build], cwd=tree)[0], 0)
        # As it was left by the tool before it marked its folders.
        os.remove(os.path.join(build, ".made-by-tools-build-package-or-make-zip"))
        scratch.write(build, "old/made.txt", "made before\n")
        status, output = scratch.run(["tools/build-package", build], cwd=tree)
        self.assertEqual(status, 0, output)
        self.assertFalse(os.path.exists(os.path.join(build, "old")))
        self.assertEqual(len(glob.glob(os.path.join(build, "*.deb"))), 1)


if __name__ == "__main__":
    unittest.main()
