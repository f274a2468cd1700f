"""tests/install/check-man-cache, which the package check runs, on the English
manual page of the source tree as the package installs it: it passes; it fails
where man keeps no page, and says why where the orders' words differ."""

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


@scratch.needs("man", "setpriv")
class ManCache(unittest.TestCase):
    def check(self, extra="", cache_usable=True):
        tree = scratch.tree(self, "tests/install/check-man-cache")
        # man may read it as another user.
        os.chmod(tree, 0o755)
        with open(os.path.join(scratch.SOURCE_DIR, "man/complex-calculator.1"),
                  encoding="ascii") as source:
            page = source.read().replace("@PROJECT_VERSION@", "1.0.0") + extra
        os.makedirs(os.path.join(tree, os.path.dirname(PAGE)))
        with gzip.open(os.path.join(tree, PAGE), "wt", encoding="ascii") as installed:
            installed.write(page)
        cache = os.path.join(tree, "cache")
        os.makedirs(os.path.join(cache, "cat1"))
        command = ["tests/install/check-man-cache", os.path.join(tree, "usr/share/man"), cache]
        if not cache_usable:
            # A cache that its reader cannot write; root writes anywhere, so
            # another user reads there.
            os.chmod(os.path.join(cache, "cat1"), 0o555)
            if os.geteuid() == 0:
                command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command
        return scratch.run(command, cwd=tree)

    def test_the_page_passes(self):
        status, output = self.check()
        self.assertEqual(status, 0, output)

    def test_a_cache_that_keeps_no_page_fails(self):
        status, output = self.check(cache_usable=False)
        self.assertEqual(status, 1, output)
        self.assertIn(NOT_IN_USE, output)

    def test_words_that_differ_are_shown_and_said(self):
        status, output = self.check(extra=UTF8_ONLY)
        self.assertEqual(status, 1, output)
        self.assertRegex(output, r"(?m)^>.* Said in UTF-8 alone\.$")
        self.assertIn(WORDS_DIFFER, output)


if __name__ == "__main__":
    unittest.main()
