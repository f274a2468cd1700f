"""What each document says of the dialogue, read from its source: the texts it
quotes, each with the section that quotes it, and the transcripts of runs it
shows, each with the prose just before and after it. A document is read in
its own form (Markdown, a manual page's roff, or plain text) into a Document."""

import re
from dataclasses import dataclass, field

# A text of the dialogue is Russian words or the separator's run of dashes;
# quotes of anything else (a command, a file name, a letter for a key) are not.
_DIALOGUE_LIKE = re.compile(r"[а-яё]{2}|^-{3,}$", re.IGNORECASE)


@dataclass
class Transcript:
    """A run as a terminal shows it, line by line, and what the paragraphs
    around it say of it: their text, and the keys they name (their quotes of
    one character)."""
    lines: list
    prose: str = ""
    keys: list = field(default_factory=list)


@dataclass
class Paragraph:
    text: str
    keys: list


@dataclass
class Document:
    name: str
    # (section, text) for each quote that may be a dialogue text.
    quotes: list = field(default_factory=list)
    headings: set = field(default_factory=set)
    transcripts: list = field(default_factory=list)
    # (section, text) for each paragraph of prose.
    paragraphs: list = field(default_factory=list)
    # (section, text, description) for each entry of a list: a manual page's
    # tagged paragraph (.TP), a display line's text with what follows it.
    entries: list = field(default_factory=list)

    def add_quotes(self, section, texts):
        for text in texts:
            text = " ".join(text.split())
            if _DIALOGUE_LIKE.search(text):
                self.quotes.append((section, text))

    def quoted_in(self, sections):
        """The texts that the named sections quote."""
        return {text for section, text in self.quotes if section in sections}


def quoted(text):
    """What stands in «», “” or "" in a text, lines joined."""
    text = " ".join(text.split("\n"))
    return re.findall(r"«([^»]*)»", text) + re.findall(r"“([^”]*)”", text) + re.findall(r'"([^"]*)"', text)


def keys_named(quotes):
    return [quote for quote in quotes if len(quote) == 1]


def with_prose(blocks):
    """The transcripts among the blocks, each given the paragraphs next to it."""
    transcripts = []
    for index, block in enumerate(blocks):
        if isinstance(block, Transcript):
            around = [blocks[i] for i in (index - 1, index + 1)
                      if 0 <= i < len(blocks) and isinstance(blocks[i], Paragraph)]
            block.prose = "\n".join(paragraph.text for paragraph in around)
            block.keys = [key for paragraph in around for key in paragraph.keys]
            transcripts.append(block)
    return transcripts


def markdown(name, text):
    """README.md: code spans and quotations; a transcript is a fenced block
    whose first line is a shell prompt's command."""
    document = Document(name)
    blocks, section = [], None
    parts = re.split(r"^```.*\n", text, flags=re.M)
    for index, part in enumerate(parts):
        if index % 2:
            lines = part.rstrip("\n").split("\n")
            if lines[0].startswith("$ "):
                blocks.append(Transcript(lines))
            else:
                blocks.append(None)
            continue
        for paragraph in re.split(r"\n\s*\n", part.strip("\n")):
            if paragraph.startswith("#"):
                heading, _, paragraph = paragraph.partition("\n")
                section = heading.lstrip("#").strip()
                document.headings.add(section)
                blocks.append(None)
            if paragraph.strip():
                quotes = re.findall(r"`([^`]+)`", paragraph) + quoted(paragraph)
                document.add_quotes(section, quotes)
                document.paragraphs.append((section, paragraph))
                blocks.append(Paragraph(paragraph, keys_named(quotes)))
    document.transcripts = with_prose(blocks)
    return document


# The escapes that the manual pages use, and what each shows.
_ROFF_CHARACTERS = {"aq": "'", "en": "–", "em": "—", "Fo": "«", "Fc": "»", "lq": "“", "rq": "”", "ga": "`"}
_ROFF_SIMPLE = {"-": "-", "e": "\\", " ": " ", "%": "", "&": ""}
# The requests after which a new paragraph begins.
_ROFF_BREAKS = (".PP", ".LP", ".P", ".TP", ".IP", ".SH", ".SS", ".EX", ".EE")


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
                return self.text(self.string(token[2:-1]))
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

    def string(self, name):
        if name not in self.strings:
            raise ValueError(f"no string {name} is defined")
        return self.strings[name]

    def interpolated(self, line):
        """The texts of the strings (\\*[name]) that a line of the body shows."""
        return [self.text(self.string(name)) for name in re.findall(r"\\\*\[([^\]]*)\]", line)]

    def arguments(self, line):
        """A macro line's arguments, as the page shows them."""
        raw = re.findall(r'"((?:[^"]|"")*)"|((?:\\.|[^\s"])+)', line.split(None, 1)[1] if " " in line else "")
        return [self.text(quoted.replace('""', '"') or plain) for quoted, plain in raw]


def roff(name, text):
    """A manual page: the strings (.ds) that its body shows, bold words (.B,
    the bold ones of .BR and .RB) and quotations; a transcript is an example
    (.EX) whose first line is a shell prompt's command."""
    page = Roff(text)
    document = Document(name)
    blocks, section, example, paragraph, bold, tagged = [], None, None, [], [], [False]

    def end_paragraph():
        if paragraph:
            prose = " ".join(paragraph)
            document.add_quotes(section, quoted(prose))
            document.paragraphs.append((section, prose))
            blocks.append(Paragraph(prose, keys_named(bold)))
            if tagged[0]:
                document.entries.append((section, " ".join(paragraph[0].split()), " ".join(paragraph[1:])))
        paragraph.clear()
        bold.clear()
        tagged[0] = False

    for line in page.lines:
        if line.startswith('.\\"') or line.startswith((".if ", ".ds ")):
            continue
        if example is not None and line != ".EE":
            example.append(page.text(line))
            continue
        if line.split(" ", 1)[0] in _ROFF_BREAKS:
            end_paragraph()
            tagged[0] = line.startswith(".TP")
        if line == ".EX":
            example = []
        elif line == ".EE":
            blocks.append(Transcript(example) if example and example[0].startswith("$ ") else None)
            example = None
        elif line.startswith((".SH", ".SS")):
            section = " ".join(page.arguments(line))
            document.headings.add(section)
            blocks.append(None)
        elif re.match(r"\.(B|BR|RB) ", line):
            arguments = page.arguments(line)
            words = [" ".join(arguments)] if line.startswith(".B ") else arguments[line.startswith(".RB")::2]
            document.add_quotes(section, words)
            bold.extend(words)
            paragraph.append((" " if line.startswith(".B ") else "").join(arguments))
        elif re.match(r"\.(I|IR|RI) ", line):
            paragraph.append((" " if line.startswith(".I ") else "").join(page.arguments(line)))
        elif not line.startswith("."):
            document.add_quotes(section, page.interpolated(line))
            paragraph.append(page.text(line))
    end_paragraph()
    document.transcripts = with_prose(blocks)
    return document


def plain(name, text, dialogue_sections):
    """README.txt: quotations, and the displays (lines indented by four
    spaces) of the sections that show the dialogue, each display's first
    column; a heading is a line underlined with dashes."""
    document = Document(name)
    lines = text.splitlines()
    section, prose = None, []

    def end_section():
        document.add_quotes(section, quoted("\n".join(prose)))
        document.paragraphs += [(section, paragraph) for paragraph in re.split(r"\n\s*\n", "\n".join(prose))
                                if paragraph.strip()]
        prose.clear()

    for line, underline in zip(lines, lines[1:] + [""]):
        if line.strip() and re.fullmatch(r"-+", underline) and len(underline) == len(line):
            end_section()
            section = line
            document.headings.add(line)
        elif section in dialogue_sections and line.startswith("    ") and line.strip():
            text, _, description = line.strip().partition("  ")
            if len(line) - len(line.lstrip()) > 8 and document.entries:
                # A line with its first column empty goes on with the one before.
                last = document.entries[-1]
                document.entries[-1] = (last[0], last[1], f"{last[2]} {line.strip()}")
                continue
            document.add_quotes(section, [text])
            document.entries.append((section, text, description.strip()))
        else:
            prose.append(line)
    end_section()
    return document
