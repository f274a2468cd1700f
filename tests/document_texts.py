"""What each document says of the dialogue, read from its source: the texts it
quotes, and the transcripts of runs it shows. A document is read in its own
form (Markdown, a manual page's roff, or plain text) into a Document: the
quotes that may be dialogue texts, its headings, and its transcripts, each a
list of lines as a terminal shows them."""

import re
from dataclasses import dataclass, field

# A text of the dialogue is Russian words or the separator's run of dashes;
# quotes of anything else (a command, a file name, a letter for a key) are not.
_DIALOGUE_LIKE = re.compile(r"[а-яё]{2}|^-{3,}$", re.IGNORECASE)


@dataclass
class Document:
    name: str
    quotes: list = field(default_factory=list)
    headings: set = field(default_factory=set)
    transcripts: list = field(default_factory=list)

    def add_quotes(self, texts):
        for text in texts:
            text = " ".join(text.split())
            if _DIALOGUE_LIKE.search(text):
                self.quotes.append(text)


def quoted(text):
    """What stands in «», “” or "" in a text, lines joined."""
    text = " ".join(text.split("\n"))
    return re.findall(r"«([^»]*)»", text) + re.findall(r"“([^”]*)”", text) + re.findall(r'"([^"]*)"', text)


def markdown(name, text):
    """README.md: code spans and quotations; a transcript is a fenced block
    whose first line is a shell prompt's command."""
    document = Document(name)
    for block in re.split(r"^```.*$", text, flags=re.M)[1::2]:
        lines = block.strip("\n").split("\n")
        if lines[0].startswith("$ "):
            document.transcripts.append(lines)
    prose = re.sub(r"^```.*?^```$", "", text, flags=re.M | re.S)
    document.headings = {line.lstrip("#").strip() for line in prose.splitlines() if line.startswith("#")}
    document.add_quotes(re.findall(r"`([^`]+)`", prose) + quoted(prose))
    return document


# The escapes that the manual pages use, and what each shows.
_ROFF_CHARACTERS = {"aq": "'", "en": "–", "em": "—", "Fo": "«", "Fc": "»", "lq": "“", "rq": "”", "ga": "`"}
_ROFF_SIMPLE = {"-": "-", "e": "\\", " ": " ", "%": "", "&": ""}


class Roff:
    """A manual page's lines as they read, with its .ds strings."""

    def __init__(self, text):
        self.lines = text.splitlines()
        self.strings = dict(re.findall(r'^\.ds (\S+) "?(.*)$', text, re.M))

    def text(self, source):
        def escape(match):
            token = match.group(1)
            if token.startswith("[u"):
                return chr(int(token[2:-1], 16))
            if token.startswith("*["):
                if token[2:-1] not in self.strings:
                    raise ValueError(f"no string {token[2:-1]} is defined")
                return self.text(self.strings[token[2:-1]])
            if token.startswith("("):
                if token[1:] not in _ROFF_CHARACTERS:
                    raise ValueError(f"a character the test does not read: \\{token}")
                return _ROFF_CHARACTERS[token[1:]]
            if token == '"':
                raise ValueError("a comment within a line")
            if token not in _ROFF_SIMPLE:
                raise ValueError(f"an escape the test does not read: \\{token}")
            return _ROFF_SIMPLE[token]

        return re.sub(r"\\(\[[^\]]*\]|\*\[[^\]]*\]|\(..|.)", escape, source)

    def arguments(self, line):
        """A macro line's arguments, as the page shows them."""
        raw = re.findall(r'"((?:[^"]|"")*)"|((?:\\.|[^\s"])+)', line.split(None, 1)[1] if " " in line else "")
        return [self.text(quoted.replace('""', '"') or plain) for quoted, plain in raw]


def roff(name, text):
    """A manual page: its strings (.ds), bold words (.B, the bold ones of .BR
    and .RB) and quotations; a transcript is an example (.EX) whose first line
    is a shell prompt's command."""
    page = Roff(text)
    document = Document(name)
    document.add_quotes(page.text(value) for value in page.strings.values())
    example = None
    prose = []
    for line in page.lines:
        if line.startswith('.\\"') or line.startswith((".if ", ".ds ")):
            continue
        if line == ".EX":
            example = []
        elif line == ".EE":
            if example and example[0].startswith("$ "):
                document.transcripts.append(example)
            example = None
        elif example is not None:
            example.append(page.text(line))
        elif line.startswith((".SH", ".SS")):
            document.headings.add(" ".join(page.arguments(line)))
        elif re.match(r"\.(B|BR|RB) ", line):
            arguments = page.arguments(line)
            if line.startswith(".B "):
                document.add_quotes([" ".join(arguments)])
            else:
                document.add_quotes(arguments[line.startswith(".RB")::2])
            prose.append(" ".join(arguments))
        elif not line.startswith("."):
            prose.append(page.text(line))
    document.add_quotes(quoted("\n".join(prose)))
    return document


def plain(name, text, dialogue_sections):
    """README.txt: quotations, and the displays (lines indented by four
    spaces) of the sections that show the dialogue, each display's first
    column; a heading is a line underlined with dashes."""
    document = Document(name)
    lines = text.splitlines()
    section = None
    for line, underline in zip(lines, lines[1:] + [""]):
        if line.strip() and re.fullmatch(r"-+", underline) and len(underline) == len(line):
            section = line
            document.headings.add(line)
        elif section in dialogue_sections and line.startswith("    ") and line.strip():
            document.add_quotes([re.split(r"\s{2,}", line.strip())[0]])
    document.add_quotes(quoted(text))
    return document
