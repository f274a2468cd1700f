"""The build folder that tools/build-package and tools/make-zip make afresh, in
a scratch tree with no project, so that each stops soon after making it: a
folder that they did not make and that holds anything, or a file in its place,
is refused and kept, whatever it holds; a missing, an empty or a marked one is
made afresh, and so is one that they made before they marked theirs. A
Windows suite, whose zip make-zip makes last, refuses such a folder before it
builds anything."""

import os
import unittest

import scratch

MARK = ".made-by-tools-build-package-or-make-zip"
# Each tool's arguments before the folder.
TOOLS = {"build-package": [], "make-zip": ["windows"]}
# The lines of CMake's cache that tell a folder that the tools made before
# they marked theirs: CMake run on the tree ({tree}), with the C++ flags that
# map the build folder's own path ({folder}) away.
OLD_CACHE = ("CMAKE_CXX_FLAGS:STRING=-O2 -ffile-prefix-map={tree}=. -ffile-prefix-map={folder}=.\n"
             "CMAKE_HOME_DIRECTORY:INTERNAL={tree}\n")


def files_in(folder):
    return sorted(os.path.relpath(os.path.join(top, name), folder)
                  for top, _, names in os.walk(folder) for name in names)


class BuildFolder(unittest.TestCase):
    def setUp(self):
        self.tree = scratch.tree(self, "tools/build-folder.sh", *("tools/" + tool for tool in TOOLS))

    def make(self, tool, folder):
        return scratch.run(["tools/" + tool, *TOOLS[tool], folder], cwd=self.tree,
                           env={"SOURCE_DATE_EPOCH": "1766275200"})

    def test_a_folder_that_they_did_not_make_is_refused_and_kept(self):
        other = os.path.join(self.tree, "other")
        held = {
            "a file": {},
            "notes": {"notes.txt": "kept\n"},
            # A CMake build folder of another project passes for none of theirs.
            "another project's build": {"CMakeCache.txt": "# another project's\n", "sub/more.txt": "kept too\n"},
            "this tree's build, by hand": {"CMakeCache.txt": f"CMAKE_HOME_DIRECTORY:INTERNAL={self.tree}\n"},
            "their build of another tree": {"CMakeCache.txt": OLD_CACHE.replace("{tree}", other)},
            "their build of another folder": {"CMakeCache.txt": OLD_CACHE.replace("{folder}", other)},
        }
        for tool in TOOLS:
            for case, files in held.items():
                with self.subTest(tool=tool, case=case):
                    folder = os.path.join(self.tree, f"kept-{tool}-{case.replace(' ', '-')}")
                    if not files:
                        scratch.write(self.tree, folder, "a file, not a folder\n")
                    for path, text in files.items():
                        scratch.write(folder, path, text.format(tree=self.tree, folder=folder))
                    status, output = self.make(tool, folder)
                    self.assertEqual(status, 1, output)
                    self.assertIn(f"{tool}: {folder} is neither empty nor a build folder that tools/build-package"
                                  " or tools/make-zip made; move it away, or name another folder", output)
                    if files:
                        self.assertEqual(files_in(folder), sorted(files))
                    else:
                        with open(folder) as file:
                            self.assertEqual(file.read(), "a file, not a folder\n")

    def test_a_missing_an_empty_a_marked_or_an_older_folder_of_theirs_is_made_afresh(self):
        def made_before_the_mark(folder):
            scratch.write(folder, "CMakeCache.txt", OLD_CACHE.format(tree=self.tree, folder=folder))
            scratch.write(folder, "old/made.txt", "made before\n")

        folders = {"missing": lambda folder: None, "empty": os.makedirs,
                   "marked": lambda folder: (scratch.write(folder, MARK, "made\n"),
                                             scratch.write(folder, "old/made.txt", "made before\n")),
                   "made before the mark": made_before_the_mark}
        for tool in TOOLS:
            for kind, make_folder in folders.items():
                with self.subTest(tool=tool, folder=kind):
                    folder = os.path.join(self.tree, f"{kind.replace(' ', '-')}-{tool}")
                    make_folder(folder)
                    status, output = self.make(tool, folder)
                    self.assertNotIn("move it away", output)
                    self.assertIn(MARK, os.listdir(folder), output)
                    self.assertNotIn("old", os.listdir(folder))


# What a Windows suite runs before its zip, each a stub that says it ran.
RAN = "#!/bin/sh\necho \"$(basename \"$0\") ran\"\n"


class WindowsSuite(unittest.TestCase):
    def test_a_zip_folder_that_is_not_theirs_is_refused_before_the_build(self):
        tree = scratch.tree(self, "tools/build-folder.sh", "tools/build-and-test-windows")
        for stub in ("tools/expected-results", "tools/build-and-test", "stubs/wineserver", "stubs/wineboot"):
            scratch.write(tree, stub, RAN, 0o755)
        folder = os.path.join(tree, "build-windows", "zip")
        scratch.write(folder, "notes.txt", "kept\n")
        status, output = scratch.run(["tools/build-and-test-windows", "windows", "build-windows", "win64"],
                                     tree, env={"PATH": f"{tree}/stubs:{os.environ['PATH']}"})
        self.assertEqual((status, output),
                         (1, f"make-zip: {folder} is neither empty nor a build folder that tools/build-package"
                             " or tools/make-zip made; move it away, or name another folder\n"))
        self.assertEqual(files_in(folder), ["notes.txt"])


if __name__ == "__main__":
    unittest.main()
