"""The end-to-end tests' tmux servers, which run in sessions of their own, out
of reach of a Ctrl+C that interrupts the test: ended all the same, with what
runs in their panes."""

import os
import signal
import subprocess
import sys
import time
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


@scratch.needs("tmux")
class Interrupted(unittest.TestCase):
    def test_ctrl_c_in_a_test_ends_its_tmux_server_and_its_pane(self):
        folder = scratch.tree(self, files={"test_waits.py": WAITING_TEST})
        env = {**os.environ, "PYTHONPATH": os.path.join(scratch.SOURCE_DIR, "tests", "e2e"),
               "CALCULATOR": "true", "TMPDIR": folder}
        test = scratch.started(self, [sys.executable, "-m", "unittest", "test_waits"], cwd=folder,
                               env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
        started = os.path.join(folder, "started")
        deadline = time.monotonic() + 10
        while not os.path.exists(started):
            if test.poll() is not None:
                self.fail(f"the test ended before it started its pane: {test.stderr.read().decode()}")
            self.assertLess(time.monotonic(), deadline, "the test never started its pane")
            time.sleep(0.02)
        with open(started) as pids:
            sessions = [Session(int(pid)) for pid in set(pids.read().split())]
        self.assertEqual(len(sessions), 2)
        test.send_signal(signal.SIGINT)
        test.wait(timeout=10)
        left = end_sessions(sessions, grace=5)
        self.assertEqual(left, {}, f"left running: {left_behind(left)}")


if __name__ == "__main__":
    unittest.main()
