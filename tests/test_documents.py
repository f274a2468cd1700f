"""The checks that hold the documents and the tests to the program: each of
the documents test's checks given a small document that breaks it, and the
reading of calculator/texts.h given texts that it cannot read whole."""

import re
import tempfile
import unittest
from pathlib import Path

import broken_once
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

Ctrl+C typed while the numbers are asked for ends the run with status 130
(Ctrl+\\, the quit signal, with 131). SIGPIPE ends it with 141. Enter — 13,
and `й` gives 169.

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
    ("status word in Russian", [("is the exit status.", "is the exit status. Код — 114.")],
     "the prose gives the key q the status 114"),
    ("status word in Russian, another", [("is the exit status.", "is the exit status. Статус — 114.")],
     "the prose gives the key q the status 114"),
    ("a status above 127", [("Its code, 113,", "Its code, 200,")], "the prose gives the key q the status 200"),
    ("the status 255", [("Its code, 113,", "Its code, 255,")], "the prose gives the key q the status 255"),
    ("the key without a status word", [("is the exit status.", "is the exit status. After `q` the shell shows 114.")],
     "the prose gives the key q the status 114"),
    ("a text quoted outside the list", [(f"`{CLOSING}`\n", ""), ("At the end", f"After `{CLOSING}`")],
     f"does not list the text «{CLOSING}» in The texts"),
    ("Ctrl+C's status", [("status 130", "status 131")],
     "the prose gives Ctrl+C at a number prompt the status 131, the program 130"),
    ("Ctrl+\\'s status", [("with 131", "with 130")],
     "the prose gives Ctrl+\\ at a number prompt the status 130, the program 131"),
    ("SIGPIPE's status", [("with 141", "with 142")],
     "the prose gives a pipe whose reader has gone the status 142, the program 141"),
    ("a key's value in prose", [("Enter — 13", "Enter — 12")], "the prose gives Enter the value 12, where it gives 13"),
    ("a character's value in prose", [("`й` gives 169", "`й` gives 168")],
     "the prose gives `й` the value 168, where it gives 169"),
]


def faults_of(text):
    return documents.document_faults(document_texts.markdown("doc.md", text), ("The texts",))


class DocumentChecks(unittest.TestCase):
    def test_a_document_that_keeps_to_the_program_passes(self):
        self.assertEqual(faults_of(GOOD), [])

    def test_each_check_fails_its_broken_document(self):
        broken_once.assert_each_case_gives_its_fault(self, GOOD, BROKEN, faults_of)

    def test_a_manual_page_lists_its_texts_in_its_body(self):
        # The page defines every text as a string (.ds) for its example: the
        # list must show each of them all the same.
        page = (SOURCE / "man/complex-calculator.1").read_text("utf-8")
        cut = re.sub(r"^\.TP\n\\\*\[closing\]\n.*?(?=^\.[A-Z]{2}\b)", "", page, count=1, flags=re.M | re.S)
        self.assertNotEqual(cut, page)
        document = document_texts.roff("page", cut)
        self.assertEqual(documents.quote_faults(document, ("The dialogue",)),
                         [f"page: does not list the text «{CLOSING}» in The dialogue"])

    def test_a_manual_page_says_what_each_text_is(self):
        # Each change to the English page's list of texts, and the fault it gives.
        heading = documents.TEXTS["kSumHeading"].strip()
        cases = [
            ("the stage", "the heading of the first stage", "the heading of the second stage",
             [f"the entry of «{heading}» calls it the text of stage 2, the run shows it in stage 1"]),
            ("the operation", "first stage, the sum;", "first stage, the product;",
             [f"the entry of «{heading}» names the operation «product»"]),
            ("the label", "the label\n\\*[sum-result]", "the label\n\\*[product-result]",
             [f"the entry of «{heading}» names «{documents.TEXTS['kProductLabel'].strip()}», "
              "which its stage does not show"]),
        ]
        page = (SOURCE / "man/complex-calculator.1").read_text("utf-8")
        for case, old, new, faults in cases:
            with self.subTest(case=case):
                self.assertIn(old, page)
                document = document_texts.roff("page", page.replace(old, new, 1))
                found = documents.document_claims.list_faults(document, ("The dialogue",), documents.PROGRAM_TEXTS)
                self.assertEqual(len(found), len(faults), found)
                for fault, message in zip(found, faults):
                    self.assertIn(message, fault)

    def test_swapped_headings_in_a_manual_page_fail(self):
        page = (SOURCE / "man/complex-calculator.1").read_text("utf-8")
        swapped = (page.replace(".TP\n\\*[sum]\n", ".TP\n\\*[x]\n").replace(".TP\n\\*[difference]\n", ".TP\n\\*[sum]\n")
                   .replace(".TP\n\\*[x]\n", ".TP\n\\*[difference]\n"))
        self.assertNotEqual(swapped, page)
        document = document_texts.roff("page", swapped)
        faults = documents.document_claims.list_faults(document, ("The dialogue",), documents.PROGRAM_TEXTS)
        for heading in ("kSumHeading", "kDifferenceHeading"):
            self.assertTrue(any(f"«{documents.TEXTS[heading].strip()}» calls it" in fault for fault in faults), faults)

    def test_roman_words_of_rb_are_not_keys(self):
        page = ".SH EXAMPLES\nPress\n.RB ( q )\nat the end.\n.PP\n.EX\n$ true\n.EE\n"
        self.assertEqual(document_texts.roff("page", page).transcripts[0].keys, ["q"])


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

    def test_a_comment_mark_within_a_literal_is_text(self):
        texts = self.read('inline constexpr auto kClosing = text(u8"a // b /* c */");\n')
        self.assertEqual(texts, {"kClosing": "a // b /* c */"})

    def test_no_texts_found_is_said(self):
        with self.assertRaisesRegex(ValueError, "no texts found"):
            self.read("// nothing here\n")

    def test_a_brace_initialised_text_is_refused(self):
        with self.assertRaisesRegex(ValueError, "kClosing is not made of u8 literals alone"):
            self.read('inline constexpr auto kClosing{text(u8"a")};\n')


if __name__ == "__main__":
    unittest.main()
