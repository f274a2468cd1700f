"""Standard input as Windows writes text files: read as the same numbers,
and at a terminal a first byte that may begin a mark is answered at once."""

import unittest

from c_library import locale_encoding
from harness import CLOSING, HEADINGS, PROMPT, Terminal, dialogue, run_scripted, start
from input_files import INPUT_FILES


class WindowsFiles(unittest.TestCase):
    def test_each_file_gives_its_results(self):
        for name, data, results in INPUT_FILES:
            with self.subTest(file=name):
                result = run_scripted(data, b"q")
                self.assertEqual(result.output, dialogue(results).encode())
                self.assertEqual(result.status, ord("q"), result.stderr)


class TypedAtTheTerminal(unittest.TestCase):
    def test_the_first_bytes_of_a_mark_typed_with_enter_end_the_reading(self):
        # Ъ in KOI8-R begins a UTF-16 mark, п» in CP1251 a UTF-8 one: Enter
        # tells them from a mark, and nothing more is waited for. The dialogue
        # is in the set that the C library gives the locale (UTF-8 on musl);
        # the typed bytes echo as they are.
        for locale, typed in [("ru_RU.KOI8-R", "Ъ".encode("koi8_r")),
                              ("ru_RU.CP1251", "п»".encode("cp1251"))]:
            encoding = locale_encoding(locale)
            with self.subTest(locale=locale), Terminal() as terminal, \
                    start(terminal, locale) as process:
                terminal.read_until(on_screen(HEADINGS[0] + PROMPT, encoding))
                terminal.type(typed + b"\r")
                terminal.read_until(on_screen(CLOSING, encoding))
                terminal.wait_until_raw(process)
                terminal.type(b"q")
                self.assertEqual(process.wait(timeout=5), ord("q"))
                first, rest = dialogue(["0+0i"] * 3).split(PROMPT, 1)
                expected = (on_screen(first + PROMPT, encoding) + typed + b"\r\n" +
                            on_screen(rest + "\n", encoding))
                self.assertEqual(terminal.read_until(expected), expected)


def on_screen(text, encoding):
    return text.replace("\n", "\r\n").encode(encoding)


if __name__ == "__main__":
    unittest.main()
