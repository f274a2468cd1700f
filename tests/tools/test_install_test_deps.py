"""tools/install-test-deps on the project's own table, in a scratch tree whose
dpkg, apt-get, locale and localedef are stubs that keep a machine's state in a
folder of the tree (world/), and whose tools/install-zig only notes that Zig
is there: what it says without root, what --print says, and that the command
it gives installs all that it said was missing. Nothing of this machine's own
packages or locales is looked at or changed."""

import os
import re
import subprocess
import unittest

import scratch

# Who runs a test that must not be root: as root, the user nobody.
NOBODY = 65534
SOURCES = ("tools/install-test-deps", "tools/suites.sh", "tools/suites.table", "tools/suites.packages")
LOCALES = ["ru_RU.UTF-8", "ru_RU.KOI8-R", "ru_RU.CP1251", "ru_RU.IBM866"]
# Each architecture that dpkg must know for the project's table: those of the
# cross suites with this machine's libraries, and i386 for Wine and the i386 suite.
ARCHITECTURES = ["arm64", "armel", "armhf", "i386", "mips64el", "mipsel", "ppc64el", "s390x"]

STUBS = {
    # dpkg-query -W -f='${Status}' PACKAGE: a package that dpkg knows of
    # but that is not installed (world/states: PACKAGE STATUS) is said so.
    "stubs/dpkg-query": """
        if grep -qxF -- "${!#}" "$world/installed" 2>/dev/null; then
          printf 'install ok installed'
        else
          state=$(sed -n "s/^${!#} //p" "$world/states" 2>/dev/null)
          [[ -n $state ]] || exit 1
          printf '%s' "$state"
        fi
        """,
    "stubs/dpkg": """
        case $1 in
          --print-foreign-architectures) cat "$world/architectures" 2>/dev/null || true ;;
          --add-architecture) echo "$2" >>"$world/architectures" ;;
          *) exit 99 ;;
        esac
        """,
    # Packages of another architecture are found only once the lists were
    # fetched with dpkg knowing it.
    "stubs/apt-get": """
        echo "$*" >>"$world/apt-get"
        if [[ $1 == update ]]; then cp "$world/architectures" "$world/lists" 2>/dev/null || true; exit 0; fi
        [[ $1 == install ]] || exit 99
        for package in "${@:2}"; do
          [[ $package != -* ]] || continue
          if [[ $package == *:* ]] && ! grep -qx "${package#*:}" "$world/lists" 2>/dev/null; then
            echo "E: Unable to locate package $package" >&2
            exit 100
          fi
          echo "$package" >>"$world/installed"
        done
        """,
    # LC_ALL=NAME locale charmap
    "stubs/locale": """
        [[ $1 == charmap ]] || exit 99
        if [[ -e $world/locales/$LC_ALL ]]; then echo "${LC_ALL#*.}"; else echo ANSI_X3.4-1968; fi
        """,
    # localedef -i ru_RU -f CHARSET NAME, which exits 1 as the real one does
    # on a mere warning, and makes none of those in world/unmakeable.
    "stubs/localedef": """
        if grep -qxF -- "${!#}" "$world/unmakeable" 2>/dev/null; then
          echo "localedef: cannot make ${!#}" >&2
          exit 4
        fi
        mkdir -p "$world/locales"
        touch "$world/locales/${!#}"
        exit 1
        """,
    # As where dpkg-dev is not installed.
    "stubs/dpkg-architecture": """
        echo "dpkg-architecture: command not found" >&2
        exit 127
        """,
    "tools/install-zig": """
        if [[ ${1:-} == --installed ]]; then [[ -e $world/zig ]]; exit; fi
        touch "$world/zig"
        echo /opt/zig
        """,
}


def table_rows():
    """The project's suites: (name, needs, command) for each row of its table."""
    with open(os.path.join(scratch.SOURCE_DIR, "tools/suites.table"), encoding="utf-8") as table:
        rows = [line.split("|") for line in table if line.strip() and not line.lstrip().startswith("#")]
    return [(row[0].strip(), row[2].split(), "|".join(row[3:-1]).strip()) for row in rows]


def without_root():
    return [name for name, needs, _ in table_rows() if "root" not in needs]


class Machine(unittest.TestCase):
    """A scratch tree with the project's table, on a machine that has nothing
    installed unless a test says so."""

    def setUp(self):
        self.tree = scratch.tree(self, *SOURCES)
        self.world = os.path.join(self.tree, "world")
        os.mkdir(self.world)
        for path, body in STUBS.items():
            lines = [line[8:] for line in body.splitlines()[1:]]
            scratch.write(self.tree, path, "#!/usr/bin/env bash\nworld=$(dirname \"$0\")/../world\n"
                          + "\n".join(lines), 0o755)

    def have(self, *packages, locales=()):
        scratch.write(self.tree, "world/installed", "".join(f"{package}\n" for package in packages))
        for locale in locales:
            scratch.write(self.tree, f"world/locales/{locale}", "")

    def deps(self, *args, as_root=False):
        """install-test-deps's status, standard output and standard error, run
        as root only where AS_ROOT says so."""
        command = ["tools/install-test-deps", *args]
        if as_root and os.geteuid() != 0:
            self.skipTest("installs as root only")
        if not as_root and os.geteuid() == 0:
            subprocess.run(["chown", "-R", f"{NOBODY}:{NOBODY}", self.tree], check=True)
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + command
        env = {**os.environ, "HOME": self.tree, "PATH": f"{self.tree}/stubs:{os.environ['PATH']}"}
        done = subprocess.run(command, cwd=self.tree, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=60)
        return done.returncode, done.stdout, done.stderr

    def printed(self, *suites):
        status, out, err = self.deps("--print", *suites)
        self.assertEqual((status, err), (0, ""))
        return out.splitlines()


class WithoutRoot(Machine):
    """What is missing, said in one sentence with the one command that installs it."""

    def test_on_a_bare_machine_all_that_is_missing_is_said_at_once(self):
        status, out, err = self.deps(*without_root())
        self.assertEqual((status, out), (2, ""), err)
        said = re.fullmatch(
            r"install-test-deps: every suite that runs without root \(all but package and trixie\) needs what is "
            r"not installed here: the packages ([^,]+), dpkg's architectures (.+), the locales (.+) and Zig "
            r"\(tools/install-zig\); as root, run: tools/install-test-deps\n", err)
        self.assertIsNotNone(said, err)
        packages, architectures, locales = (group.split() for group in said.groups())
        self.assertTrue({"dpkg-dev", "g++-aarch64-linux-gnu", "g++-i686-linux-gnu", "g++-riscv64-linux-gnu",
                         "clang-format", "libc6:i386", "qemu-user"} <= set(packages), packages)
        self.assertNotIn("zig", packages)
        self.assertEqual(architectures, ARCHITECTURES)
        self.assertEqual(locales, LOCALES)

    def test_the_sentence_names_who_needs_it_and_the_command(self):
        musl = [line for line in self.printed("musl") if " " not in line and line != "zig"]
        self.have("clang-format", "shellcheck", *musl, locales=LOCALES)
        apt = "apt-get update && apt-get install --no-install-recommends"
        cases = [
            (["fuzz"], "the suite fuzz needs what is not installed here: the packages "
             f"clang libclang-rt-14-dev; as root, run: {apt} clang libclang-rt-14-dev"),
            (["lint"], f"the suite lint needs what is not installed here: the package pyflakes3; as root, run: "
             f"{apt} pyflakes3"),
            (["lint", "plain-build", "lint"], "the suites lint and plain-build need what is not installed here: "
             f"the packages gzip pyflakes3; as root, run: {apt} gzip pyflakes3"),
            (["musl", "trixie", "fuzz"], "the suites musl, trixie and fuzz need what is not installed here: "
             "the packages clang libclang-rt-14-dev mmdebstrap and Zig (tools/install-zig); "
             "as root, run: tools/install-test-deps musl trixie fuzz"),
            (["musl"], "the suite musl needs what is not installed here: Zig (tools/install-zig); "
             "as root, run: tools/install-test-deps musl"),
        ]
        for suites, sentence in cases:
            with self.subTest(suites=suites):
                self.assertEqual(self.deps(*suites), (2, "", f"install-test-deps: {sentence}\n"))
        status, out, err = self.deps()
        self.assertEqual((status, out), (2, ""))
        self.assertRegex(err, r"\Ainstall-test-deps: every suite needs what is not installed here: the packages "
                         r"[^,]+, dpkg's architectures [^,]+ and Zig \(tools/install-zig\); "
                         r"as root, run: tools/install-test-deps\n\Z")

    def test_a_package_removed_or_purged_is_missing(self):
        self.have("clang-format")
        scratch.write(self.tree, "world/states", "pyflakes3 purge ok not-installed\n"
                      "shellcheck deinstall ok config-files\n")
        self.assertEqual(self.deps("lint"), (2, "", "install-test-deps: the suite lint needs what is not "
                                             "installed here: the packages pyflakes3 shellcheck; as root, run: "
                                             "apt-get update && apt-get install --no-install-recommends "
                                             "pyflakes3 shellcheck\n"))

    def test_nothing_is_said_once_all_is_there(self):
        packages = [line for line in self.printed("windows-x86") if " " not in line]
        self.have(*packages, locales=LOCALES)
        scratch.write(self.tree, "world/architectures", "i386\n")
        self.assertEqual(self.deps("windows-x86"), (0, "", ""))


class AsRoot(Machine):
    """What root is told to run installs all that was said to be missing."""

    def test_the_command_given_installs_all_that_is_missing(self):
        status, _, err = self.deps(*without_root())
        self.assertEqual(status, 2, err)
        command = err.rsplit("as root, run: ", 1)[1].split()
        self.assertEqual(command[0], "tools/install-test-deps")
        self.assertEqual(self.deps(*command[1:], as_root=True), (0, "", ""))
        self.assertEqual(self.deps(*without_root()), (0, "", ""), "all is there")
        with open(os.path.join(self.world, "apt-get")) as apt:
            asked = apt.read().split()
        self.assertNotIn("zig", asked, "Zig is no Debian package")
        self.assertEqual(sorted(os.listdir(os.path.join(self.world, "locales"))), sorted(LOCALES))
        self.assertEqual(self.deps(as_root=True), (0, "", ""), "nothing more to do")

    def packages_of(self, suite):
        return [line for line in self.printed(suite) if " " not in line and line != "zig"]

    def test_the_lists_are_fetched_for_a_new_architecture_even_with_no_update(self):
        # i386's libraries are listed only once the lists are fetched with
        # dpkg knowing i386.
        cases = [("i386 is new", "", ""), ("i386 is known and listed", "i386\n", "i386\n")]
        for case, known, listed in cases:
            with self.subTest(case=case):
                self.have(*(package for package in self.packages_of("i386") if ":" not in package),
                          locales=LOCALES)
                scratch.write(self.tree, "world/architectures", known)
                scratch.write(self.tree, "world/lists", listed)
                scratch.write(self.tree, "world/apt-get", "")
                self.assertEqual(self.deps("--no-update", "i386", as_root=True), (0, "", ""))
                with open(os.path.join(self.world, "apt-get")) as apt:
                    asked = [line.split()[0] for line in apt]
                self.assertEqual(asked, ["install"] if known else ["update", "install"])
                self.assertEqual(self.deps("i386"), (0, "", ""), "all is there")

    def test_a_locale_that_localedef_could_not_make_fails_the_run(self):
        self.have(*self.packages_of("native"))
        scratch.write(self.tree, "world/unmakeable", "ru_RU.KOI8-R\n")
        status, out, err = self.deps("native", as_root=True)
        self.assertEqual((status, out), (1, ""), err)
        self.assertTrue(err.endswith("install-test-deps: localedef could not make the locale ru_RU.KOI8-R\n"), err)


class Print(Machine):
    """--print: all that the suites need, with neither root nor dpkg-dev."""

    def test_the_architectures_locales_and_zig_are_said_too(self):
        printed = self.printed()
        self.assertEqual([line.split()[1] for line in printed if line.startswith("architecture ")], ARCHITECTURES)
        self.assertEqual([line.split()[1] for line in printed if line.startswith("locale ")], LOCALES)
        self.assertEqual(printed[-1], "zig")
        self.assertTrue({"dpkg-dev", "g++-s390x-linux-gnu", "g++-riscv64-linux-gnu", "wine32:i386"} <= set(printed))
        self.assertEqual(self.printed("lint"), ["clang-format", "pyflakes3", "shellcheck"])

    @scratch.needs("dpkg-architecture")
    def test_a_cross_suite_needs_the_compiler_dpkg_architecture_names_and_dpkg_dev(self):
        cross_suites = [(name, command) for name, _, command in table_rows() if command.startswith("tools/cross-suite ")]
        self.assertIn(("riscv64", "tools/cross-suite riscv64 trixie"), cross_suites)
        for name, command in cross_suites:
            with self.subTest(suite=name):
                arch = command.split()[1]
                triplet = subprocess.run(["dpkg-architecture", "-a", arch, "-qDEB_HOST_GNU_TYPE"], check=True,
                                         capture_output=True, text=True).stdout.strip()
                printed = self.printed(name)
                self.assertIn(f"g++-{triplet}", printed)
                self.assertIn("dpkg-dev", printed)
                self.assertEqual(f"architecture {arch}" in printed, len(command.split()) == 2)

    def test_the_release_needs_all_that_the_suites_its_tarball_runs_need(self):
        with open(os.path.join(scratch.SOURCE_DIR, "tests/install/check-tarball"), encoding="utf-8") as check:
            runs = re.search(r"tools/test ([\w -]+)\)", check.read()).group(1).split()
        self.assertIn("native", runs)
        release = set(self.printed("release"))
        for suite in runs:
            with self.subTest(suite=suite):
                self.assertEqual(set(self.printed(suite)) - release, set())


if __name__ == "__main__":
    unittest.main()
