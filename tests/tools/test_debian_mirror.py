"""tools/debian-mirror in a scratch tree, with a stub apt-get that lists the
archives of a machine's sources: the one of this machine's own release is
said, and a machine whose apt names none for it is told so, and the script
fails; and the roots made from that archive (tools/cross-root,
tools/trixie-root) stop there, not a command later."""

import os
import unittest

import scratch

# apt-get indextargets --format '$(REPO_URI) $(RELEASE)', one line an index.
APT_GET = """#!/usr/bin/env bash
[[ $1 == indextargets ]] || exit 99
cat "$(dirname "$0")/../targets"
"""


def this_release():
    with open("/etc/os-release", encoding="utf-8") as release:
        return next(line.split("=", 1)[1].strip() for line in release
                    if line.startswith("VERSION_CODENAME="))


class DebianMirror(unittest.TestCase):
    def mirror(self, targets):
        tree = scratch.tree(self, "tools/debian-mirror", files={"targets": targets})
        scratch.write(tree, "stubs/apt-get", APT_GET, 0o755)
        return scratch.run(["tools/debian-mirror"], tree,
                           env={"PATH": f"{tree}/stubs:{os.environ['PATH']}"})

    def test_the_archive_of_this_machines_release_is_said(self):
        release = this_release()
        targets = (f"http://security.example.net/debian-security/ {release}-security\n"
                   f"http://mirror.example.net/debian/ {release}-updates\n"
                   f"http://mirror.example.net/debian/ {release}\n"
                   f"http://other.example.net/debian/ {release}\n")
        self.assertEqual(self.mirror(targets), (0, "http://mirror.example.net/debian/\n"))

    def test_no_archive_for_this_machines_release_is_said_and_fails(self):
        release = this_release()
        for case, targets in (("no sources", ""),
                              ("only its updates and another release's",
                               f"http://mirror.example.net/debian/ {release}-security\n"
                               "http://mirror.example.net/debian/ another\n")):
            with self.subTest(case=case):
                self.assertEqual(self.mirror(targets), (
                    1, f"debian-mirror: this machine's apt names no archive for its release, '{release}' "
                    "(apt-get indextargets); add one to its sources and run apt-get update\n"))


# What the roots would fetch with, recorded: none of it may run.
FETCHER = """#!/usr/bin/env bash
echo "$(basename "$0") $*" >>"$(dirname "$0")/../fetched"
"""


class RootsWithoutAnArchive(unittest.TestCase):
    def test_a_root_stops_where_apt_names_no_archive(self):
        for script, arguments in (("tools/cross-root", ["arm64", "root", "trixie"]),
                                  ("tools/trixie-root", ["root"])):
            with self.subTest(script=script):
                tree = scratch.tree(self, script, "tools/debian-mirror", files={"targets": ""})
                scratch.write(tree, "stubs/apt-get", APT_GET, 0o755)
                for fetcher in ("mmdebstrap", "dpkg-architecture"):
                    scratch.write(tree, f"stubs/{fetcher}", FETCHER, 0o755)
                status, output = scratch.run([script, *arguments], tree,
                                             env={"PATH": f"{tree}/stubs:{os.environ['PATH']}"})
                self.assertEqual(status, 1, output)
                self.assertIn("debian-mirror: this machine's apt names no archive", output)
                self.assertFalse(os.path.exists(os.path.join(tree, "fetched")), output)


if __name__ == "__main__":
    unittest.main()
