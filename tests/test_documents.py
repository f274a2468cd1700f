"""The checks that hold the documents and the tests to the program: each of
the documents test's checks given a small document that breaks it, and the
reading of calculator/texts.h given texts that it cannot read whole."""

import re
import tempfile
import unittest
from pathlib import Path

import document_texts
import documents
import program_texts
from harness import EXAMPLE_RESULTS, dialogue

SOURCE = Path(__file__).resolve().parents[1]

TRANSCRIPT = "\n".join(["$ printf '1 2\\n3 4\\n1 2\\n3 4\\n1.5 -2.5\\n0.5 0.25\\n' | complex-calculator"]
                       + [line.rstrip() for line in dialogue(EXAMPLE_RESULTS).split("\n")]
                       + ["$ echo $?", "113"])
TEXT_LIST = "\n".join(f"`{text}`" for text in sorted(documents.PROGRAM_TEXTS))

# A document that passes every check: a run, the prose that names its key and
# status, and a section that lists every text.
GOOD = f"""# A run

Six numbers from a pipe:

```
{TRANSCRIPT}
```

At the end `q` was pressed. Its code, 113, is the exit status.

## The texts

{TEXT_LIST}
"""

CLOSING = documents.TEXTS["kClosing"].strip()
SUM_RESULT_LINE = (documents.TEXTS["kSumLabel"] + EXAMPLE_RESULTS[0]).strip()

# The check, what is changed in GOOD to break it, and the fault it reports.
BROKEN = [
    ("unknown quote", [("## The texts\n", "## The texts\n\n`Введите 3-е число:`\n")],
     "quotes «Введите 3-е число:», which is not one of the program's texts"),
    ("text left out of the list", [(f"`{CLOSING}`\n", "")],
     f"does not list the text «{CLOSING}» in The texts"),
    ("exit status", [("$ echo $?\n113", "$ echo $?\n114"), ("Its code, 113,", "Its code, 114,")],
     "with the key q ends with 113, not 114"),
    ("transcript's lines", [(SUM_RESULT_LINE, SUM_RESULT_LINE.replace("4+6i", "4+7i"))],
     "the transcript is not what the terminal shows"),
    ("no run", [(f"```\n{TRANSCRIPT}\n```\n", "")], "no transcript of a run"),
    ("transcript's end", [("$ echo $?\n", "$ echo\n")], "does not end with `$ echo $?` and the status"),
    ("status in the prose", [("Its code, 113,", "Its code, 114,")],
     "the prose gives the key q the status 114, the transcript 113"),
    ("key in the prose", [("`q` was pressed", "`r` was pressed")], "with the key r ends with 114, not 113"),
    ("no key in the prose", [("`q` was pressed", "q was pressed")], "names no key, not the one key pressed"),
    ("two keys in the prose", [("`q` was pressed", "`q` or `r` was pressed")], "names the keys q, r"),
]


def faults_of(text):
    return documents.document_faults(document_texts.markdown("doc.md", text), ("The texts",))


class DocumentChecks(unittest.TestCase):
    def test_a_document_that_keeps_to_the_program_passes(self):
        self.assertEqual(faults_of(GOOD), [])

    def test_each_check_fails_its_broken_document(self):
        for check, changes, fault in BROKEN:
            with self.subTest(check=check):
                broken = GOOD
                for old, new in changes:
                    self.assertIn(old, broken)
                    broken = broken.replace(old, new, 1)
                faults = faults_of(broken)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(fault, faults[0])

    def test_a_manual_page_lists_its_texts_in_its_body(self):
        # The page defines every text as a string (.ds) for its example: the
        # list must show each of them all the same.
        page = (SOURCE / "man/complex-calculator.1").read_text("utf-8")
        cut = re.sub(r"^\.TP\n\\\*\[closing\]\n.*?(?=^\.[A-Z]{2}\b)", "", page, count=1, flags=re.M | re.S)
        self.assertNotEqual(cut, page)
        document = document_texts.roff("page", cut)
        self.assertEqual(documents.quote_faults(document, ("The dialogue",)),
                         [f"page: does not list the text «{CLOSING}» in The dialogue"])


# Declarations of texts.h that the tests cannot read whole.
UNREADABLE = [
    ("an unprefixed literal", 'text(u8"a" "b")'),
    ("another name", "kSumLabel"),
    ("text of a name", "text(kSumLabel)"),
    ("something added", 'text(u8"a") + kSumLabel'),
    ("text() named otherwise", 'console::cp866::text(u8"a")'),
    ("a member", 'text(u8"a").bytes'),
    ("a condition", '\n#ifdef _WIN32\n    text(u8"a")\n#else\n    text(u8"b")\n#endif\n'),
    ("a raw literal", 'text(u8R"(a)")'),
]


class ProgramTexts(unittest.TestCase):
    def read(self, declarations):
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "texts.h"
            path.write_text(declarations, "utf-8")
            return program_texts.read(path)

    def test_literals_joined_and_comments_left_out(self):
        texts = self.read('inline constexpr auto kSumLabel = text(u8"\\n Z3 = ");\n'
                          'inline constexpr auto kClosing =\n'
                          '    text(u8"a \\"b\\");" // ends the run\n    /* text(u8"c") */ u8" d\\t");\n')
        self.assertEqual(texts, {"kSumLabel": "\n Z3 = ", "kClosing": 'a "b"); d\t'})

    def test_a_text_not_of_u8_literals_alone_is_refused(self):
        for case, initializer in UNREADABLE:
            with self.subTest(case=case):
                with self.assertRaisesRegex(ValueError, "kClosing is not made of u8 literals alone"):
                    self.read('inline constexpr auto kSumLabel = text(u8"a");\n'
                              f"inline constexpr auto kClosing = {initializer};\n")

    def test_a_brace_initialised_text_is_refused(self):
        with self.assertRaisesRegex(ValueError, "kClosing is not made of u8 literals alone"):
            self.read('inline constexpr auto kClosing{text(u8"a")};\n')


if __name__ == "__main__":
    unittest.main()
