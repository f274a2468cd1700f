"""The whole dialogue, byte for byte, in the locales a Russian-speaking user may have."""

import contextlib
import fcntl
import os
import select
import signal
import subprocess
import termios
import time
import unittest

from c_library import locale_encoding
from harness import (CALCULATOR_COMMAND, CLOSING, DEADLINE, EXAMPLE_INPUT, EXAMPLE_RESULTS,
                     HEADINGS, LABELS, PROMPT, SECOND, SEPARATOR, Terminal, dialogue, open_input,
                     read_all, read_until_waiting, run_scripted, start)
from keys import NO_TERMINAL
from sessions import process_fields, processor_time

# Each in the set that the C library gives it: on musl, whose locales are
# UTF-8 only, every one but C is UTF-8.
RUSSIAN_LOCALES = ["ru_RU.UTF-8", "ru_RU.KOI8-R", "ru_RU.IBM866", "ru_RU.CP1251"]
# The C locale's ASCII cannot show Russian: terminals today take UTF-8.
C_LOCALES = [("C", "utf-8"), (None, "utf-8")]
# More processor time than a run takes to reach the key wait, under an
# emulator or the sanitizers too: a program that spins goes past it.
RUN_TIME = 0.3


class ScriptedRun(unittest.TestCase):
    def check_run(self, result, expected_output, status):
        self.assertEqual(result.output, expected_output)
        self.assertEqual(result.status, status, result.stderr)
        # No echo of the key, only the line end that lets the shell prompt start anew.
        self.assertEqual(result.screen, b"\r\n")
        self.assertEqual(result.mode_after, result.mode_before)
        self.assertEqual(result.unread, 0)

    def test_the_example_in_every_locale(self):
        locales = [(locale, locale_encoding(locale)) for locale in RUSSIAN_LOCALES] + C_LOCALES
        for locale, encoding in locales:
            with self.subTest(locale=locale):
                result = run_scripted(EXAMPLE_INPUT, b"q", locale, encoding)
                self.check_run(result, dialogue(EXAMPLE_RESULTS).encode(encoding), ord("q"))

    def test_numbers_stay_in_the_classic_locale(self):
        # ru_RU writes numbers with a decimal comma; the dialogue never does.
        for variable in ("LC_ALL", "LC_NUMERIC"):
            with self.subTest(variable=variable):
                env = {"PATH": "/usr/bin:/bin", variable: "ru_RU.UTF-8"}
                with Terminal() as terminal, start(terminal, env=env, stdin=subprocess.PIPE,
                                                   stdout=subprocess.PIPE) as process:
                    process.stdin.write(EXAMPLE_INPUT)
                    process.stdin.close()
                    terminal.wait_until_raw(process)
                    terminal.type(b"q")
                    output = read_all(process.stdout)
                    self.assertEqual(process.wait(timeout=DEADLINE), ord("q"))
                    self.assertEqual(output, dialogue(EXAMPLE_RESULTS).encode("utf-8"))

    def test_a_failed_read_leaves_the_numbers_and_the_rest_runs(self):
        result = run_scripted(b"1 2\n3 4\nabc\n5 6\n", b"q")
        self.check_run(result, dialogue(["4+6i", "-2-2i", "-5+10i"]).encode(), ord("q"))

    def test_a_decimal_comma_ends_the_input(self):
        result = run_scripted(b"1,5 2\n3 4\n", b"q")
        self.check_run(result, dialogue(["1+0i", "1+0i", "0+0i"]).encode(), ord("q"))

    def test_empty_input_still_waits_for_the_key(self):
        with Terminal() as terminal, start(terminal, stdin=subprocess.DEVNULL,
                                           stdout=subprocess.PIPE) as process:
            terminal.wait_until_raw(process)
            time.sleep(0.3)
            self.assertIsNone(process.poll(), "the key wait must not end by itself")
            terminal.type(b"x")
            self.assertEqual(process.wait(timeout=DEADLINE), ord("x"))
            self.assertEqual(read_all(process.stdout), dialogue(["0+0i"] * 3).encode())

    def test_without_a_controlling_terminal_the_status_is_255_at_once(self):
        started = time.monotonic()
        with open("/dev/null", "rb") as stdin, start(None, stdin=stdin,
                                                     stdout=subprocess.PIPE) as process:
            output = read_all(process.stdout)
            status = process.wait(timeout=DEADLINE)
        self.assertEqual(status, NO_TERMINAL.posix)
        self.assertLess(time.monotonic() - started, 5)
        self.assertEqual(output, dialogue(["0+0i"] * 3).encode())


    def test_a_non_blocking_pipe_full_for_now_gets_the_whole_output(self):
        # As a parent that shares its pipe may leave it: non-blocking, nearly
        # full, and read only a second after the program starts.
        typed = b"1 2 3 4 5 6 7 8 9 10 11 12\n"
        blocking = run_scripted(typed, b"q")
        with Terminal() as terminal, open_input(typed) as stdin:
            reader, writer, held = nearly_full_non_blocking_pipe(room=256)
            with open(reader, "rb", buffering=0) as pipe:
                try:
                    process = start(terminal, stdin=stdin, stdout=writer)
                finally:
                    os.close(writer)
                with process:
                    time.sleep(1)
                    output = read_until_waiting(process, CLOSING.encode(), terminal.is_raw, pipe)
                    # It waited for room meanwhile, without spinning.
                    self.assertLess(processor_time(process.pid), RUN_TIME)
                    terminal.type(b"q")
                    status = process.wait(timeout=DEADLINE)
                    output += read_all(pipe)
        self.assertEqual(output[held:], blocking.output)
        self.assertEqual(status, blocking.status)


def nearly_full_non_blocking_pipe(room):
    """A pipe whose writing end is non-blocking, holding all it can but `room`
    bytes: its reading and writing ends, and how many bytes it holds."""
    reader, writer = os.pipe()
    os.set_blocking(writer, False)
    held = fcntl.fcntl(writer, fcntl.F_GETPIPE_SZ) - room
    if os.write(writer, bytes(held)) != held:
        raise AssertionError("the pipe took less than it can hold")
    return reader, writer, held


def full_raw_non_blocking_terminal(terminal, beyond):
    """The terminal opened anew for writing, non-blocking, as a parent that
    shares it may leave it, without output processing, as `stty raw` leaves
    it, and written to until it is no longer writable, and `beyond` bytes
    more: the descriptor, and how many bytes its queue holds."""
    mode = terminal.mode()
    mode[1] &= ~termios.OPOST
    termios.tcsetattr(terminal.slave, termios.TCSANOW, mode)
    writer = os.open(terminal.slave_name, os.O_WRONLY | os.O_NOCTTY | os.O_NONBLOCK)
    held = 0
    while select.select([], [writer], [], 0)[1]:
        held += os.write(writer, b"." * 512)
    if beyond:
        held += os.write(writer, b"." * beyond)
    return writer, held


def wait_until_asleep(process):
    """Once the program sleeps, as it does only where its output has no room."""
    deadline = time.monotonic() + DEADLINE
    while process_fields(process.pid)[0] != "S":
        if process.poll() is not None or time.monotonic() > deadline:
            raise AssertionError("the program never waited for room on the terminal")
        time.sleep(0.002)


# How far past "not writable" the terminal is filled before the program
# starts: where its queue ends, and so which of the program's writes splits.
FILLED_BEYOND = [0, 128, 256, 384]


class SplitOutput(unittest.TestCase):
    def test_a_terminal_that_takes_part_of_a_write_gets_the_rest(self):
        # Linux takes nearly a kilobyte more into a terminal that select()
        # calls full, and then part of a write: the program's output splits
        # there, and the rest follows once the terminal is read.
        for beyond in FILLED_BEYOND:
            with self.subTest(beyond=beyond):
                self.check_whole_output(beyond)

    def check_whole_output(self, beyond):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            writer, held = full_raw_non_blocking_terminal(terminal, beyond)
            try:
                process = start(terminal, stdin=stdin, stdout=writer)
            finally:
                os.close(writer)
            with process:
                wait_until_asleep(process)
                screen = terminal.read_until(CLOSING.encode())
                terminal.wait_until_raw(process)
                terminal.type(b"q")
                self.assertEqual(process.wait(timeout=DEADLINE), ord("q"))
        self.assertEqual(screen[held:], dialogue(EXAMPLE_RESULTS).encode())


class InteractiveRun(unittest.TestCase):
    """A person at the terminal: every prompt is on the screen before they type."""

    def test_the_example_as_the_terminal_shows_it(self):
        lines = EXAMPLE_INPUT.decode().splitlines()
        with Terminal() as terminal, start(terminal) as process:
            before = terminal.mode()
            expected = ""
            for stage in range(3):
                expected += HEADINGS[stage] + PROMPT
                terminal.read_until(crlf(expected))
                expected += type_line(terminal, lines[2 * stage]) + SECOND + PROMPT
                terminal.read_until(crlf(expected))
                expected += type_line(terminal, lines[2 * stage + 1])
                expected += LABELS[stage] + EXAMPLE_RESULTS[stage] + SEPARATOR
            expected += CLOSING
            terminal.read_until(crlf(expected))
            terminal.wait_until_raw(process)
            terminal.type(b"q")
            self.assertEqual(process.wait(timeout=DEADLINE), ord("q"))
            self.assertEqual(terminal.read_until(crlf(expected + "\n")), crlf(expected + "\n"))
            self.assertEqual(terminal.mode(), before)
            self.assertEqual(terminal.unread_input(), 0)

    def test_numbers_typed_ahead_are_taken_without_waiting(self):
        with Terminal() as terminal, start(terminal) as process:
            terminal.read_until(crlf(HEADINGS[0] + PROMPT))
            terminal.type(b"1 2 3 4 1 2 3 4 1.5 -2.5 0.5 0.25\r")
            screen = terminal.read_until(crlf(CLOSING))
            terminal.wait_until_raw(process)
            terminal.type(b"q")
            self.assertEqual(process.wait(timeout=DEADLINE), ord("q"))
            expected = dialogue(EXAMPLE_RESULTS).replace(
                PROMPT, PROMPT + "1 2 3 4 1 2 3 4 1.5 -2.5 0.5 0.25\n", 1)
            self.assertEqual(screen, crlf(expected))

    def test_ctrl_d_at_a_prompt_ends_the_input(self):
        # At the start of a line it is the terminal's end of file: the second
        # number stays zero, and the rest of the run goes on without waiting.
        with Terminal() as terminal, start(terminal) as process:
            terminal.read_until(crlf(HEADINGS[0] + PROMPT))
            echoed = type_line(terminal, "1 2")
            terminal.read_until(crlf(HEADINGS[0] + PROMPT + echoed + SECOND + PROMPT))
            terminal.type(b"\x04")
            screen = terminal.read_until(crlf(CLOSING))
            terminal.wait_until_raw(process)
            terminal.type(b"q")
            self.assertEqual(process.wait(timeout=DEADLINE), ord("q"))
            expected = dialogue(["1+2i", "1+2i", "0+0i"]).replace(PROMPT, PROMPT + echoed, 1)
            self.assertEqual(screen, crlf(expected))


def type_line(terminal, line):
    """Types a line and Enter; returns what the terminal echoes."""
    terminal.type(line.encode() + b"\r")
    return line + "\n"


def crlf(text):
    return text.replace("\n", "\r\n").encode()


def through_shell(script, arguments=""):
    """The command that starts the program through sh, which first runs
    `script` and then the program with `arguments` (such as a redirection)."""
    return ["sh", "-c", f'{script} exec "$@" {arguments}', "sh", *CALCULATOR_COMMAND]


@contextlib.contextmanager
def pipe_without_reader():
    """The writing end of a pipe whose reading end is closed."""
    reader, writer = os.pipe()
    os.close(reader)
    try:
        yield writer
    finally:
        os.close(writer)


# Standard output that takes nothing, ever (each write fails with ENOSPC,
# EBADF or EPIPE): how it is made, and the command that runs the program on it.
FAILING_OUTPUTS = [
    ("/dev/full", lambda: open("/dev/full", "wb"), None),
    ("closed", contextlib.nullcontext, through_shell("", ">&-")),
    ("a pipe without a reader, SIGPIPE ignored", pipe_without_reader,
     through_shell("trap '' PIPE;")),
]


class FailingOutput(unittest.TestCase):
    """Nothing that the dialogue writes is checked, and nothing ends it early:
    with output that fails for good, the run goes on unseen, and the key
    still ends it with the key's value, as on any output."""

    def test_the_run_goes_on_to_the_key_wait_and_the_keys_value(self):
        for name, output, command in FAILING_OUTPUTS:
            with self.subTest(output=name), Terminal() as terminal, \
                    open_input(EXAMPLE_INPUT) as stdin, output() as stdout, \
                    start(terminal, stdin=stdin, stdout=stdout, command=command) as process:
                terminal.wait_until_raw(process)
                # A failed write is not tried again.
                self.assertLess(processor_time(process.pid), RUN_TIME)
                terminal.type(b"q")
                self.assertEqual(process.wait(timeout=DEADLINE), ord("q"))
                self.assertEqual(process.stderr.read(), b"", "no message")
                self.assertEqual(terminal.drain(), b"\r\n", "the key wait's line end alone")

    def test_a_pipe_without_a_reader_ends_the_program_by_sigpipe(self):
        # As the system ends any program that writes there, SIGPIPE left as it is.
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin, \
                pipe_without_reader() as stdout, \
                start(terminal, stdin=stdin, stdout=stdout) as process:
            self.assertEqual(process.wait(timeout=DEADLINE), -signal.SIGPIPE)
            self.assertEqual(terminal.drain(), b"")


if __name__ == "__main__":
    unittest.main()
