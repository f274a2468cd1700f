"""Runs the calculator as a person does: with a pseudo-terminal as its
controlling terminal, in a chosen locale, and records every byte it writes."""

import fcntl
import os
import resource
import select
import shlex
import subprocess
import sys
import tempfile
import termios
import time

from program_texts import TEXTS
from sessions import Session, end_sessions, left_behind

if "CALCULATOR" not in os.environ:
    sys.exit("The end-to-end tests run the program named by CALCULATOR: from tests/e2e, "
             "CALCULATOR=../../build/calculator/complex-calculator python3 -m unittest test_dialogue "
             "(ctest --test-dir build sets it).")
CALCULATOR = os.environ["CALCULATOR"]
# A program built for another machine runs through its emulator (qemu-aarch64).
CALCULATOR_COMMAND = shlex.split(os.environ.get("CALCULATOR_EMULATOR", "")) + [CALCULATOR]

# The texts from their one home, calculator/texts.h.
HEADINGS = [TEXTS["kSumHeading"], TEXTS["kDifferenceHeading"], TEXTS["kProductHeading"]]
LABELS = [TEXTS["kSumLabel"], TEXTS["kDifferenceLabel"], TEXTS["kProductLabel"]]
PROMPT = TEXTS["kPrompt"]
SECOND = TEXTS["kSecondNumber"]
SEPARATOR = TEXTS["kSeparator"]
CLOSING = TEXTS["kClosing"]

# How long a test waits for the program to write, to reach the key wait or to
# end. It does each within milliseconds, also under an emulator or a sanitizer
# on a loaded machine: a test whose program has gone silent fails in seconds,
# with what it saw, long before the test runner's own timeout.
DEADLINE = 5

EXAMPLE_INPUT = b"1 2\n3 4\n1 2\n3 4\n1.5 -2.5\n0.5 0.25\n"
EXAMPLE_RESULTS = ["4+6i", "-2-2i", "1.375-0.875i"]


def dialogue(results):
    """Everything the program writes to standard output, given its three results."""
    text = ""
    for heading, label, result in zip(HEADINGS, LABELS, results):
        text += heading + PROMPT + SECOND + PROMPT + label + result + SEPARATOR
    return text + CLOSING


def environment(locale):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    if locale is not None:
        env["LANG"] = locale
    return env


class Terminal:
    """A pseudo-terminal: the program gets its slave side, the test its master."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        self.slave_name = os.ttyname(self.slave)
        os.set_blocking(self.master, False)
        self.screen = b""

    def close(self):
        if self.master is not None:
            os.close(self.master)
        os.close(self.slave)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def hang_up(self):
        """Closes the master side, as when the terminal's window is closed or
        its connection lost: the terminal hangs up."""
        os.close(self.master)
        self.master = None

    def mode(self):
        return termios.tcgetattr(self.slave)

    def is_raw(self):
        lflag = self.mode()[3]
        return not lflag & (termios.ICANON | termios.ECHO)

    def wait_until_raw(self, process, timeout=DEADLINE):
        deadline = time.monotonic() + timeout
        while not self.is_raw():
            if process.poll() is not None:
                raise AssertionError(f"the program ended with status {process.returncode} "
                                     "before it waited for a key")
            if time.monotonic() > deadline:
                raise AssertionError(f"the program never waited for a key: after {timeout} s "
                                     f"the terminal's local modes are {self.mode()[3]:#o}")
            time.sleep(0.005)

    def type(self, data):
        os.write(self.master, data)

    def unread_input(self):
        """Bytes typed on the terminal that nobody has read, a line finished or not."""
        mode = self.mode()
        uncooked = list(mode)
        uncooked[3] &= ~termios.ICANON
        termios.tcsetattr(self.slave, termios.TCSANOW, uncooked)
        pending = fcntl.ioctl(self.slave, termios.FIONREAD, b"\0\0\0\0")
        termios.tcsetattr(self.slave, termios.TCSANOW, mode)
        return int.from_bytes(pending, "little")

    def read_until(self, expected):
        """Collects the screen until it ends with `expected`; fails if it never does."""
        deadline = time.monotonic() + DEADLINE
        while not self.screen.endswith(expected):
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise AssertionError(f"the screen never showed {shown(expected)}; it ends with "
                                     f"{shown(self.screen[-200:])}")
            select.select([self.master], [], [], remaining)
            self.drain()
        return self.screen

    def drain(self):
        try:
            while True:
                chunk = os.read(self.master, 65536)
                if not chunk:
                    break
                self.screen += chunk
        except (BlockingIOError, OSError):
            pass
        return self.screen


class Program(subprocess.Popen):
    """A started program, the leader of a session of its own, that ends with
    the test: every process of the session is ended before the test waits for
    the program, so that a program still waiting for input, or one that a job
    of it left running, cannot hold up or outlive the test. A test that would
    pass fails if it left any."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.session = Session(self.pid)

    def __exit__(self, exc_type, value, traceback):
        ended = end_sessions([self.session])
        super().__exit__(exc_type, value, traceback)
        if ended and exc_type is None:
            raise AssertionError(f"the test left processes running: {left_behind(ended)}")


def start(terminal, locale="ru_RU.UTF-8", stdin=None, stdout=None, env=None, close_stdin=False,
          command=None):
    """Starts the calculator (or `command`) in a session of its own whose
    controlling terminal is `terminal` (or none). Standard input and output
    default to the terminal."""

    def enter_session():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        if terminal is not None:
            fcntl.ioctl(terminal.slave, termios.TIOCSCTTY, 0)
        if close_stdin:
            os.close(0)

    slave = terminal.slave if terminal is not None else subprocess.DEVNULL
    return Program(
        CALCULATOR_COMMAND if command is None else command,
        stdin=slave if stdin is None else stdin,
        stdout=slave if stdout is None else stdout,
        stderr=subprocess.PIPE,
        env=environment(locale) if env is None else env,
        start_new_session=True,
        preexec_fn=enter_session,
        pass_fds=(terminal.slave,) if terminal is not None else (),
    )


def read_available(pipe):
    """What a pipe holds now, without waiting: the bytes, and whether the
    writer has closed it."""
    data = b""
    while select.select([pipe], [], [], 0)[0]:
        chunk = os.read(pipe.fileno(), 65536)
        if not chunk:
            return data, True
        data += chunk
    return data, False


def read_all(pipe):
    """Everything written to a pipe until the writer closes it."""
    data = b""
    deadline = time.monotonic() + DEADLINE
    while True:
        chunk, closed = read_available(pipe)
        data += chunk
        if closed:
            return data
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise AssertionError(f"the program never closed standard output; it wrote "
                                 f"{shown(data[-200:])}")
        select.select([pipe], [], [], remaining)


def read_until_waiting(process, expected, waiting, stdout=None):
    """The program's standard output, a pipe (process.stdout, or the reading
    end `stdout`), once `waiting()` says that it waits for the key; it must end
    with `expected`. With standard input from a file nothing more comes then,
    so a test fails at once when the program waits with some of its output
    missing, and whenever it ends first."""
    pipe = process.stdout if stdout is None else stdout
    data = b""
    deadline = time.monotonic() + DEADLINE
    while True:
        # Asked before reading: what the program wrote before it waits is in the pipe.
        waits, ended = waiting(), process.poll() is not None
        data += read_available(pipe)[0]
        if waits and data.endswith(expected):
            return data
        if waits or ended or time.monotonic() > deadline:
            state = ("waits for the key" if waits else
                     f"ended with status {process.returncode}" if ended else
                     f"does not wait for the key after {DEADLINE} s")
            if data.endswith(expected):
                raise AssertionError(f"the program {state}")
            raise AssertionError(f"the program {state}, its output ending with "
                                 f"{shown(data[-200:])} instead of {shown(expected)}")
        select.select([pipe], [], [], 0.005)


def shown(output):
    """Output in a failure's message: readable where it is UTF-8."""
    return repr(output.decode("utf-8", "backslashreplace"))


def run_scripted(stdin_data, key, locale="ru_RU.UTF-8", encoding="utf-8", close_stdin=False):
    """A run with standard input from a file and standard output to a pipe: the
    whole output, the exit status and what reached the terminal itself."""
    with Terminal() as terminal, open_input(stdin_data) as stdin:
        before = terminal.mode()
        with start(terminal, locale, stdin=stdin, stdout=subprocess.PIPE,
                   close_stdin=close_stdin) as process:
            output = read_until_waiting(process, CLOSING.encode(encoding), terminal.is_raw)
            terminal.type(key)
            status = process.wait(timeout=DEADLINE)
            output += read_all(process.stdout)
            stderr = process.stderr.read()
        return Result(output, status, terminal.drain(), before, terminal.mode(),
                      terminal.unread_input(), stderr)


class Result:
    def __init__(self, output, status, screen, mode_before, mode_after, unread, stderr):
        self.output = output
        self.status = status
        self.screen = screen
        self.mode_before = mode_before
        self.mode_after = mode_after
        self.unread = unread
        self.stderr = stderr


def open_input(data):
    """A real file holding `data`, for standard input."""
    handle = tempfile.TemporaryFile()
    handle.write(data)
    handle.seek(0)
    return handle
