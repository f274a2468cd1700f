"""The check of the documents' key tables (key_tables.py): a small table that
keeps to tests/e2e/keys.py passes, and each change that breaks one of its
checks gives that one fault."""

import unittest

import broken_once
import key_tables

# A table that passes: every key of keys.py with its POSIX value, examples in
# each form a row gives them, and ranges for the classes of keys.
GOOD = """| key | status |
|---|---|
| a Latin letter, digit or sign | its ASCII code, e.g. `q` gives 113, `1` gives 49 |
| the space bar | 32 |
| Enter | 13 |
| Escape | 27 |
| Tab and any other control key | 1–31, e.g. Tab 9, Ctrl+\\ 28 |
| Backspace | 127 |
| Ctrl+letter | its control code, e.g. Ctrl+C gives 3, 1 for Ctrl+A |
| a Russian letter. The Russian letters lie at 128–175 and 224–241 | e.g. `й` gives 169, `я` — 239 |
| `№` | 252 |
| the no-break space | 255 |
| a character that CP866 lacks | 63 |
| a cursor key, Home, End | 0 |
| no terminal | 255 |
"""

# The check, what is changed in GOOD to break it, and the fault it reports.
BROKEN = [
    ("a key's value", [("| Enter | 13 |", "| Enter | 14 |")], "no row for Enter with 13"),
    ("a key's value in another row", [("| Enter | 13 |", "| Enter | 14 |"), ("| 27 |", "| 27, never 13 |")],
     "no row for Enter with 13"),
    ("a value inside another number",
     [("e.g. Ctrl+C gives 3, 1 for Ctrl+A", "e.g. 13 for Ctrl+M, 31 for Ctrl+_")],
     "no row for Ctrl with a letter with 3"),
    ("the Latin letter's row, not Alt's",
     [("| a Latin letter, digit or sign | its ASCII code, e.g. `q` gives 113, `1` gives 49 |\n", ""),
      ("| a cursor key, Home, End |", "| a cursor key, Home, End, Alt+Latin letter (Alt+q, not 113) |")],
     "no row for a Latin letter with 113"),
    ("a row that keys.py lacks", [("| no terminal |", "| Insert | 0 |\n| no terminal |")],
     "a row that tests/e2e/keys.py lacks: Insert | 0"),
    ("an example of a key", [("`1` gives 49", "`1` gives 50")], "1 is given 50, where it gives 49"),
    ("an example after its value", [("1 for Ctrl+A", "2 for Ctrl+A")], "Ctrl+A is given 2, where it gives 1"),
    ("an example of Ctrl", [("Ctrl+\\ 28", "Ctrl+\\ 30")], "Ctrl+\\ is given 30, where it gives 28"),
    ("an example with a dash", [("`я` — 239", "`я` — 238")], "я is given 238, where it gives 239"),
    ("a range's upper bound", [("128–175", "128–176")],
     "128–176, 224–241 is given for the keys that give 128–175, 224–241"),
    ("a range's lower bound", [("1–31", "0–31")], "0–31 is given for the keys that give 1–31"),
    ("a range for no class of keys", [("| a cursor key, Home, End | 0 |", "| a cursor key, Home, End | 0–0 |")],
     "a range given for no one class of keys: 0–0"),
]


def faults_of(text):
    return key_tables.check("table.md", key_tables.markdown_rows(text), "en", windows=False)


class KeyTableChecks(unittest.TestCase):
    def test_a_table_that_keeps_to_the_keys_passes(self):
        self.assertEqual(faults_of(GOOD), [])

    def test_each_check_fails_its_broken_table(self):
        broken_once.assert_each_case_gives_its_fault(self, GOOD, BROKEN, faults_of)

    def test_windows_examples_are_signed_bytes(self):
        rows = [("a Russian letter", "a negative number: А -128, я -17, ё -15")]
        self.assertEqual(key_tables.example_faults("README.txt", rows, "en", windows=True), [])
        rows = [("a Russian letter", "a negative number: А -127")]
        self.assertEqual(key_tables.example_faults("README.txt", rows, "en", windows=True),
                         ["README.txt: А is given -127, where it gives -128: a Russian letter | "
                          "a negative number: А -127"])


if __name__ == "__main__":
    unittest.main()
