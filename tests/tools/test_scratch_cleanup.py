"""What the tests of the tools make, scratch trees and processes in sessions
of their own (scratch.py): removed and ended when the test ends, and when the
test run is interrupted by Ctrl+C or SIGTERM, which skip its cleanups; the
processes that those processes started in sessions of their own too."""

import os
import signal
import subprocess
import sys
import unittest

import scratch
from sessions import Session, end_sessions, left_behind

# A test that makes a scratch tree and starts a process in a session of its
# own, which starts another in a session of its own (setsid), which leaves one
# behind in that session, its parent gone; then says where they are and, with
# WAIT set, waits until it is ended. Python raises
# KeyboardInterrupt on SIGINT, as at a terminal, even where the test was
# started with SIGINT ignored.
MAKING_TEST = """import os
import signal
import subprocess
import time
import unittest

import scratch

signal.signal(signal.SIGINT, signal.default_int_handler)


class Makes(unittest.TestCase):
    def test_makes(self):
        folder = scratch.tree(self)
        child = os.path.join(folder, "child")
        left = f"(sleep 600 &); echo $$ >{child}.tmp; mv {child}.tmp {child}; exec sleep 600"
        run = scratch.started(self, ["bash", "-c", f"setsid bash -c '{left}' & exec sleep 600"],
                              stdin=subprocess.DEVNULL)
        while not os.path.exists(child):
            time.sleep(0.01)
        with open(child) as pid, open("made.tmp", "w") as made:
            made.write(f"{folder} {run.pid} {pid.read()}")
        os.rename("made.tmp", "made")
        if os.environ.get("WAIT"):
            time.sleep(600)
"""


class EndedWithTheTest(unittest.TestCase):
    def test_trees_and_sessions_are_ended_when_the_test_ends_or_is_interrupted(self):
        for case, signum in (("passes", None), ("Ctrl+C", signal.SIGINT), ("SIGTERM", signal.SIGTERM)):
            with self.subTest(case=case):
                folder = scratch.tree(self, files={"test_makes.py": MAKING_TEST})
                env = {**os.environ, "PYTHONPATH": os.path.dirname(os.path.abspath(scratch.__file__)),
                       "TMPDIR": folder, "WAIT": "1" if signum else ""}
                # Started and ended by the means of sessions.py, not of those under test.
                test = subprocess.Popen([sys.executable, "-m", "unittest", "test_makes"], cwd=folder, env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, start_new_session=True)
                self.addCleanup(test.communicate)
                self.addCleanup(end_sessions, [Session(test.pid)])
                made = os.path.join(folder, "made")
                scratch.await_file(self, made, test, "made its tree")
                with open(made) as file:
                    tree, *leaders = file.read().split()
                sessions = [Session(int(pid)) for pid in leaders]
                if signum:
                    test.send_signal(signum)
                test.wait(timeout=10)
                left = end_sessions(sessions, grace=1)
                self.assertEqual(left, {}, f"left running: {left_behind(left)}")
                self.assertFalse(os.path.exists(tree), "the scratch tree is left")
                if signum == signal.SIGTERM:
                    self.assertEqual(test.returncode, -signal.SIGTERM, "ended by another than SIGTERM")


if __name__ == "__main__":
    unittest.main()
