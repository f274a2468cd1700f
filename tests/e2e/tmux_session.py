"""A terminal drawn by tmux, as a person sees one: keys typed with send-keys,
the screen read with capture-pane."""

import os
import re
import subprocess
import tempfile
import time
import unittest

from harness import DEADLINE, PROMPT
from sessions import Session, end_sessions, left_behind

TMUX = os.environ.get("TMUX_PROGRAM", "tmux")

# The prompt as the screen shows it, trailing spaces dropped.
PROMPT_LINE = PROMPT.strip()


class TmuxTest(unittest.TestCase):
    """tmux sessions of a test's own, 100 by 40, in a UTF-8 terminal. With
    COMMAND set, each test starts with one whose pane runs it."""

    COMMAND = None
    ENVIRONMENT = ["LANG=ru_RU.UTF-8"]
    # What tmux itself runs with, beside a UTF-8 terminal.
    TMUX_ENV = {}
    WAIT = DEADLINE

    def setUp(self):
        self.socket_dir = tempfile.TemporaryDirectory()
        self.runs = 0
        self.made = []
        self.socket = os.path.join(self.socket_dir.name, "tmux")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
                    "TERM": "xterm-256color", **self.TMUX_ENV}
        if self.COMMAND is not None:
            self.start(self.COMMAND)

    def tearDown(self):
        self.end_session()

    def run(self, result=None):
        # unittest runs no tearDown after a setUp that failed or a Ctrl+C, a
        # tearDown that failed may not have reached the server, and the server
        # runs in a session of its own, out of reach of the interrupt: whatever
        # happened, it is ended here, and the panes with it.
        try:
            return super().run(result)
        finally:
            if hasattr(self, "socket"):
                self.kill_server()
                self.socket_dir.cleanup()

    def start(self, command):
        variables = [option for variable in self.ENVIRONMENT for option in ("-e", variable)]
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "40", *variables,
                  command)
        # Known from the start, should the pane end before the test does.
        self.made += self.sessions()

    def end_session(self):
        sessions, self.made = self.made + self.sessions(), []
        self.kill_server()
        # The server hangs up every pane's terminal as it ends, which ends
        # what runs there within moments: what is left after was left behind.
        left = end_sessions(sessions, grace=self.WAIT)
        # A server just killed may still hold its socket: the next one gets its own.
        self.runs += 1
        self.socket = os.path.join(self.socket_dir.name, f"tmux{self.runs}")
        if left:
            self.fail(f"the tmux session left processes running: {left_behind(left)}")

    def kill_server(self):
        # Every tmux client reads an empty pipe, not /dev/null, so that the
        # server is still reached where /dev/null is missing.
        subprocess.run([TMUX, "-S", self.socket, "kill-server"], input=b"", capture_output=True,
                       env=self.env)

    def sessions(self):
        """The sessions of the server and of its panes, each led by the process
        that made it, or none with no server."""
        leaders = subprocess.run([TMUX, "-S", self.socket, "list-panes", "-a", "-F",
                                  "#{pid} #{pane_pid}"], input=b"", capture_output=True,
                                 env=self.env).stdout.decode().split()
        return [Session(int(pid)) for pid in set(leaders)]

    def tmux(self, *args):
        return subprocess.run([TMUX, "-u", "-S", self.socket, *args], input=b"",
                              capture_output=True, check=True, env=self.env,
                              timeout=10).stdout.decode()

    def type(self, *keys):
        self.tmux("send-keys", "-t", "0", *keys)

    def type_line(self, line):
        self.type("-l", line)
        self.type("Enter")

    def screen(self):
        lines = self.tmux("capture-pane", "-p", "-t", "0").split("\n")
        return "\n".join(line.rstrip() for line in lines).rstrip("\n")

    def wait_for(self, condition, what):
        deadline = time.monotonic() + self.WAIT
        while not condition():
            if time.monotonic() > deadline:
                self.fail(f"never saw {what}; the screen:\n{self.screen()}")
            time.sleep(0.02)

    def wait_for_screen(self, condition, what):
        self.wait_for(lambda: condition(self.screen()), what)

    def prompts_shown(self, count):
        # Typing waits for the prompt, as a person does: the terminal echoes
        # what is typed before it ahead of it.
        self.wait_for_screen(lambda screen: screen.count(PROMPT_LINE) == count and
                             screen.endswith(PROMPT_LINE), f"prompt {count}")

    def status(self):
        """The exit status, as the shell in the pane shows it (status=N)."""
        self.wait_for_screen(lambda screen: "status=" in screen, "the end of the program")
        return int(re.search(r"status=(-?\d+)", self.screen()).group(1))
