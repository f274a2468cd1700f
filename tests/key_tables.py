"""The keys and their exit statuses as each document tabulates them: README.md,
both manual pages and the Windows README.txt, in each of its languages. Every
document names every key of keys.py's table with its value, as the program
gives it there (POSIX or Windows), and has no row that the table lacks. A
row is a key and its value, and a key is named in either. Every other value
that a row states is held as well: each example of a key with its value (the
key's code page 866 byte, its control code with Ctrl, or the table's value of
a key it names), and each range of values, which must be exactly the values
of the keys it is given for.
    python3 key_tables.py source-dir
(with tests/e2e on PYTHONPATH; ctest sets it)."""

import re
import sys
from dataclasses import dataclass
from pathlib import Path

from document_texts import Roff
from keys import TABLE


def markdown_rows(text):
    lines = text.splitlines()
    start = lines.index("| key | status |") + 2
    rows = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        key, value = line.strip("| ").split(" | ")
        rows.append((key, value.replace("`", "")))
    return rows


def roff_text(line):
    """A line of the page as it reads, its macro's name and quotes left out."""
    return Roff("").text(re.sub(r'^\.(B|BR|I|IR|RB)\s+', "", line).replace('"', ""))


def manual_rows(text, heading):
    """The exit status section's .TP entries as (key text, value)."""
    section = text.split(heading + "\n", 1)[1].split("\n.SH", 1)[0]
    rows = []
    for entry in section.split("\n.TP")[1:]:
        lines = [line for line in entry.split("\n")[1:] if line and not line.startswith((".TP", ".PP"))]
        rows.append((" ".join(roff_text(line) for line in lines[1:]), roff_text(lines[0])))
    return rows


def plain_rows(text, header):
    """A two-column table of README.txt: a row goes on over the lines whose key
    column is empty, or while its key text or its value ends in a comma, or it
    has no value yet."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(header))
    rows = []
    for line in lines[start + 1:]:
        if not line.strip():
            break
        key, value = line[4:41].strip(), line[41:].strip()
        if rows and (not key or rows[-1][0].endswith(",") or rows[-1][1].endswith(",") or not rows[-1][1]):
            rows[-1] = (f"{rows[-1][0]} {key}".strip(), f"{rows[-1][1]} {value}".strip())
        else:
            rows.append((key, value))
    return rows


def value_pattern(value):
    return re.compile(rf"(?<![\w.-]){re.escape(str(value))}(?!\w)")


def named(key, text, language):
    return re.search(key.english if language == "en" else key.russian, text, re.IGNORECASE)


def table_faults(name, rows, language, windows):
    """Each key of the table in a row of its own with its value, and each row a key of the table."""
    faults = []
    for key in TABLE:
        value = key.windows if windows else key.posix
        if not any(named(key, row, language) and value_pattern(value).search(row) for row in map(" | ".join, rows)):
            faults.append(f"{name}: no row for {key.name} with {value}")
    for text, status in rows:
        if not any(named(key, f"{text} | {status}", language) for key in TABLE):
            faults.append(f"{name}: a row that tests/e2e/keys.py lacks: {text} | {status}")
    return faults


# The keys of the table that are one key each (not a class of keys), which an
# example may name by the table's name for it.
ONE_KEY = {"the space bar", "Enter", "Escape", "Tab", "Backspace", "the numero sign", "the no-break space",
           "no terminal or console"}
_NUMBER = r"-?\d+"


def example_pattern(language, prose=False):
    """A key and its value as a row gives them for example: `q — 113`, `q 113`,
    `q gives 113`, `113 for q`, where the key is one that the table names,
    Ctrl with a character, or one character. In prose, where one letter may be
    a word and two numbers a number typed, a key of one character is quoted
    (`q`), and a word or a dash stands between it and its value."""
    def key(group):
        names = [f"(?P<{group}{index}>{key.english if language == 'en' else key.russian})"
                 for index, key in enumerate(TABLE) if key.name in ONE_KEY]
        character = r"`[^`\s]`" if prose else r"(?<!\S)[^\s—–](?=[\s,;.]|$)"
        return "|".join(names + [r"Ctrl\+\S(?=[\s,;.]|$)", character])

    between = r"\s*(?:—|gives|даёт)\s+" if prose else r"\s*(?:—|gives|даёт)?\s+"
    return re.compile(rf"(?P<key>{key('a')}){between}(?P<value>{_NUMBER})(?![\w–])"
                      rf"|(?<![\w–])(?P<value2>{_NUMBER})\s+(?:for|для)\s+(?P<key2>{key('b')})", re.IGNORECASE)


def key_value(match, windows):
    """The value of the key an example names: the table's, its control code
    with Ctrl, or its code page 866 byte ("?" where the code page lacks it)."""
    for group, text in match.groupdict().items():
        if group[0] in "ab" and group[1:].isdigit() and text:
            key = TABLE[int(group[1:])]
            return key.windows if windows else key.posix
    key = (match.group("key") or match.group("key2")).strip("`")
    byte = ord(key[-1].upper()) & 0x1F if key.startswith("Ctrl+") else key.encode("cp866", "replace")[0]
    return byte - 256 if windows and byte > 127 else byte


def wrong_examples(pattern, text, windows):
    """Each example of PATTERN in TEXT whose value is not its key's: the key,
    the value given, and the key's own value."""
    for match in pattern.finditer(text):
        key, given = match.group("key") or match.group("key2"), int(match.group("value") or match.group("value2"))
        if given != key_value(match, windows):
            yield key, given, key_value(match, windows)


def example_faults(name, rows, language, windows):
    faults = []
    pattern = example_pattern(language)
    for row in rows:
        # Each column on its own, so that a row's key and its value are not
        # taken for an example: the table's check holds them.
        for column in row:
            for key, given, value in wrong_examples(pattern, re.sub(r"\s*\([^()]*\)", "", column), windows):
                faults.append(f"{name}: {key} is given {given}, where it gives {value}: {' | '.join(row)}")
    return faults


def _printable(byte):
    return bytes([byte]).decode("cp866").isprintable()


# The classes of keys that a row may give a range of values for: how they are
# named, and their values.
CLASSES = [
    (r"Russian letters|Русские буквы",
     {byte for byte in range(256) if re.fullmatch("[а-яё]", bytes([byte]).decode("cp866"), re.IGNORECASE)}),
    (r"control key|управляющие клавиши", {ord(character) & 0x1F for character in map(chr, range(0x41, 0x60))}),
    (r"Latin letter|латинская буква", {byte for byte in range(128) if _printable(byte)}),
    (r"character of code page 866|символ кодовой страницы 866", set(range(128, 256))),
]
_RANGE = re.compile(r"(?<![\w–])(\d+)–(\d+)(?![\w–])")


def ranges(values):
    """The values as runs of consecutive ones, (first, last) each."""
    runs = []
    for value in sorted(values):
        if runs and runs[-1][1] == value - 1:
            runs[-1] = (runs[-1][0], value)
        else:
            runs.append((value, value))
    return runs


def range_faults(name, rows):
    """Each range of values that a row gives, in its value or in a sentence of
    its key text, against the class of keys named with it (in the key text's
    first sentence for the value): the ranges given for a class must be its
    values, every one."""
    faults = []
    for text, value in rows:
        sentences = re.split(r"(?<=[.;])\s+", text)
        for sentence, given in [(sentences[0], value)] + [(sentence, sentence) for sentence in sentences]:
            runs = [(int(first), int(last)) for first, last in _RANGE.findall(given)]
            if not runs:
                continue
            classes = [values for pattern, values in CLASSES if re.search(pattern, sentence, re.IGNORECASE)]
            if len(classes) != 1:
                faults.append(f"{name}: a range given for no one class of keys: {given}")
            elif runs != ranges(classes[0]):
                shown = ", ".join(f"{first}–{last}" for first, last in ranges(classes[0]))
                faults.append(f"{name}: {', '.join(f'{first}–{last}' for first, last in runs)} is given for "
                              f"the keys that give {shown}: {sentence}")
    return faults


def check(name, rows, language, windows):
    return (table_faults(name, rows, language, windows) + example_faults(name, rows, language, windows)
            + range_faults(name, rows))


@dataclass
class Entry:
    """A document's key table: its file, how its rows are read from its text,
    its language, and whether it gives the values on Windows."""
    path: str
    rows: object
    language: str = "en"
    windows: bool = False
    part: str = ""

    def name(self):
        return f"{self.path}, {self.part}" if self.part else self.path


DOCUMENTS = [
    Entry("README.md", markdown_rows),
    Entry("man/complex-calculator.1", lambda text: manual_rows(text, ".SH EXIT STATUS")),
    Entry("man/ru/complex-calculator.1", lambda text: manual_rows(text, '.SH "КОД ЗАВЕРШЕНИЯ"'), "ru"),
    Entry("packaging/windows/README.txt", lambda text: plain_rows(text, "    Клавиша "), "ru", True,
          "in Russian"),
    Entry("packaging/windows/README.txt", lambda text: plain_rows(text, "    Key "), "en", True,
          "in English"),
]


def main(source):
    faults = []
    for entry in DOCUMENTS:
        rows = entry.rows((source / entry.path).read_text("utf-8"))
        faults += check(entry.name(), rows, entry.language, entry.windows)
        if not rows:
            faults.append(f"{entry.name()}: no key table found")
    print("\n".join(faults) or f"the key tables of {len(DOCUMENTS)} documents agree with tests/e2e/keys.py")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
