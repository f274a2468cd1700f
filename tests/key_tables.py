"""The keys and their exit statuses as each document tabulates them: README.md,
both manual pages and the Windows README.txt, in each of its languages. Every
document names every key with its value, as the program gives it there
(POSIX or Windows), and has no row that the others lack. A row is a key and
its value, and a key is named in either.
    python3 key_tables.py source-dir"""

import re
import sys
from pathlib import Path

# Key, as English and Russian name it, and its value on POSIX and on Windows.
KEYS = [
    ("a Latin letter", r"(?<!\+)Latin letter", r"(?<!\+)латинская буква", "113", "113"),
    ("the space bar", r"space bar", r"(?<!неразрывный )(?<!\+)пробел", "32", "32"),
    ("Enter", r"\bEnter\b", r"\bEnter\b", "13", "13"),
    ("Escape", r"\bEsc", r"\bEsc", "27", "27"),
    ("Tab", r"\bTab\b", r"\bTab\b", "9", "9"),
    ("Backspace", r"Backspace", r"Backspace", "127", "8"),
    ("Ctrl with a letter", r"Ctrl(\+| with a )(Latin )?letter", r"Ctrl(\+| с )(латинск\w+ )?букв", "3", "3"),
    ("a Russian letter", r"Russian letter", r"русск\w+ букв", "169", "-87"),
    ("the numero sign", r"№", r"№", "252", "-4"),
    ("the no-break space", r"no-break space", r"неразрывный пробел", "255", "-1"),
    ("a character that code page 866 lacks", r"lacks", r"нет в кодовой", "63", "63"),
    ("cursor and function keys", r"Home, End", r"Home, End", "0", "0"),
    ("no terminal or console", r"\bno (terminal|console)", r"(терминала|консоли) нет", "255", "-1"),
]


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
    faults = []
    for key, english, russian, posix, on_windows in KEYS:
        pattern = re.compile(english if language == "en" else russian, re.IGNORECASE)
        value = value_pattern(on_windows if windows else posix)
        if not any(pattern.search(row) and value.search(row) for row in map(" | ".join, rows)):
            faults.append(f"{name}: no row for {key} with {on_windows if windows else posix}")
    for text, status in rows:
        if not any(re.search(english if language == "en" else russian, f"{text} | {status}", re.IGNORECASE)
                   for _, english, russian, _, _ in KEYS):
            faults.append(f"{name}: a row that the other documents lack: {text} | {status}")
    return faults


def main(source):
    readme_txt = (source / "packaging/windows/README.txt").read_text()
    documents = [
        ("README.md", markdown_rows((source / "README.md").read_text()), "en", False),
        ("man/complex-calculator.1",
         manual_rows((source / "man/complex-calculator.1").read_text(), ".SH EXIT STATUS"), "en", False),
        ("man/ru/complex-calculator.1",
         manual_rows((source / "man/ru/complex-calculator.1").read_text(), '.SH "КОД ЗАВЕРШЕНИЯ"'), "ru", False),
        ("README.txt, in Russian", plain_rows(readme_txt, "    Клавиша "), "ru", True),
        ("README.txt, in English", plain_rows(readme_txt, "    Key "), "en", True),
    ]
    faults = [fault for document in documents for fault in check(*document)]
    for name, rows, _, _ in documents:
        if not rows:
            faults.append(f"{name}: no key table found")
    print("\n".join(faults) or f"the key tables of {len(documents)} documents agree")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
