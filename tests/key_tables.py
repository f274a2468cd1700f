"""The keys and their exit statuses as each document tabulates them: README.md,
both manual pages and the Windows README.txt, in each of its languages. Every
document names every key of keys.py's table with its value, as the program
gives it there (POSIX or Windows), and has no row that the table lacks. A
row is a key and its value, and a key is named in either.
    python3 key_tables.py source-dir
(with tests/e2e on PYTHONPATH; ctest sets it)."""

import re
import sys
from dataclasses import dataclass
from pathlib import Path

from keys import TABLE


def markdown_rows(text):
    lines = text.splitlines()
    start = lines.index("| key | status |") + 2
    rows = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        key, value = line.strip("| ").split(" | ")
        rows.append((key, value))
    return rows


def roff_text(line):
    """A line of the page as it reads, near enough for the key names."""
    line = re.sub(r"\\\[u([0-9A-F]{4})\]", lambda m: chr(int(m.group(1), 16)), line)
    line = line.replace(r"\(en", "–").replace(r"\-", "-").replace(r"\e", "\\")
    return re.sub(r'^\.(B|BR|I|IR|RB)\s+', "", line).replace('"', "")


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
    column is empty, or while its key text ends in a comma or has no value."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(header))
    rows = []
    for line in lines[start + 1:]:
        if not line.strip():
            break
        key, value = line[4:41].strip(), line[41:].strip()
        if rows and (not key or rows[-1][0].endswith(",") or not rows[-1][1]):
            rows[-1] = (f"{rows[-1][0]} {key}".strip(), f"{rows[-1][1]} {value}".strip())
        else:
            rows.append((key, value))
    return rows


def value_pattern(value):
    return re.compile(rf"(?<![\w.-]){re.escape(value)}(?!\w)")


def check(name, rows, language, windows):
    def named(key, row):
        return re.search(key.english if language == "en" else key.russian, row, re.IGNORECASE)

    faults = []
    for key in TABLE:
        value = key.windows if windows else key.posix
        if not any(named(key, row) and value_pattern(str(value)).search(row) for row in map(" | ".join, rows)):
            faults.append(f"{name}: no row for {key.name} with {value}")
    for text, status in rows:
        if not any(named(key, f"{text} | {status}") for key in TABLE):
            faults.append(f"{name}: a row that tests/e2e/keys.py lacks: {text} | {status}")
    return faults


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
