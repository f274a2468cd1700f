"""The end-to-end tests' tmux servers, which run in sessions of their own, out
of reach of a Ctrl+C that interrupts the test: ended all the same, with what
runs in their panes, also where no tearDown could end them."""

import os
import signal
import subprocess
import sys
import unittest

import scratch

sys.path.insert(0, os.path.join(scratch.SOURCE_DIR, "tests", "e2e"))
from sessions import Session, end_sessions, left_behind  # noqa: E402

# A test whose pane runs on until it is ended, and which says where its
# server and its pane's shell are once it has started them. Python raises
# KeyboardInterrupt on SIGINT, as at a terminal, even where the test was
# started with SIGINT ignored (by a shell, in the background).
WAITING_TEST = """import os
import signal
import time
from tmux_session import TmuxTest

signal.signal(signal.SIGINT, signal.default_int_handler)

class Waits(TmuxTest):
    COMMAND = "sleep 600"

    def test_waits(self):
        with open("started.tmp", "w") as started:
            started.write(self.tmux("list-panes", "-F", "#{pid} #{pane_pid}"))
        os.rename("started.tmp", "started")
        time.sleep(600)
"""

# Tests whose tearDown may not end the server: one whose setUp fails once
# the pane runs, and one that finds /dev/null gone, as Python's subprocess
# looks for it. A server left so keeps its panes, and a
# Wine program there keeps Wine's server, which may hold ctest's output pipe.
FAILING_TESTS = """import os
from tmux_session import TmuxTest


def say_started(test):
    with open("started.tmp", "w") as started:
        started.write(test.tmux("list-panes", "-F", "#{pid} #{pane_pid}"))
    os.rename("started.tmp", "started")


class SetUpFails(TmuxTest):
    COMMAND = "sleep 600"

    def setUp(self):
        super().setUp()
        say_started(self)
        raise RuntimeError("setUp failed")

    def test_never_runs(self):
        pass


class NoDevNull(TmuxTest):
    COMMAND = "sleep 600"

    def test_loses_dev_null(self):
        say_started(self)
        os.devnull = os.path.abspath("no-such-device")
"""


@scratch.needs("tmux")
class EndedWhateverHappened(unittest.TestCase):
    def started_sessions(self, folder, test):
        started = os.path.join(folder, "started")
        scratch.await_file(self, started, test, "started its pane")
        with open(started) as pids:
            sessions = [Session(int(pid)) for pid in set(pids.read().split())]
        self.assertEqual(len(sessions), 2)
        return sessions

    def run_test(self, module, text, name):
        folder = scratch.tree(self, files={f"{module}.py": text})
        env = {**os.environ, "PYTHONPATH": os.path.join(scratch.SOURCE_DIR, "tests", "e2e"),
               "CALCULATOR": "true", "TMPDIR": folder}
        test = scratch.started(self, [sys.executable, "-m", "unittest", name], cwd=folder,
                               env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
        return test, self.started_sessions(folder, test)

    def assert_ended(self, sessions):
        left = end_sessions(sessions, grace=5)
        self.assertEqual(left, {}, f"left running: {left_behind(left)}")

    def test_ctrl_c_in_a_test_ends_its_tmux_server_and_its_pane(self):
        test, sessions = self.run_test("test_waits", WAITING_TEST, "test_waits")
        test.send_signal(signal.SIGINT)
        test.wait(timeout=10)
        self.assert_ended(sessions)

    def test_a_failed_setup_or_a_missing_dev_null_ends_its_tmux_server_and_its_pane(self):
        for name in ("SetUpFails", "NoDevNull"):
            with self.subTest(name):
                test, sessions = self.run_test("test_fails", FAILING_TESTS, f"test_fails.{name}")
                test.wait(timeout=10)
                self.assert_ended(sessions)


if __name__ == "__main__":
    unittest.main()
