"""The closing key wait on the terminal itself: values, exit statuses, and the
terminal left as it was on every way out."""

import fcntl
import os
import signal
import struct
import subprocess
import termios
import time
import unittest

from harness import CLOSING, EXAMPLE_INPUT, Terminal, open_input, read_until, run_scripted, start

KEYS = [
    ("letter", b"a", 97),
    ("digit", b"7", 55),
    ("enter", b"\r", 13),
    ("space", b" ", 32),
    ("backspace", b"\x7f", 127),
    ("ctrl+c", b"\x03", 3),
    ("ctrl+backslash", b"\x1c", 28),
    ("ctrl+z", b"\x1a", 26),
    ("ctrl+d", b"\x04", 4),
    ("ctrl+s", b"\x13", 19),
    ("escape", b"\x1b", 27),
    ("up", b"\x1b[A", 0),
    ("up in application mode", b"\x1bOA", 0),
    ("f1", b"\x1bOP", 0),
    ("f5", b"\x1b[15~", 0),
    ("f12", b"\x1b[24~", 0),
    ("home", b"\x1b[H", 0),
    ("end", b"\x1b[4~", 0),
    ("ctrl+right", b"\x1b[1;5C", 0),
    ("shift+f3", b"\x1b[1;2R", 0),
    ("linux console f1", b"\x1b[[A", 0),
    ("linux console f5", b"\x1b[[E", 0),
    ("alt+x", b"\x1bx", 0),
    ("alt+й", "\x1bй".encode(), 0),
    ("alt+up", b"\x1b\x1b[A", 0),
    ("й", "й".encode(), 169),
    ("Ё", "Ё".encode(), 0xF0),
    ("я", "я".encode(), 0xEF),
    ("ä, which code page 866 lacks", "ä".encode(), 63),
    ("€", "€".encode(), 63),
    ("not UTF-8 at all", b"\xff", 63),
]

CYRILLIC = [
    ("ru_RU.UTF-8", "utf-8"),
    ("ru_RU.KOI8-R", "koi8_r"),
    ("ru_RU.CP1251", "cp1251"),
    ("ru_RU.IBM866", "cp866"),
]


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
        for locale, encoding in CYRILLIC:
            for letter, status in (("й", 169), ("Ж", 0x86), ("ё", 0xF1)):
                with self.subTest(locale=locale, letter=letter):
                    self.check(letter.encode(encoding), status, locale, encoding)

    def test_escape_then_a_key_after_a_pause_ends_with_escape(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin, \
                start(terminal, stdin=stdin, stdout=subprocess.PIPE) as process:
            read_until(process.stdout, CLOSING.encode())
            terminal.wait_until_raw(process)
            terminal.type(b"\x1b")
            self.assertEqual(process.wait(timeout=10), 27)
            terminal.type(b"x")
            deadline = time.monotonic() + 5
            while terminal.unread_input() == 0 and time.monotonic() < deadline:
                time.sleep(0.01)
            self.assertEqual(terminal.unread_input(), 1, "the later key is the shell's")


class KeyWait(unittest.TestCase):
    def start_waiting(self, terminal, stdin):
        process = start(terminal, stdin=stdin, stdout=subprocess.PIPE)
        read_until(process.stdout, CLOSING.encode())
        terminal.wait_until_raw(process)
        return process

    def test_a_key_typed_before_the_wait_is_kept(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            terminal.type(b"k")
            with start(terminal, stdin=stdin, stdout=subprocess.PIPE) as process:
                self.assertEqual(process.wait(timeout=10), ord("k"))

    def test_a_window_resize_or_a_stop_does_not_end_the_wait(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin, \
                self.start_waiting(terminal, stdin) as process:
            for rows in (30, 40, 50):
                fcntl.ioctl(terminal.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 90, 0, 0))
                os.kill(process.pid, signal.SIGWINCH)
            os.kill(process.pid, signal.SIGSTOP)
            os.kill(process.pid, signal.SIGCONT)
            time.sleep(0.3)
            self.assertIsNone(process.poll())
            terminal.type(b"w")
            self.assertEqual(process.wait(timeout=10), ord("w"))

    def test_a_signal_during_the_wait_restores_the_terminal_and_ends_the_program(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=sig.name), Terminal() as terminal, \
                    open_input(EXAMPLE_INPUT) as stdin:
                before = terminal.mode()
                with self.start_waiting(terminal, stdin) as process:
                    self.assertNotEqual(terminal.mode(), before)
                    os.kill(process.pid, sig)
                    self.assertEqual(process.wait(timeout=10), -sig)
                self.assertEqual(terminal.mode(), before)

    def test_an_ignored_signal_stays_ignored(self):
        with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin:
            previous = signal.signal(signal.SIGINT, signal.SIG_IGN)
            try:
                process = self.start_waiting(terminal, stdin)
            finally:
                signal.signal(signal.SIGINT, previous)
            with process:
                os.kill(process.pid, signal.SIGINT)
                time.sleep(0.3)
                self.assertIsNone(process.poll())
                terminal.type(b"i")
                self.assertEqual(process.wait(timeout=10), ord("i"))


if __name__ == "__main__":
    unittest.main()
