"""The modes step of tests/install/check-tarball, in a scratch clone that
holds it: a tarball of the commit with the modes a release gives passes it,
and one with a single member's mode changed fails it."""

import io
import os
import subprocess
import tarfile
import unittest

import scratch

NAME = "complex-calculator-1.0.0"
MODES_DIFFER = "tarball: the files' modes are not 644 and 755 as committed"


def with_mode(tarball, member, mode):
    """TARBALL's bytes with MEMBER's mode changed."""
    changed = io.BytesIO()
    with tarfile.open(fileobj=io.BytesIO(tarball)) as source, \
            tarfile.open(fileobj=changed, mode="w:gz") as target:
        for info in source.getmembers():
            if info.name.rstrip("/") == f"{NAME}/{member}":
                info.mode = mode
            target.addfile(info, source.extractfile(info) if info.isfile() else None)
    return changed.getvalue()


@scratch.needs("git")
class Modes(unittest.TestCase):
    def setUp(self):
        self.clone = scratch.tree(self, "tests/install/check-tarball",
                                  files={"docs/README.md": "read me\n"})
        scratch.commit(self.clone)
        self.tarball = subprocess.run(
            f"git -c tar.umask=022 archive --format=tar --prefix={NAME}/ HEAD | gzip -9n",
            shell=True, cwd=self.clone, check=True, capture_output=True).stdout

    def check(self, tarball):
        path = os.path.join(self.clone, NAME + ".tar.gz")
        with open(path, "wb") as file:
            file.write(tarball)
        return scratch.run(["tests/install/check-tarball", path], cwd=self.clone)

    def test_the_modes_a_release_gives_pass(self):
        status, output = self.check(self.tarball)
        self.assertNotIn("tarball: ", output.split("--- where there is no git")[0])
        self.assertIn("--- where there is no git", output)

    def test_a_member_of_another_mode_fails(self):
        cases = [("docs/README.md", 0o664, MODES_DIFFER),
                 ("tests/install/check-tarball", 0o644, MODES_DIFFER),
                 ("docs", 0o775, "tarball: folders not 755: drwxrwxr-x")]
        for member, mode, error in cases:
            with self.subTest(member=member, mode=oct(mode)):
                status, output = self.check(with_mode(self.tarball, member, mode))
                self.assertEqual(status, 1, output)
                self.assertIn(error, output)
                self.assertNotIn("--- where there is no git", output)


if __name__ == "__main__":
    unittest.main()
