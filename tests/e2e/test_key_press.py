"""The closing key wait on the terminal itself: values, exit statuses, and the
terminal left as it was on every way out."""

import contextlib
import fcntl
import os
import resource
import signal
import struct
import subprocess
import sys
import termios
import time
import tty
import unittest

from c_library import EMULATED, has_signal, locale_encoding, sent_number, sent_stop
from harness import (CALCULATOR_COMMAND, CLOSING, DEADLINE, EXAMPLE_INPUT, Terminal, environment,
                     open_input, read_until_waiting, run_scripted, start)
from keys import NO_TERMINAL, TABLE
from sessions import process_fields, processor_time

# The documented keys of keys.py, and others beside them, each with its value.
KEYS = [(name, typed, key.posix) for key in TABLE for name, typed in key.typed] + [
    ("letter", b"a", 97),
    ("digit", b"7", 55),
    ("ctrl+backslash", b"\x1c", 28),
    ("ctrl+z", b"\x1a", 26),
    ("ctrl+d", b"\x04", 4),
    ("ctrl+s", b"\x13", 19),
    ("Ё", "Ё".encode(), 0xF0),
    ("я", "я".encode(), 0xEF),
]

CYRILLIC_LOCALES = ["ru_RU.UTF-8", "ru_RU.KOI8-R", "ru_RU.CP1251", "ru_RU.IBM866"]

# Every signal whose default action ends the process, with a core or without,
# where the C library names it: on Linux, where these tests run, the system's
# own signals (SIGSTKFLT, SIGPWR, SIGEMT on MIPS) end it too.
ENDING_SIGNALS = [
    name for name in [
        "SIGHUP", "SIGINT", "SIGQUIT", "SIGILL", "SIGTRAP", "SIGABRT", "SIGBUS", "SIGFPE",
        "SIGUSR1", "SIGSEGV", "SIGUSR2", "SIGPIPE", "SIGALRM", "SIGTERM", "SIGSTKFLT",
        "SIGXCPU", "SIGXFSZ", "SIGVTALRM", "SIGPROF", "SIGPOLL", "SIGPWR", "SIGSYS", "SIGEMT",
        "SIGRTMIN", "SIGRTMIN+1", "SIGRTMAX",
    ] if has_signal(name)
]
NO_FAULT_HANDLERS = "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0"
# qemu now and then dies of a SIGSEGV of its own as it ends a program by a
# signal (SIGFPE: 4 times in 280 on a loaded machine, under qemu-ppc64le and
# qemu-aarch64, never in 240 natively), saying nothing, where the program's
# own SIGSEGV would have it say "uncaught target signal 11": under qemu such
# an end is tried again, twice at most.
EMULATOR_TRIES = 3

# Signals that stop the process, and whether it gives the terminal back first
# (SIGSTOP reaches no handler).
STOPS = [
    ("SIGTSTP", True),
    ("SIGTTIN", True),
    ("SIGTTOU", True),
    ("SIGSTOP", False),
]

# One field of the terminal's raw mode changed by another program while the
# key wait is stopped (stty's arguments), one for each field that the program
# compares, and a key whose value or echo would show the change left in place.
# The character size is not among them: Linux keeps a pseudo-terminal at
# eight bits, and refuses `stty cs7`.
CHANGED_WHILE_STOPPED = [
    ("echo", "й".encode(), 169),
    ("min 0", "й".encode(), 169),
    ("time 1", "й".encode(), 169),
    ("icrnl", b"\r", 13),
]

# Several bytes at once at the prompt: the first key counts, the rest is dropped.
BURSTS = [
    ("a paste with a line end", b"qecho LEAKED\r", 113),
    ("a letter held down", b"j" * 8, ord("j")),
    ("a cursor key held down", b"\x1b[B" * 8, 0),
    ("Cyrillic typed fast", "йцук".encode(), 169),
]

# How long the program waits for a key's further bytes.
KEY_WAIT = 0.1

# Up as Escape and then "[A", split by a pause (None: until the program ends):
# the status, and the bytes left unread.
SPLIT_KEYS = [
    ("shorter than the wait", 0.02, 0, 0),
    ("longer than the wait", None, 27, 2),
]

# Runs a program as a parent that leaves over a thousand descriptors open
# does: with its limit raised above 1100 and descriptors 3 to 1099 open, so
# that the terminal the program opens lies beyond what an fd_set (1024) holds.
MANY_DESCRIPTORS_OPEN = """
import os, resource, sys
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (2048 if hard == resource.RLIM_INFINITY else hard, hard))
null = os.open(os.devnull, os.O_RDONLY)
os.set_inheritable(null, True)
for fd in range(3, 1100):
    os.dup2(null, fd)
os.execvp(sys.argv[1], sys.argv[1:])
"""

JOB_CONTROL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "job_control.py")


def as_a_job(*options):
    """The command that runs the program as a job of the job-control parent,
    which gives the job's process id on standard error."""
    return [sys.executable, JOB_CONTROL, *options, *CALCULATOR_COMMAND]


def start_waiting(terminal, stdin, env=None, command=None):
    """The program (or `command` running it), once it waits for the key."""
    process = start(terminal, stdin=stdin, stdout=subprocess.PIPE, env=env, command=command)
    try:
        read_until_waiting(process, CLOSING.encode(), terminal.is_raw)
    except BaseException:
        with process:  # ended as a failing test ends it
            raise
    return process


def terminal_descriptors(pid):
    """The descriptors the process has opened on /dev/tty."""
    folder = f"/proc/{pid}/fd"
    return [int(fd) for fd in os.listdir(folder)
            if os.readlink(os.path.join(folder, fd)) == "/dev/tty"]


def process_state(pid):
    """The process's state as the system shows it: T when stopped, Z once ended."""
    fields = process_fields(pid)
    return "Z" if fields is None else fields[0]


def is_stopped(pid):
    return process_state(pid) in ("T", "t")


class Stopping:
    """Whether the program has stopped yet, as a stop signal stops it within
    milliseconds of processor time: one that has ended, or that has used a
    second of it meanwhile, spinning, never will, and the test fails at once."""

    SPINNING = 1.0

    def __init__(self, pid):
        self.pid = pid
        self.used = processor_time(pid)

    def __call__(self):
        if is_stopped(self.pid):
            return True
        state, spent = process_state(self.pid), processor_time(self.pid) - self.used
        if state in ("Z", "X") or spent >= self.SPINNING:
            raise AssertionError(f"the program never stopped (state {state}, "
                                 f"{spent:.1f} s of processor time since)")
        return False


def wait_until_stopped(pid):
    stopped = Stopping(pid)
    deadline = time.monotonic() + DEADLINE
    while not stopped():
        if time.monotonic() > deadline:
            raise AssertionError(f"the program never stopped (state {process_state(pid)})")
        time.sleep(0.005)


def wait_until_waiting_again(pid):
    """Once a continued program has run its handler and waits again: from the
    continue on, it runs until it is back in its read."""
    deadline = time.monotonic() + DEADLINE
    while (state := process_state(pid)) != "S":
        if state in ("Z", "X"):
            raise AssertionError("the program ended instead of waiting for the key")
        if time.monotonic() > deadline:
            raise AssertionError(f"the program never waited again (state {state})")
        time.sleep(0.002)


@contextlib.contextmanager
def ignored(sig):
    """`sig` ignored by the programs started meanwhile, as after `trap '' SIG`
    in their shell."""
    previous = signal.signal(sig, signal.SIG_IGN)
    try:
        yield
    finally:
        signal.signal(sig, previous)


def with_erase_key(mode, key):
    changed = list(mode)
    changed[6] = list(mode[6])
    changed[6][termios.VERASE] = key
    return changed


def unread_once_typed(terminal, expected):
    """The bytes unread on the terminal, once `expected` of them have arrived
    or the deadline has passed."""
    deadline = time.monotonic() + DEADLINE
    while terminal.unread_input() < expected and time.monotonic() < deadline:
        time.sleep(0.01)
    return terminal.unread_input()


def type_split_key(pause):
    """Types Up split after its Escape: the exit status, the bytes left unread,
    and how long the two writes took."""
    with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin, \
            start_waiting(terminal, stdin) as process:
        began = time.monotonic()
        terminal.type(b"\x1b")
        if pause is None:
            # Ends about a key's wait after the Escape, well within this.
            status = process.wait(timeout=3)
        else:
            time.sleep(pause)
        terminal.type(b"[A")
        typed_in = time.monotonic() - began
        if pause is not None:
            status = process.wait(timeout=DEADLINE)
        return status, unread_once_typed(terminal, 2 if pause is None else 0), typed_in


class KeyValues(unittest.TestCase):
    def check(self, key, status, locale="ru_RU.UTF-8", encoding="utf-8"):
        result = run_scripted(EXAMPLE_INPUT, key, locale, encoding)
        self.assertEqual(result.status, status, result.stderr)
        self.assertEqual(result.screen, b"\r\n", "no echo, only the line end")
        self.assertEqual(result.mode_after, result.mode_before)
        self.assertEqual(result.unread, 0, "every byte of the key is taken")

    def test_keys_give_their_code_page_866_value(self):
        for name, key, status in KEYS:
            with self.subTest(key=name):
                self.check(key, status)

    def test_a_cyrillic_letter_gives_the_same_value_in_every_set(self):
        for locale in CYRILLIC_LOCALES:
            encoding = locale_encoding(locale)
            for letter, status in (("й", 169), ("Ж", 0x86), ("ё", 0xF1)):
                with self.subTest(locale=locale, letter=letter):
                    self.check(letter.encode(encoding), status, locale, encoding)

    def test_the_rest_of_a_burst_is_not_left_for_the_shell(self):
        for name, burst, status in BURSTS:
            with self.subTest(burst=name):
                self.check(burst, status)

    def test_escape_held_down_is_escape(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin, \
                start_waiting(terminal, stdin) as process:
            for _ in range(10):
                terminal.type(b"\x1b")
                time.sleep(0.03)
            # Ends about a key's wait after the last repeat, well within this.
            self.assertEqual(process.wait(timeout=1.5), 27)

    def test_escape_with_the_terminal_beyond_what_select_watches(self):
        if resource.getrlimit(resource.RLIMIT_NOFILE)[1] <= 1100:
            self.skipTest("the descriptor limit cannot be raised above 1100 here")
        command = [sys.executable, "-c", MANY_DESCRIPTORS_OPEN, *CALCULATOR_COMMAND]
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin, \
                start_waiting(terminal, stdin, command=command) as process:
            self.assertGreaterEqual(min(terminal_descriptors(process.pid), default=-1), 1024)
            terminal.type(b"\x1b")
            self.assertEqual(process.wait(timeout=DEADLINE), 27, process.stderr.read())

    def test_a_key_split_in_transit(self):
        for name, pause, status, left in SPLIT_KEYS:
            with self.subTest(pause=name):
                # A pause that the system stretched past the key's wait proves
                # nothing, and is tried again.
                for _ in range(5):
                    result, unread, typed_in = type_split_key(pause)
                    if pause is None or typed_in < KEY_WAIT - 0.02:
                        break
                else:
                    self.fail("the system never let the test type the key in time")
                self.assertEqual(result, status)
                self.assertEqual(unread, left)


class KeyWait(unittest.TestCase):
    def test_a_key_typed_before_the_wait_is_kept(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            terminal.type(b"k")
            with start(terminal, stdin=stdin, stdout=subprocess.PIPE) as process:
                self.assertEqual(process.wait(timeout=DEADLINE), ord("k"))

    def test_a_window_resize_or_a_stop_does_not_end_the_wait(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin, \
                start_waiting(terminal, stdin) as process:
            for rows in (30, 40, 50):
                fcntl.ioctl(terminal.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 90, 0, 0))
                os.kill(process.pid, signal.SIGWINCH)
            os.kill(process.pid, signal.SIGSTOP)
            os.kill(process.pid, signal.SIGCONT)
            time.sleep(0.3)
            self.assertIsNone(process.poll())
            terminal.type(b"w")
            self.assertEqual(process.wait(timeout=DEADLINE), ord("w"))

    def test_a_signal_during_the_wait_restores_the_terminal_and_ends_the_program(self):
        # The sanitizers' own handlers for faults stand aside, as in a plain build.
        env = environment("ru_RU.UTF-8")
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), NO_FAULT_HANDLERS]))
        for name in ENDING_SIGNALS:
            with self.subTest(signal=name):
                sig = sent_number(name)
                if sig is None:
                    self.skipTest("the emulator does not pass this signal on")
                for _ in range(EMULATOR_TRIES if EMULATED else 1):
                    status = self.wait_ended_by(sig, env)
                    if status != -signal.SIGSEGV:
                        break
                self.assertEqual(status, -sig)

    def wait_ended_by(self, sig, env):
        """The status of a key wait that SIG ends, the terminal's mode put back."""
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            before = terminal.mode()
            with start_waiting(terminal, stdin, env=env) as process:
                self.assertNotEqual(terminal.mode(), before)
                os.kill(process.pid, sig)
                status = process.wait(timeout=DEADLINE)
            self.assertEqual(terminal.mode(), before)
        return status

    def stop_and_continue(self, name, gives_terminal_back):
        sig = sent_stop(name)
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            shells_mode = terminal.mode()
            with start_waiting(terminal, stdin, command=as_a_job()) as process:
                job = int(process.stderr.readline())
                # Twice: the second stop finds the handler the first one had.
                for stop, erase_key in (("first", b"\x08"), ("second", b"#")):
                    os.kill(job, sig)
                    wait_until_stopped(job)
                    if gives_terminal_back:
                        self.assertEqual(terminal.mode(), shells_mode,
                                         f"the shell's mode, while stopped the {stop} time")
                    # The shell puts back a mode of its own for its prompt.
                    shells_mode = with_erase_key(shells_mode, erase_key)
                    termios.tcsetattr(terminal.slave, termios.TCSANOW, shells_mode)
                    os.kill(job, signal.SIGCONT)
                    terminal.wait_until_raw(process)
                terminal.type(b"k")
                self.assertEqual(process.wait(timeout=DEADLINE), ord("k"))
            self.assertEqual(terminal.drain(), b"\r\n", "no echo, only the line end")
            self.assertEqual(terminal.mode(), shells_mode, "the mode the shell left")

    def test_a_stop_gives_the_terminal_back_until_the_program_is_continued(self):
        for name, gives_terminal_back in STOPS:
            with self.subTest(signal=name):
                self.stop_and_continue(name, gives_terminal_back)

    def test_a_stop_with_sigcont_ignored(self):
        # No handler sees the continue then, and the stop handler takes the
        # terminal up again by itself. After a SIGSTOP, which reaches no
        # handler, nothing can: the program reads on in the shell's mode.
        for name, gives_terminal_back in STOPS:
            if gives_terminal_back:
                with self.subTest(signal=name), ignored(signal.SIGCONT):
                    self.stop_and_continue(name, gives_terminal_back)

    def test_a_mode_changed_while_stopped_is_made_raw_again(self):
        # SIGSTOP reaches no handler, so the program's raw mode is still on
        # the terminal for another program to change; the continue finds it
        # changed in one field only.
        for change, key, status in CHANGED_WHILE_STOPPED:
            with self.subTest(stty=change), Terminal() as terminal, \
                    open_input(EXAMPLE_INPUT) as stdin, start_waiting(terminal, stdin) as process:
                raw = terminal.mode()
                os.kill(process.pid, signal.SIGSTOP)
                wait_until_stopped(process.pid)
                subprocess.run(["stty", *change.split()], stdin=terminal.slave, check=True)
                changed = terminal.mode()
                os.kill(process.pid, signal.SIGCONT)
                wait_until_waiting_again(process.pid)
                self.assertEqual(terminal.mode(), raw, "raw mode again")
                terminal.type(key)
                self.assertEqual(process.wait(timeout=DEADLINE), status)
                self.assertEqual(terminal.drain(), b"\r\n", "no echo, only the line end")
                self.assertEqual(terminal.mode(), changed, "the mode the other program left")

    def test_keys_typed_while_stopped_stay_for_the_shell_when_a_signal_ends_the_program(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            before = terminal.mode()
            with start_waiting(terminal, stdin) as process:
                os.kill(process.pid, signal.SIGSTOP)
                wait_until_stopped(process.pid)
                terminal.type(b"ab")
                # In the terminal's queue before the program goes on.
                self.assertEqual(unread_once_typed(terminal, 2), 2)
                os.kill(process.pid, signal.SIGTERM)
                os.kill(process.pid, signal.SIGCONT)
                self.assertEqual(process.wait(timeout=DEADLINE), -signal.SIGTERM)
            self.assertEqual(terminal.mode(), before)
            self.assertEqual(terminal.unread_input(), 2)

    def test_a_program_started_in_the_background_waits_for_the_foreground(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            before = terminal.mode()
            with start(terminal, stdin=stdin, stdout=subprocess.PIPE,
                       command=as_a_job("--background")) as process:
                job = int(process.stderr.readline())
                # Its read of the terminal stops it, with the terminal left to the shell.
                read_until_waiting(process, CLOSING.encode(), Stopping(job))
                self.assertEqual(terminal.mode(), before, "the shell's mode meanwhile")
                # As fg does.
                process.send_signal(signal.SIGUSR1)
                terminal.wait_until_raw(process)
                terminal.type(b"f")
                self.assertEqual(process.wait(timeout=DEADLINE), ord("f"))
            self.assertEqual(terminal.drain(), b"\r\n", "no echo, only the line end")
            self.assertEqual(terminal.mode(), before)
            self.assertEqual(terminal.unread_input(), 0)

    def test_an_ignored_signal_stays_ignored(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            with ignored(signal.SIGINT):
                process = start_waiting(terminal, stdin)
            with process:
                os.kill(process.pid, signal.SIGINT)
                time.sleep(0.3)
                self.assertIsNone(process.poll())
                terminal.type(b"i")
                self.assertEqual(process.wait(timeout=DEADLINE), ord("i"))


def wait_until_read(terminal):
    """Once the bytes typed on the terminal have all been read."""
    deadline = time.monotonic() + DEADLINE
    while terminal.unread_input() and time.monotonic() < deadline:
        time.sleep(0.002)


def status_once_ended(process):
    """The program's exit status once it ends, as it does within milliseconds
    of processor time: one that has used a second of it meanwhile, spinning,
    never will, and the test fails at once."""
    used = processor_time(process.pid)
    deadline = time.monotonic() + DEADLINE
    while process.poll() is None:
        spent = processor_time(process.pid) - used
        if spent >= Stopping.SPINNING or time.monotonic() > deadline:
            raise AssertionError(f"the program never ended ({spent:.1f} s of processor time since)")
        time.sleep(0.005)
    return process.returncode


def type_up_continued(continues):
    """Types Up with `continues` SIGCONTs between its Escape and the rest, 10 ms
    apart, as a shell's bg or fg may send them: the exit status, and how long
    the Escape and the rest took to type."""
    with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin, \
            start_waiting(terminal, stdin) as process:
        began = time.monotonic()
        terminal.type(b"\x1b")
        for _ in range(continues):
            time.sleep(0.01)
            os.kill(process.pid, signal.SIGCONT)
        time.sleep(0.01)
        terminal.type(b"[A")
        typed_in = time.monotonic() - began
        return process.wait(timeout=DEADLINE), typed_in


class WaitInterrupted(unittest.TestCase):
    """The terminal hung up with SIGHUP ignored, as under nohup, gives no more
    bytes, ever: a read blocked then fails, and every read after gives
    nothing. A continue in the middle of a key does not end the wait for its rest."""

    def test_a_hang_up_during_the_wait_ends_it_as_with_no_terminal(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            with ignored(signal.SIGHUP):
                process = start_waiting(terminal, stdin)
            with process:
                terminal.hang_up()
                self.assertEqual(status_once_ended(process), NO_TERMINAL.posix)

    def test_a_hang_up_between_escape_and_the_rest_of_a_key_ends_it_as_escape(self):
        # Escape typed ahead on a terminal raw already, so that the test sees
        # the program take it, and hangs up within the wait for more bytes.
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            tty.setraw(terminal.slave)
            terminal.type(b"\x1b")
            unread_once_typed(terminal, 1)
            with ignored(signal.SIGHUP):
                process = start(terminal, stdin=stdin, stdout=subprocess.DEVNULL)
            with process:
                wait_until_read(terminal)
                terminal.hang_up()
                self.assertEqual(status_once_ended(process), 27)

    def test_a_continue_between_escape_and_the_rest_of_a_key_keeps_the_key_whole(self):
        # Each continue interrupts the wait for the key's further bytes, which goes on.
        for _ in range(5):
            status, typed_in = type_up_continued(3)
            if typed_in < KEY_WAIT - 0.02:
                break
        else:
            self.fail("the system never let the test type the key in time")
        self.assertEqual(status, 0)


if __name__ == "__main__":
    unittest.main()
