"""tools/release's checks before it builds anything, in a scratch clone that
holds the script, a last release in dist/ and stand-ins for the builds: every
refusal builds nothing and keeps the last release; a release whose build fails
keeps it too; a whole one replaces it."""

import os
import re
import shlex
import subprocess
import unittest

import scratch

BUILD_STARTED = "build-started"
# Stands in for tools/build-package: any release that gets this far has
# passed every check made before building.
STAND_IN = f"#!/bin/sh\necho \"$@\" >{BUILD_STARTED}\nexit 1\n"
REAL = "Real Maintainer <real@example.net>"
# Every form in which cmake takes the maintainer, the two-word ones too.
FORMS = ([f"-DCALCULATOR_MAINTAINER={REAL}"], ["-D", f"CALCULATOR_MAINTAINER={REAL}"],
         ["-D", f"CALCULATOR_MAINTAINER:STRING={REAL}"])
DIFFERS = ("release: the working tree differs from the commit; commit first,"
           " for the source tarball is made of the commit")
UNTRACKED = ("release: files are neither committed nor ignored: notes.txt sources/; commit or"
             " remove them, for the source tarball is made of the commit")
LAST_RELEASE = {"complex-calculator_0.9.0_amd64.deb": "the last release\n", "SHA256SUMS": "its sums\n"}
# The Windows cross tools, which the native suite, that runs these tests,
# does not install: stand-ins where they are missing.
CROSS_TOOLS = ("x86_64-w64-mingw32-g++-posix", "x86_64-w64-mingw32-windres",
               "i686-w64-mingw32-g++-posix", "i686-w64-mingw32-windres")


def hacking_example():
    """The release command that HACKING.md gives as its example."""
    with open(os.path.join(scratch.SOURCE_DIR, "HACKING.md"), encoding="utf-8") as file:
        command = re.search(r"(?m)^tools/release (-DCALCULATOR_MAINTAINER=.*)$", file.read())
    return shlex.split(command.group(1))


@scratch.needs("git", "dpkg-parsechangelog")
class Release(unittest.TestCase):
    def setUp(self):
        self.clone = scratch.tree(self, "tools/release", "packaging/changelog", ".gitignore",
                                  files={"README.md": "committed\n"})
        scratch.write(self.clone, "tools/build-package", STAND_IN, mode=0o755)
        scratch.commit(self.clone)
        for name, text in LAST_RELEASE.items():
            scratch.write(self.clone, f"dist/{name}", text)
        self.tools = scratch.tree(self)
        for tool in CROSS_TOOLS:
            scratch.write(self.tools, tool, "#!/bin/sh\nexit 1\n", mode=0o755)

    def release(self, *options, path=None):
        path = path or f"{os.environ['PATH']}:{self.tools}"
        return scratch.run(["tools/release", *options], cwd=self.clone, env={"PATH": path})

    def dist(self):
        files = {}
        for name in os.listdir(os.path.join(self.clone, "dist")):
            with open(os.path.join(self.clone, "dist", name), "rb") as file:
                files[name] = file.read().decode(errors="replace")
        return files

    def assert_built_nothing(self, output):
        for name in (BUILD_STARTED, "build-release", "dist.new"):
            self.assertFalse(os.path.exists(os.path.join(self.clone, name)), output)
        self.assertEqual(self.dist(), LAST_RELEASE, output)

    def test_a_working_tree_that_differs_is_refused_before_building(self):
        def untracked():
            scratch.write(self.clone, "notes.txt", "not committed\n")
            scratch.write(self.clone, "sources/extra.cpp", "int extra;\n")
            # Ignored files are left alone: the build folders are.
            scratch.write(self.clone, ".git/info/exclude", "/ignored/\n")
            scratch.write(self.clone, "ignored/made.txt", "made\n")

        changes = {"modified": (lambda: scratch.write(self.clone, "README.md", "changed\n"), DIFFERS),
                   "staged": (lambda: (scratch.write(self.clone, "README.md", "staged\n"),
                                       scratch.run(["git", "add", "README.md"], self.clone)), DIFFERS),
                   "untracked": (untracked, UNTRACKED)}
        for change, (make, refusal) in changes.items():
            for form in FORMS:
                with self.subTest(change=change, form=form):
                    make()
                    status, output = self.release(*form)
                    self.assertEqual((status, output.strip()), (1, refusal))
                    self.assert_built_nothing(output)
            scratch.run(["git", "reset", "-q", "--hard"], self.clone)
            scratch.run(["git", "clean", "-qfd"], self.clone)

    def test_a_maintainer_not_named_or_not_in_debian_form_is_refused_before_building(self):
        cases = [([], 'release: name the maintainer: tools/release -DCALCULATOR_MAINTAINER="name <user@host>"'
                      " (or --test-build for a release that is not to be published)")]
        for maintainer in ("Name <address>", "Name user@host", "<user@host>", "Name <user@host> more"):
            refusal = f'release: CALCULATOR_MAINTAINER is not "name <user@host>": {maintainer}'
            cases += [([f"-DCALCULATOR_MAINTAINER={maintainer}"], refusal),
                      (["--test-build", f"-DCALCULATOR_MAINTAINER={maintainer}"], refusal)]
        for options, refusal in cases:
            with self.subTest(options=options):
                status, output = self.release(*options)
                self.assertEqual((status, output.strip()), (1, refusal))
                self.assert_built_nothing(output)

    def test_a_missing_tool_is_named_with_the_command_that_installs_it(self):
        # Every program on the PATH but one, as on a machine with only the
        # build's needs installed.
        path = scratch.tree(self)
        for folder in os.environ["PATH"].split(":") + [self.tools]:
            for name in os.listdir(folder) if os.path.isdir(folder) else ():
                if name != "dpkg-parsechangelog" and not os.path.lexists(os.path.join(path, name)):
                    os.symlink(os.path.join(folder, name), os.path.join(path, name))
        status, output = self.release(*FORMS[0], path=path)
        self.assertEqual((status, output.strip()), (
            1, "release: not installed: dpkg-parsechangelog; run tools/install-test-deps release as root,"
               " which installs what a release needs."))
        self.assert_built_nothing(output)

    def test_a_clean_clone_with_a_real_maintainer_goes_on_to_build_and_keeps_the_last_release_if_it_fails(self):
        example = hacking_example()
        for form, maintainer in [(form, REAL) for form in FORMS] + [(example, example[0].split("=", 1)[1])]:
            with self.subTest(form=form):
                status, output = self.release(*form)
                self.assertEqual(status, 1, output)
                with open(os.path.join(self.clone, BUILD_STARTED), encoding="utf-8") as started:
                    self.assertIn(maintainer, started.read())
                os.remove(os.path.join(self.clone, BUILD_STARTED))
                self.assertEqual(self.dist(), LAST_RELEASE, output)
                self.assertFalse(os.path.exists(os.path.join(self.clone, "dist.new")), output)

    def test_a_whole_release_replaces_the_last_one(self):
        # The builds stood in for, and the package's reader and linter.
        scratch.write(self.clone, "tools/build-package", 'mkdir -p "$1" && echo deb >"$1"/complex-calculator_1.0.0_amd64.deb\n',
                      mode=0o755)
        scratch.write(self.clone, "tools/make-zip", 'mkdir -p "$2" && echo "$1" >"$2/complex-calculator-$1.zip"\n',
                      mode=0o755)
        scratch.commit(self.clone)
        scratch.write(self.tools, "dpkg-deb", f"#!/bin/sh\necho '{REAL}'\n", mode=0o755)
        scratch.write(self.tools, "lintian", "#!/bin/sh\n", mode=0o755)
        status, output = self.release(*FORMS[0], path=f"{self.tools}:{os.environ['PATH']}")
        self.assertEqual(status, 0, output)
        self.assertEqual(sorted(self.dist()), ["SHA256SUMS", "complex-calculator-1.0.0.tar.gz",
                                               "complex-calculator-windows-x86.zip", "complex-calculator-windows.zip",
                                               "complex-calculator_1.0.0_amd64.deb"])
        subprocess.run(["sha256sum", "--quiet", "-c", "SHA256SUMS"], cwd=os.path.join(self.clone, "dist"), check=True)
        self.assertFalse(os.path.exists(os.path.join(self.clone, "dist.new")), output)


if __name__ == "__main__":
    unittest.main()
