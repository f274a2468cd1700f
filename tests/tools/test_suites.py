"""tools/test, the table it reads (tools/suites.sh) and tools/install-test-deps,
tried in scratch trees: a copy of the scripts with a table of stub suites, and
an install step that only records what it was asked for."""

import os
import shutil
import signal
import subprocess
import time
import unittest

import scratch

SOURCE_DIR = scratch.SOURCE_DIR
# Who runs a test that must not be root: as root, the user nobody.
NOBODY = 65534
RECORDING_INSTALL = '#!/usr/bin/env bash\necho "$*" >>installed\n'
# Every process that a scratch run starts has the tree in its environment, so
# that a test ends whatever its run left running, whatever the run did.
RUN_MARK = "TOOLS_TEST_SCRATCH_TREE"
# Each signal that a process given it would go on after, noted: none, in a
# program that a shell starts in the foreground or a terminal would.
NOTE_IGNORED = ('for s in INT QUIT PIPE; do sh -c "kill -$s \\$\\$; exit 0" && echo "$s ignored" || :; done '
                '>>{file}; ')


def processes_of(tree):
    """The live processes of the scratch runs in TREE."""
    mark = f"{RUN_MARK}={tree}".encode()
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/environ", "rb") as file:
                environment = file.read().split(b"\0")
            with open(f"/proc/{pid}/cmdline", "rb") as file:
                command = file.read().replace(b"\0", b" ").decode(errors="replace")
            with open(f"/proc/{pid}/stat") as file:
                state = file.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue
        if mark in environment and state != "Z":
            found.append(f"{pid} {command}")
    return found


def lock_of(need):
    lock_dir = next(path for path in ("/run/lock", "/var/lock", "/tmp") if os.access(path, os.W_OK))
    return os.path.join(lock_dir, f"calculator-tests-{need}")


class ScratchTree(unittest.TestCase):
    """A tree holding tools/test and tools/suites.sh, with the table and the
    packages' lines given, and by default the recording install step."""

    def make_tree(self, table, packages=None, install=RECORDING_INSTALL, scripts=()):
        self.tree = scratch.tree(self)
        self.addCleanup(self.end_what_ran, self.tree)
        os.mkdir(os.path.join(self.tree, "tools"))
        for script in ("test", "suites.sh") + tuple(scripts):
            shutil.copy(os.path.join(SOURCE_DIR, "tools", script), os.path.join(self.tree, "tools"))
        if packages is None:
            names = [row.split("|")[0].strip() for row in table.splitlines() if row.strip()]
            packages = "".join(f"{name}:\n" for name in names)
        self.write("tools/suites.table", table)
        self.write("tools/suites.packages", packages)
        if install is not None:
            self.write("tools/install-test-deps", install)
            os.chmod(os.path.join(self.tree, "tools/install-test-deps"), 0o755)

    def write(self, path, text):
        with open(os.path.join(self.tree, path), "w") as file:
            file.write(text)

    def read(self, path):
        with open(os.path.join(self.tree, path)) as file:
            return file.read()

    def run_tools(self, *args, as_nobody=False, timeout=60):
        command = list(args)
        if as_nobody and os.geteuid() == 0:
            subprocess.run(["chown", "-R", f"{NOBODY}:{NOBODY}", self.tree], check=True)
            os.chmod(self.tree, 0o755)
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                       "env", f"HOME={self.tree}"] + command
        return subprocess.run(command, cwd=self.tree, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=timeout, env=self.environment())

    def environment(self, path=None):
        """The scratch run's: marked with its tree, and PATH first where given."""
        environment = {**os.environ, RUN_MARK: self.tree}
        if path:
            environment["PATH"] = f"{path}:{environment['PATH']}"
        return environment

    def start_tools(self, *args, path=None, command=("tools/test",)):
        """tools/test (or COMMAND) started in the tree, in a session of its
        own; ended with all it started when the test ends."""
        run = subprocess.Popen([*command, *args], cwd=self.tree, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               start_new_session=True, env=self.environment(path))
        self.addCleanup(self.end_run, run, self.tree)
        return run

    def end_run(self, run, tree):
        self.end_what_ran(tree)
        run.wait()
        if not run.stdout.closed:
            run.stdout.close()

    def end_what_ran(self, tree):
        """Ends what the runs in TREE left running, however the run under test ended."""
        deadline = time.monotonic() + 10
        while (left := processes_of(tree)) and time.monotonic() < deadline:
            for process in left:
                try:
                    os.kill(int(process.split()[0]), signal.SIGKILL)
                except ProcessLookupError:
                    pass
            time.sleep(0.05)

    def assertNothingLeft(self):
        self.assertEqual(processes_of(self.tree), [], "left running")

    def scratch_need(self, name="need"):
        """A need of the test's own, so that no run on the machine waits for
        it (as for dpkg), nor it for them; its lock is removed after the test."""
        need = f"scratch-{name}-{os.getpid()}"
        self.addCleanup(shutil.rmtree, lock_of(need), ignore_errors=True)
        return need

    def installed(self):
        path = os.path.join(self.tree, "installed")
        return self.read("installed").splitlines() if os.path.exists(path) else []


class Outcome(ScratchTree):
    """What the run says and exits with when a suite fails, when all pass, and
    when a suite is misnamed."""

    TABLE = ("good | build-good | - | echo good output; touch good.ran | passes\n"
             "bad  | build-bad  | - | echo bad output; echo in $BUILD >&2; exit 3 | fails\n")

    def test_a_failing_suite_fails_the_run_and_its_log_is_shown(self):
        self.make_tree(self.TABLE)
        run = self.run_tools("tools/test")
        self.assertEqual(run.returncode, 1, run.stdout)
        lines = run.stdout.splitlines()
        self.assertEqual(lines[-1], "suites: 1 passed, 1 failed, 0 skipped")
        self.assertIn("bad output", lines)
        self.assertIn("in build-bad", lines)
        self.assertNotIn("good output", lines, "a passing suite's log is shown only with -v")
        self.assertRegex(run.stdout, r"(?m)^good \d+ s\nbad \d+ s FAILED\n=== failed: bad\n"
                                     r"suites: 1 passed, 1 failed, 0 skipped\n\Z")
        self.assertEqual(self.read("build-logs/bad.log"), "bad output\nin build-bad\n")
        self.assertTrue(os.path.exists(os.path.join(self.tree, "good.ran")), "a failure stops no other suite")

    def test_the_run_passes_when_every_suite_does_and_shows_logs_with_v(self):
        self.make_tree(self.TABLE.splitlines()[0] + "\n")
        run = self.run_tools("tools/test", "good", "-v")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("good output", run.stdout.splitlines(), "an option after a name is an option still")
        self.assertEqual(run.stdout.splitlines()[-2:], ["=== all passed", "suites: 1 passed, 0 failed, 0 skipped"])

    def test_a_suite_that_cannot_run_is_left_out_with_its_reason(self):
        self.make_tree(self.TABLE.splitlines()[0] + "\n"
                       "shy | - | - | echo 'shy: left out: no such thing here'; exit 77 | cannot run\n")
        run = self.run_tools("tools/test")
        self.assertEqual(run.returncode, 0, run.stdout)
        lines = run.stdout.splitlines()
        self.assertIn("shy: left out: no such thing here", lines)
        self.assertIn("=== shy left out, and says why:", lines)
        self.assertNotIn("FAILED", run.stdout)
        self.assertEqual(lines[-2:], ["=== all passed but the suites left out, each of which said why above: shy",
                                      "suites: 1 passed, 0 failed, 1 skipped"])
        run = self.run_tools("tools/test", "shy")
        self.assertEqual(run.returncode, 77, run.stdout)
        self.assertEqual(run.stdout.splitlines()[-2:],
                         ["=== every suite was left out, each of which said why above: shy",
                          "suites: 0 passed, 0 failed, 1 skipped"])

    def test_a_misspelt_name_stops_it_before_anything_is_installed_or_run(self):
        for args in (["good", "godo"], ["goo"], ["-j", "x", "good"], ["-j", "0", "good"],
                     ["-j", "9223372036854775808", "good"], ["-j1000", "good"], ["good", "-j"],
                     ["--no-such-option"]):
            with self.subTest(args=args):
                self.make_tree(self.TABLE)
                run = self.run_tools("tools/test", *args)
                self.assertEqual(run.returncode, 2, run.stdout)
                self.assertIn("tools/test: ", run.stderr)
                self.assertEqual(self.installed(), [])
                self.assertFalse(os.path.exists(os.path.join(self.tree, "good.ran")))
        self.assertTrue(run.stderr.startswith("tools/test: unknown option --no-such-option; usage: "), run.stderr)

    def test_up_to_999_suites_at_once(self):
        self.make_tree(self.TABLE.splitlines()[0] + "\n")
        for args in (["-j", "100"], ["-j999"]):
            with self.subTest(args=args):
                run = self.run_tools("tools/test", *args)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_only_the_suites_named_are_installed_for_and_run(self):
        self.make_tree(self.TABLE)
        run = self.run_tools("tools/test", "good", "good")
        self.assertEqual(run.returncode, 0, run.stdout)
        self.assertEqual(self.installed(), ["good"])
        self.assertEqual(run.stdout.count("=== good started"), 1, "a suite named twice runs once")
        self.assertNotIn("=== bad started", run.stdout)
        self.run_tools("tools/test")
        self.assertEqual(self.installed(), ["good", "good bad"])
        run = self.run_tools("tools/test", "bad", "good")
        self.assertEqual(self.installed()[-1], "bad good", "every suite named runs")
        self.assertIn("=== good started", run.stdout)

    def test_a_failing_install_runs_no_suite(self):
        self.make_tree(self.TABLE, install="#!/usr/bin/env bash\necho missing >&2\nexit 2\n")
        run = self.run_tools("tools/test")
        self.assertEqual(run.returncode, 2, run.stdout)
        self.assertFalse(os.path.exists(os.path.join(self.tree, "good.ran")))


class Table(ScratchTree):
    """The rows of tools/suites.table as tools/test --list and the run read them."""

    def test_a_command_may_hold_a_bar(self):
        self.make_tree("bars | - | - | false || echo rescued >bars.ran | runs its whole command\n")
        listed = self.run_tools("tools/test", "--list")
        self.assertEqual(listed.stdout.split(None, 2)[2], "runs its whole command\n")
        run = self.run_tools("tools/test")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(self.read("bars.ran"), "rescued\n")

    def test_the_last_row_counts_without_a_line_end(self):
        self.make_tree("first | - | - | true | proves\nlast | - | - | touch last.ran; exit 1 | fails")
        for args, listed in ((["--list"], ["first", "last"]), (["last", "--list"], ["last"])):
            self.assertEqual([line.split()[0] for line in self.run_tools("tools/test", *args).stdout.splitlines()],
                             listed)
        run = self.run_tools("tools/test")
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertTrue(os.path.exists(os.path.join(self.tree, "last.ran")))

    def test_a_row_or_a_line_of_packages_amiss_is_refused(self):
        cases = [
            ("short | - | true | proves\n", None, "lacks a field"),
            ("nothing | - | - | | proves\n", None, "lacks a field"),
            ("astray | - | dpkg ../x | true | proves\n", None, "has a need that is not a word"),
            ("one | - | - | true | proves\n", "", "the suite one has no line"),
            ("one | - | - | true | proves\n", "one: @none\n", "there is no group @none"),
            ("one | - | - | true | proves\n", "one:\ntwo: tmux\n", "there is no suite two"),
        ]
        for table, packages, said in cases:
            with self.subTest(table=table, packages=packages):
                self.make_tree(table, packages)
                for args in (["--list"], []):
                    run = self.run_tools("tools/test", *args)
                    self.assertEqual(run.returncode, 1, run.stdout)
                    self.assertIn(said, run.stderr)
                self.assertEqual(self.installed(), [])


class SideBySide(ScratchTree):
    """Suites run at once, as many as -j says, never two that share a need."""

    # Each suite notes when it starts and ends, and lasts long enough that
    # suites run at once overlap however loaded the machine is.
    ROW = "{name} | - | {needs} | echo \"$(date +%s.%N) {name}\" >>spans; sleep 1; " \
          "echo \"$(date +%s.%N) {name}\" >>spans | sleeps\n"

    def spans(self):
        times = {}
        for line in self.read("spans").splitlines():
            stamp, name = line.split()
            times.setdefault(name, []).append(float(stamp))
        return times

    def overlap(self, one, other):
        return one[0] < other[1] and other[0] < one[1]

    def test_suites_run_side_by_side_up_to_the_number_given(self):
        self.make_tree("".join(self.ROW.format(name=name, needs="-") for name in ("a", "b", "c")))
        started = time.monotonic()
        run = self.run_tools("tools/test", "-j", "2")
        self.assertEqual(run.returncode, 0, run.stdout)
        spans = self.spans()
        self.assertTrue(self.overlap(spans["a"], spans["b"]), spans)
        self.assertFalse(self.overlap(spans["c"], spans["a"]) and self.overlap(spans["c"], spans["b"]),
                         "three ran at once with -j 2")
        self.assertLess(time.monotonic() - started, 10)
        self.assertRegex(run.stdout, r"(?m)^a \d+ s\nb \d+ s\nc \d+ s\n=== all passed\n"
                                     r"suites: 3 passed, 0 failed, 0 skipped\n\Z")

    def test_suites_that_share_a_need_never_overlap(self):
        # c waits for a and b in this run, and d, which needs neither, takes
        # the place that c may not.
        one, other = self.scratch_need("one"), self.scratch_need("other")
        self.make_tree(self.ROW.format(name="a", needs=one) + self.ROW.format(name="b", needs=other)
                       + self.ROW.format(name="c", needs=f"{other} {one}") + self.ROW.format(name="d", needs="-"))
        run = self.run_tools("tools/test", "-j", "3")
        self.assertEqual(run.returncode, 0, run.stdout)
        spans = self.spans()
        self.assertTrue(self.overlap(spans["a"], spans["b"]), spans)
        self.assertFalse(self.overlap(spans["c"], spans["a"]), spans)
        self.assertFalse(self.overlap(spans["c"], spans["b"]), spans)
        self.assertTrue(self.overlap(spans["d"], spans["a"]), "c held a place while it waited")
        self.assertNotIn("waits for", run.stdout, "only another run's suite is waited for")

    def test_a_need_named_twice_is_one_need(self):
        need = self.scratch_need()
        self.make_tree(f"twice | - | {need} {need} | touch twice.ran | names its need twice\n")
        output = self.output(self.start(self.tree))
        self.assertNotIn("waits for", output)
        self.assertTrue(os.path.exists(os.path.join(self.tree, "twice.ran")))

    def test_one_at_a_time_with_j_1_the_longest_last_time_first(self):
        self.make_tree("".join(self.ROW.format(name=name, needs="-") for name in ("a", "b", "c")))
        os.mkdir(os.path.join(self.tree, "build-logs"))
        self.write("build-logs/took", "a 3\nb 7\n")
        run = self.run_tools("tools/test", "-j1")
        self.assertEqual(run.returncode, 0, run.stdout)
        spans = self.spans()
        self.assertFalse(self.overlap(spans["a"], spans["b"]), spans)
        self.assertEqual(sorted(spans, key=lambda name: spans[name][0]), ["c", "b", "a"],
                         "never timed, then longest first")
        self.assertRegex(self.read("build-logs/took"), r"\Aa \d\nb \d\nc \d\n\Z")

    def start(self, tree):
        self.tree = tree
        return self.start_tools()

    def output(self, run):
        """RUN's output once it has passed; one that hangs is ended as Ctrl+C ends it."""
        try:
            output = run.communicate(timeout=10)[0]
        except subprocess.TimeoutExpired:
            run.send_signal(signal.SIGINT)
            self.fail("the run hangs")
        self.assertEqual(run.returncode, 0, output)
        return output

    def test_a_need_is_held_across_runs_and_not_by_what_a_suite_leaves_running(self):
        need = self.scratch_need()
        trees = []
        for name in ("a", "b"):
            spans = os.path.join(trees[0], "spans") if trees else "spans"
            # Each leaves a process running, which must not hold the need.
            # a holds the need for 4 s, which b waits for and does not count.
            self.make_tree(self.ROW.format(name=name, needs=need).replace(">>spans", f">>{spans}")
                           .replace(" | sleeps", "; sleep 30 >/dev/null 2>&1 & echo $! >left | sleeps")
                           .replace("sleep 1;", "sleep 4;" if name == "a" else "sleep 1;"))
            trees.append(self.tree)
        first = self.start(trees[0])
        deadline = time.monotonic() + 10
        while not os.path.exists(os.path.join(trees[0], "spans")):
            self.assertLess(time.monotonic(), deadline, "the first run's suite did not start")
            time.sleep(0.05)
        second = self.start(trees[1])
        self.output(first)
        self.assertIn(f"=== b waits for {need}, which another run of tools/test holds", self.output(second))
        self.tree = trees[1]
        self.assertLessEqual(int(self.read("build-logs/took").split()[1]), 2, "b's time counts its wait")
        self.tree = trees[0]
        spans = self.spans()
        self.assertFalse(self.overlap(spans["a"], spans["b"]), spans)

    def test_a_run_inside_a_suite_has_what_the_suite_holds(self):
        need = self.scratch_need()
        self.make_tree(f"outer | - | {need} | tools/test middle | runs a suite inside it\n"
                       "middle | - | - | tools/test inner | runs one inside that\n"
                       f"inner | - | {need} | touch inner.ran | needs what the outer one holds\n")
        self.output(self.start(self.tree))
        self.assertTrue(os.path.exists(os.path.join(self.tree, "inner.ran")))

    def test_a_line_amiss_in_took_is_passed_over_and_dropped(self):
        for took in ("a 3\n\nc 7\n", "a 3\nc 7 0\n", "a 3\nc\n"):
            with self.subTest(took=took):
                self.make_tree("".join(self.ROW.format(name=name, needs="-") for name in ("a", "b", "c")))
                os.mkdir(os.path.join(self.tree, "build-logs"))
                self.write("build-logs/took", took)
                run = self.run_tools("tools/test", "-j1")
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                spans = self.spans()
                self.assertEqual({name: len(stamps) for name, stamps in spans.items()}, {"a": 2, "b": 2, "c": 2})
                self.assertEqual(sorted(spans, key=lambda name: spans[name][0])[-1], "a", "a took least")
                self.assertRegex(self.read("build-logs/took"), r"\Aa \d\nb \d\nc \d\n\Z")


class Took(ScratchTree):
    """What build-logs/took keeps, and the order that it and tools/suites.took give."""

    ROW = "{name} | - | - | echo {name} >>order; {command} | ends at once\n"

    def make_rows(self, took, commands=None, seeds=None):
        commands = commands or {"a": "true", "b": "true", "c": "true"}
        self.make_tree("".join(self.ROW.format(name=name, command=command) for name, command in commands.items()))
        os.mkdir(os.path.join(self.tree, "build-logs"))
        self.write("build-logs/took", took)
        if seeds is not None:
            self.write("tools/suites.took", seeds)

    def order(self, *args):
        run = self.run_tools("tools/test", "-j1", *args)
        self.assertIn(run.returncode, (0, 1), run.stdout + run.stderr)
        return self.read("order").split()

    def test_a_line_amiss_is_as_no_time_and_is_dropped(self):
        # c's line, read as 1, would start c last; passed over, c starts first, as one never timed.
        for line in ("c 1x", "c 1 0", "c 1.5", "c -1", "c"):
            with self.subTest(line=line):
                self.make_rows(f"a 3\n{line}\nb 5\n")
                self.assertEqual(self.order("a"), ["a"])
                self.assertEqual(self.read("build-logs/took"), "a 0\nb 5\n")
                self.write("build-logs/took", f"a 3\n{line}\nb 5\n")
                os.remove(os.path.join(self.tree, "order"))
                self.assertEqual(self.order(), ["c", "b", "a"])

    def test_a_suite_that_fails_or_is_left_out_keeps_a_longer_time(self):
        self.make_rows("fails 600\npasses 600\nshy 600\n",
                       {"fails": "exit 1", "passes": "true", "shy": "exit 77"})
        self.order()
        self.assertEqual(self.read("build-logs/took"), "fails 600\npasses 0\nshy 600\n")

    def test_a_clone_that_has_no_time_of_its_own_orders_by_tools_suites_took(self):
        # a's own time comes before b's in tools/suites.took; c has neither.
        self.make_rows("a 20\n", seeds="# seconds\na 1\nb 9\n")
        self.assertEqual(self.order(), ["c", "a", "b"])
        self.assertEqual(self.read("build-logs/took").split()[::2], ["a", "b", "c"])


class Ending(ScratchTree):
    """However the run ends, it ends the suites still running first, each
    whole: SIGINT, so that a suite's cleanup runs, then SIGTERM, then SIGKILL,
    a few seconds apart or at once when the run is told again; nothing of
    theirs is left running."""

    # Each stub notes its process group (the suite's session) once it is
    # ready for the signals, and waits in short sleeps, as a test does.
    WAIT = 'echo "{name} $$" >>ready; while :; do sleep 0.1 || :; done'
    STUBS = {
        # Ends what the run cannot reach, a process of a session of its own
        # (an end-to-end test's tmux server), on SIGINT alone, as Python does.
        "clean": "setsid sleep 60 & echo $! >marker; "
                 "trap 'kill $(cat marker); echo INT >>got.clean; exit 130' INT; " + WAIT,
        "slow": "trap 'echo INT >>got.slow' INT; trap 'echo TERM >>got.slow; exit 143' TERM; " + WAIT,
        # Its sleep, a child process, ignores them too.
        "stubborn": "trap '' INT TERM; echo \"{name} $$\" >>ready; sleep 60",
        # Ends on SIGINT, but what it started in the background ignores it.
        "careless": "(trap '' INT; sleep 60) & " + WAIT,
        # Its cleanup takes 2 s, which SIGTERM would cut short.
        "thorough": "trap 'sleep 2; echo cleaned >>got.thorough; exit 130' INT; "
                    "trap 'echo TERM >>got.thorough' TERM; " + WAIT,
        # Ignores SIGINT and SIGTERM in its foreground command and one in the background.
        "busy": "trap '' INT TERM; sleep 60 & echo \"{name} $$\" >>ready; sleep 60; :",
    }

    def make_stubs(self, *names, extra=""):
        self.make_tree("".join(f"{name} | - | - | {self.STUBS[name].format(name=name)} | stub\n" for name in names)
                       + extra)

    def start(self, *args, **how):
        return self.start_tools(*args, **how)

    def groups(self):
        path = os.path.join(self.tree, "ready")
        if not os.path.exists(path):
            return {}
        return {name: int(pid) for name, pid in (line.split() for line in self.read("ready").splitlines())}

    def marker(self):
        path = os.path.join(self.tree, "marker")
        return int(self.read("marker")) if os.path.exists(path) else None

    def wait_until_ready(self, *names):
        deadline = time.monotonic() + 10
        while set(self.groups()) != set(names):
            self.assertLess(time.monotonic(), deadline, "the suites did not start")
            time.sleep(0.05)

    def assertGone(self, pid, what):
        """PID's process group holds no live process: a zombie's is over."""
        for process in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{process}/stat") as file:
                    fields = file.read().rsplit(")", 1)[1].split()
            except (FileNotFoundError, ProcessLookupError):
                continue
            self.assertFalse(fields[0] != "Z" and int(fields[2]) == pid, f"{what} is left running")

    def test_ctrl_c_gives_each_suite_sigint_then_sigterm_then_sigkill(self):
        names = ("clean", "slow", "stubborn", "thorough")
        self.make_stubs(*names)
        run = self.start("-j", "4")
        self.wait_until_ready(*names)
        started = time.monotonic()
        run.send_signal(signal.SIGINT)
        output = run.communicate(timeout=30)[0]
        self.assertEqual(run.returncode, 130, output)
        self.assertLess(time.monotonic() - started, 12, "SIGKILL a few seconds after SIGTERM")
        self.assertIn("=== stopped by SIGINT: ending the suites still running: ", output)
        self.assertEqual(output.count("ending the suites still running"), 1, output)
        self.assertEqual(self.read("got.clean"), "INT\n")
        self.assertEqual(self.read("got.slow"), "INT\nTERM\n")
        self.assertEqual(self.read("got.thorough"), "cleaned\n", "SIGTERM came before 3 s")
        for name, pid in self.groups().items():
            self.assertGone(pid, name)
        self.assertGone(self.marker(), "what the clean suite's cleanup ends")
        self.assertNothingLeft()

    def test_what_a_suite_leaves_that_ignores_sigint_is_ended_too(self):
        self.make_stubs("careless")
        run = self.start()
        self.wait_until_ready("careless")
        run.send_signal(signal.SIGINT)
        output = run.communicate(timeout=30)[0]
        self.assertEqual(run.returncode, 130, output)
        self.assertNothingLeft()

    def test_a_signal_again_goes_straight_on_to_the_next_and_the_status_is_the_signals(self):
        # SIGHUP as a terminal that hangs up sends it: the output goes nowhere.
        for sent, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
            with self.subTest(signal=sent.name):
                self.make_stubs("stubborn", "busy")
                run = self.start("-j", "2")
                self.wait_until_ready("stubborn", "busy")
                if sent == signal.SIGHUP:
                    run.stdout.close()
                started = time.monotonic()
                for _ in range(3):
                    run.send_signal(sent)
                    time.sleep(0.3)
                self.assertEqual(run.wait(timeout=30), status)
                self.assertLess(time.monotonic() - started, 5, "each signal again goes straight on")
                self.assertGone(self.groups()["stubborn"], "the suite that ignores SIGINT and SIGTERM")
                self.assertNothingLeft()

    def test_an_error_of_its_own_ends_the_suites_it_started(self):
        # The gate lets the broken suite start once the clean one is ready;
        # tools/test fails on the broken one's log, a folder.
        self.make_stubs("clean", extra="gate | - | - | while ! grep -q clean ready; do sleep 0.05; done | waits\n"
                                       "broken | - | - | true | has a folder for a log\n")
        os.makedirs(os.path.join(self.tree, "build-logs/broken.log"))
        run = self.start("-j", "2")
        output = run.communicate(timeout=30)[0]
        self.assertNotIn(run.returncode, (0, 130), output)
        self.assertIn("=== tools/test failed: ending the suites still running: clean", output)
        self.assertEqual(self.read("got.clean"), "INT\n")
        self.assertGone(self.groups()["clean"], "the clean suite")
        self.assertGone(self.marker(), "what the clean suite's cleanup ends")
        self.assertNothingLeft()

    def test_a_suite_told_to_stop_before_its_session_exists_is_ended(self):
        # setsid, slowly: the run is told to stop as it starts the suite, and
        # the suite gets its session only a second later.
        self.make_stubs("slow")
        shims = os.path.join(self.tree, "shims")
        scratch.write(shims, "setsid", f'#!/bin/sh\nkill -INT "$PPID"\nsleep 1\nexec {shutil.which("setsid")} "$@"\n',
                      mode=0o755)
        run = self.start(path=shims)
        output = run.communicate(timeout=30)[0]
        self.assertEqual(run.returncode, 130, output)
        self.assertIn("=== stopped by SIGINT: ending the suites still running: slow", output)
        self.assertNothingLeft()

    def test_a_suite_told_to_stop_before_it_is_recorded_is_ended(self):
        # tools/test with a hook before each of its commands, which sends
        # SIGINT as soon as the suite has been started, before the run has
        # noted it among those running.
        self.make_stubs("slow")
        hook = ('set -T; trap \'[[ $BASH_COMMAND != "running[\\$!]=\\$i" ]] || { touch hooked; kill -INT $$; }\' DEBUG; '
                'source tools/test')
        run = self.start(command=("bash", "-c", hook, "tools/test"))
        output = run.communicate(timeout=30)[0]
        self.assertTrue(os.path.exists(os.path.join(self.tree, "hooked")), "tools/test records its suites elsewhere")
        self.assertEqual(run.returncode, 130, output)
        self.assertIn("=== stopped by SIGINT: ending the suites still running: slow", output)
        self.assertNothingLeft()

    def test_a_need_is_held_until_the_suite_has_ended(self):
        # Its cleanup outlasts the SIGTERM that comes 3 s after SIGINT, and
        # notes whether another run could take the need meanwhile.
        need = self.scratch_need()
        self.make_tree(f"holder | - | {need} | trap '' TERM; trap 'sleep 4.5; "
                       f"if flock -n {lock_of(need)} true; then echo free; else echo held; fi >>lock; exit 130' INT; "
                       + self.WAIT.format(name="holder") + " | holds its need while it cleans up\n")
        run = self.start()
        self.wait_until_ready("holder")
        run.send_signal(signal.SIGINT)
        output = run.communicate(timeout=30)[0]
        self.assertEqual(run.returncode, 130, output)
        self.assertEqual(self.read("lock"), "held\n")

    def test_the_suites_and_the_install_step_take_signals_as_programs_do(self):
        self.make_tree(f"noting | - | - | {NOTE_IGNORED.format(file='ignored.suite')} true | notes its signals\n",
                       install=RECORDING_INSTALL + NOTE_IGNORED.format(file="ignored.install") + "\n")
        # Started as from a terminal, whatever this test was started with.
        run = self.run_tools("env", "--default-signal=INT,QUIT,PIPE", "tools/test")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertEqual(self.read("ignored.suite"), "")
        self.assertEqual(self.read("ignored.install"), "")

class WithoutRoot(ScratchTree):
    """Run by someone who is not root: a suite that needs root is left out, and
    a missing package is named with the command that installs it."""

    def test_a_suite_that_needs_root_is_left_out(self):
        self.make_tree("mine | - | - | touch mine.ran | runs\nroots | - | root | touch roots.ran | needs root\n")
        run = self.run_tools("tools/test", as_nobody=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("=== roots left out: it needs root, and runs as root only", run.stdout.splitlines())
        self.assertEqual(run.stdout.splitlines()[-2:],
                         ["=== all passed but the suites left out, each of which said why above: roots",
                          "suites: 1 passed, 0 failed, 1 skipped"])
        self.assertEqual(self.installed(), ["mine"], "a suite left out needs nothing installed")
        self.assertFalse(os.path.exists(os.path.join(self.tree, "roots.ran")))
        run = self.run_tools("tools/test", "roots", as_nobody=True)
        self.assertEqual(run.returncode, 77, run.stdout + run.stderr)
        self.assertEqual(run.stdout.splitlines()[-1], "suites: 0 passed, 0 failed, 1 skipped")
        self.assertEqual(self.installed(), ["mine"])

    @unittest.skipUnless(os.geteuid() == 0, "needs root, to run as another user")
    def test_a_lock_that_root_made_serves_anyone_and_one_that_cannot_be_opened_is_said(self):
        need = self.scratch_need()
        self.make_tree(f"locking | - | {need} | touch locking.ran | needs a lock\n")
        self.assertEqual(self.run_tools("tools/test").returncode, 0)
        run = self.run_tools("tools/test", as_nobody=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        os.chmod(lock_of(need), 0o700)
        run = self.run_tools("tools/test", as_nobody=True)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        self.assertIn(f"tools/test: cannot open {lock_of(need)}, the lock of {need}, which anyone must be able "
                      "to read\n", run.stdout)
        self.assertNotIn("waits for", run.stdout)
        self.assertEqual(run.stderr, "")

    def test_a_missing_package_is_named_with_its_install_command(self):
        self.make_tree("one | - | - | touch one.ran | runs\nother | - | - | true | runs\n"
                       "present | - | - | touch present.ran | runs\n",
                       "one: bash calculator-absent-a calculator-absent-b\nother: calculator-absent-c\n"
                       "present: bash coreutils\n", install=None, scripts=("install-test-deps",))
        run = self.run_tools("tools/test", "present", as_nobody=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.tree, "present.ran")))
        run = self.run_tools("tools/test", "one", as_nobody=True)
        self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
        self.assertEqual(run.stderr,
                         "install-test-deps: the suite one needs what is not installed here: the packages "
                         "calculator-absent-a calculator-absent-b; as root, run: apt-get update && "
                         "apt-get install --no-install-recommends calculator-absent-a calculator-absent-b\n")
        self.assertFalse(os.path.exists(os.path.join(self.tree, "one.ran")))


class Packages(unittest.TestCase):
    """What tools/install-test-deps --print says the project's own suites need."""

    def needed(self, *suites):
        run = subprocess.run([os.path.join(SOURCE_DIR, "tools/install-test-deps"), "--print", *suites],
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        return set(run.stdout.split())

    def test_the_native_suite_needs_none_of_the_other_targets_tools(self):
        needed = self.needed("native")
        self.assertTrue({"cmake", "g++", "tmux", "locales"} <= needed, needed)
        others = [p for p in needed if p.startswith(("wine", "qemu", "g++-", "mmdebstrap", "lintian", "npm", "zig"))
                  or "mingw" in p or ":" in p]
        self.assertEqual(others, [])

    def test_each_suite_brings_its_own(self):
        self.assertIn("wine32:i386", self.needed("windows-x86"))
        self.assertNotIn("wine32:i386", self.needed("windows"))
        self.assertIn("zig", self.needed("musl"))
        self.assertEqual(self.needed("lint"), {"clang-format", "shellcheck", "pyflakes3"})

    @scratch.needs("dpkg-architecture")
    def test_every_suite_is_everything_with_the_cross_compilers_from_the_rows(self):
        needed = self.needed()
        self.assertTrue({"g++-aarch64-linux-gnu", "g++-s390x-linux-gnu", "g++-riscv64-linux-gnu",
                         "g++-i686-linux-gnu", "mmdebstrap", "zig", "wine32:i386"} <= needed, needed)


if __name__ == "__main__":
    unittest.main()
