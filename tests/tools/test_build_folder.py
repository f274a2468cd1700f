"""The build folder that tools/build-package and tools/make-zip make afresh, in
a scratch tree with no project, so that each stops soon after making it: a
folder that they did not make and that holds anything is refused and kept,
whatever it holds; a missing, an empty or a marked one is made afresh."""

import os
import unittest

import scratch

MARK = ".made-by-tools-build-package-or-make-zip"
# Each tool's arguments before the folder.
TOOLS = {"build-package": [], "make-zip": ["windows"]}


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
        # A CMake build folder of another project passes for none of theirs.
        held = ({"notes.txt": "kept\n"},
                {"CMakeCache.txt": "# another project's\n", "sub/more.txt": "kept too\n"})
        for tool in TOOLS:
            for files in held:
                with self.subTest(tool=tool, files=sorted(files)):
                    folder = os.path.join(self.tree, "kept-" + tool + str(len(files)))
                    for path, text in files.items():
                        scratch.write(folder, path, text)
                    status, output = self.make(tool, folder)
                    self.assertEqual(status, 1, output)
                    self.assertIn(f"{tool}: {folder} is neither empty nor a build folder that"
                                  " tools/build-package or tools/make-zip made; name a new one", output)
                    self.assertEqual(files_in(folder), sorted(files))

    def test_a_missing_an_empty_or_a_marked_folder_is_made_afresh(self):
        folders = {"missing": lambda folder: None, "empty": os.makedirs,
                   "marked": lambda folder: (scratch.write(folder, MARK, "made\n"),
                                             scratch.write(folder, "old/made.txt", "made before\n"))}
        for tool in TOOLS:
            for kind, make_folder in folders.items():
                with self.subTest(tool=tool, folder=kind):
                    folder = os.path.join(self.tree, f"{kind}-{tool}")
                    make_folder(folder)
                    status, output = self.make(tool, folder)
                    self.assertNotIn("name a new one", output)
                    self.assertIn(MARK, os.listdir(folder), output)
                    self.assertNotIn("old", os.listdir(folder))


if __name__ == "__main__":
    unittest.main()
