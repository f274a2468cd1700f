"""tests/install/check-man-cache, which the package check runs, on the English
manual page of the source tree as the package installs it: it passes; it fails
where man keeps no page, where the note on the Russian texts is not followed by
the first of them, where the C locale's reading is more than ASCII, and says
why where the orders' words differ."""

import gzip
import os
import unittest

import scratch

PAGE = "usr/share/man/man1/complex-calculator.1.gz"
NOT_IN_USE = "man cache: man kept no formatted page: the cache is not in use"
WORDS_DIFFER = "man cache: C after UTF-8: not the words of the page formatted in C"
# Said only where groff formats for UTF-8, so that the page man keeps from
# UTF-8 and converts differs from the page formatted in C.
UTF8_ONLY = ".if !'\\*[.T]'ascii' Said in UTF-8 alone.\n"
NOTE = "The texts are:\n"
# Stands in for man: the real one's reading, and in the C locale a letter
# beyond ASCII after it, where the page was formatted afresh (KEPT no) or
# taken from the cache (KEPT yes).
BEYOND_ASCII = """#!/bin/sh
kept=no
[ ! -s {cache}/cat1/complex-calculator.1.gz ] || kept=yes
/usr/bin/man "$@" || exit
[ "$LANG" != C ] || [ $kept != {kept} ] || printf 'caf\\303\\251\\n'
"""


@scratch.needs("man", "setpriv")
class ManCache(unittest.TestCase):
    def check(self, cache_usable=True, edit=lambda page: page, man=None):
        tree = scratch.tree(self, "tests/install/check-man-cache")
        # man may read it as another user.
        os.chmod(tree, 0o755)
        page = self.read_source().replace("@RELEASE_DATE@", "2026-12-22")
        page = edit(page.replace("@RELEASE_VERSION@", "1.0.0"))
        os.makedirs(os.path.join(tree, os.path.dirname(PAGE)))
        with gzip.open(os.path.join(tree, PAGE), "wt", encoding="ascii") as installed:
            installed.write(page)
        cache = os.path.join(tree, "cache")
        os.makedirs(os.path.join(cache, "cat1"))
        command = ["tests/install/check-man-cache", os.path.join(tree, "usr/share/man"), cache]
        env = {}
        if man:
            scratch.write(tree, "stub/man", man.replace("{cache}", cache), mode=0o755)
            env["PATH"] = os.path.join(tree, "stub") + ":/usr/bin:/bin"
        if not cache_usable:
            # A cache that its reader cannot write; root writes anywhere, so
            # another user reads there, with a temporary folder it may write
            # (TMPDIR may be one that only root writes).
            os.chmod(os.path.join(cache, "cat1"), 0o555)
            if os.geteuid() == 0:
                command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command
                env["TMPDIR"] = os.path.join(tree, "tmp")
                os.makedirs(env["TMPDIR"])
                os.chmod(env["TMPDIR"], 0o1777)
        return scratch.run(command, cwd=tree, env=env)

    def test_the_page_passes(self):
        status, output = self.check()
        self.assertEqual(status, 0, output)

    def test_a_cache_that_keeps_no_page_fails(self):
        status, output = self.check(cache_usable=False)
        self.assertEqual(status, 1, output)
        self.assertIn(NOT_IN_USE, output)

    def test_words_that_differ_are_shown_and_said(self):
        status, output = self.check(edit=lambda page: page + UTF8_ONLY)
        self.assertEqual(status, 1, output)
        self.assertRegex(output, r"(?m)^>.* Said in UTF-8 alone\.$")
        self.assertIn(WORDS_DIFFER, output)

    def test_a_note_not_followed_by_the_first_text_fails(self):
        self.assertIn(NOTE, self.read_source())
        status, output = self.check(edit=lambda page: page.replace(NOTE, NOTE + "Something else first.\n"))
        self.assertEqual(status, 1, output)
        self.assertIn("man cache: C, formatted first: the note on the Cyrillic is not in its place", output)

    def test_a_reading_in_the_c_locale_beyond_ascii_fails(self):
        for kept, reading in (("no", "C, formatted first"), ("yes", "C after UTF-8")):
            with self.subTest(reading=reading):
                status, output = self.check(man=BEYOND_ASCII.replace("{kept}", kept))
                self.assertEqual(status, 1, output)
                self.assertIn(f"man cache: {reading}: more than ASCII", output)

    @staticmethod
    def read_source():
        with open(os.path.join(scratch.SOURCE_DIR, "man/complex-calculator.1"), encoding="ascii") as source:
            return source.read()


if __name__ == "__main__":
    unittest.main()
