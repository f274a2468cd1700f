"""Input that is no number at all: the dialogue runs to its end, the key wait
still waits, and the terminal is left as it was."""

import random
import unittest

from harness import CLOSING, HEADINGS, PROMPT, SEPARATOR, dialogue, run_scripted


class BadInput(unittest.TestCase):
    def run_with(self, data, close_stdin=False):
        result = run_scripted(data, b"a", close_stdin=close_stdin)
        self.assertEqual(result.status, ord("a"), result.stderr)
        self.assertEqual(result.mode_after, result.mode_before)
        self.assertEqual(result.unread, 0)
        return result.output

    def test_inputs_that_fail_at_once_leave_every_number_zero(self):
        zeros = dialogue(["0+0i"] * 3).encode()
        for name, data in [
            ("empty", b""),
            ("beyond single precision", b"1e39 2\n3 4\n1 2\n3 4\n1 2\n3 4\n"),
            ("a number two megabytes long", b"7" * (2 << 20) + b" 1\n"),
            ("a bare exponent", b"1.5e\n"),
            ("letters", b"abc\n1 2\n"),
            ("an infinity", b"inf 1\n2 3\n"),
            ("a NaN", b"nan 1\n2 3\n"),
            ("hexadecimal, read as 0 up to the x", b"0x10 1\n2 3\n"),
            ("control bytes", b"\x00\x1b[A\x03\x04\n"),
        ]:
            with self.subTest(input=name):
                self.assertEqual(self.run_with(data), zeros)

    def test_a_closed_standard_input(self):
        self.assertEqual(self.run_with(b"", close_stdin=True), dialogue(["0+0i"] * 3).encode())

    def test_random_bytes(self):
        generator = random.Random(866)
        for round in range(5):
            data = bytes(generator.randrange(256) for _ in range(65536))
            with self.subTest(round=round):
                output = self.run_with(data).decode("utf-8")
                self.assertTrue(output.startswith(HEADINGS[0] + PROMPT))
                self.assertTrue(output.endswith(SEPARATOR + CLOSING))
                self.assertEqual(output.count(PROMPT), 6)

    def test_numbers_that_end_the_input_mid_stage(self):
        self.assertEqual(self.run_with(b"1 2\n3"), dialogue(["4+2i", "-2+2i", "3+6i"]).encode())


if __name__ == "__main__":
    unittest.main()
