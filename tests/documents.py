"""The documents held to the program: every dialogue text that the documents
of DOCUMENTS quote is one of the program's texts as calculator/texts.h holds
them, each document that lists the texts lists them all in the sections of
its body that do so, and every transcript of a run is replayed: its numbers
typed (or its command's input piped) into the program in a pseudo-terminal,
the key that the prose around it names pressed, and the terminal's lines and
the exit status compared with the transcript's, as is any status that prose
gives the key. Every other status the prose gives, and what each entry of a
list of texts says its text is, are held to runs of the program as well
(document_claims.py).
    CALCULATOR=program python3 documents.py source-dir
(with tests/e2e on PYTHONPATH; ctest sets both)."""

import difflib
import re
import shlex
import sys
import tempfile
import time
from dataclasses import dataclass
from functools import partial
from pathlib import Path

import document_claims
import document_texts
from harness import CALCULATOR_COMMAND, DEADLINE, Terminal, environment, start
from program_texts import TEXTS
from sessions import end_sessions

# The texts as a document quotes them: without the line ends and spaces around.
PROGRAM_TEXTS = {text.strip() for text in TEXTS.values()}
# The prompt as its line starts, before what is typed after it.
PROMPT_LINE = TEXTS["kPrompt"].lstrip("\n").rstrip()

# A sentence of the prose around a transcript that names its key or speaks of
# a code or status gives its numbers that may be a status (as the shell shows
# it) as the status.
STATUS_WORDS = re.compile(r"\b(code|status|код|статус)", re.IGNORECASE)
STATUSES = set(range(256))

# Russian in quotation marks that is not the program's: a message of Windows,
# and an editor's name for code page 866.
OTHER_RUSSIAN = {"программа завершена по CTRL+C", "Кириллица (DOS)"}


@dataclass
class Entry:
    """A document held to the program: its file (and the part of it between
    two lines, where a file holds two), how it is read, the sections that
    list the dialogue's texts (none where it lists none), whether it shows a
    run, its language, and the sections that are of the Windows program
    (True: all)."""
    path: str
    read: object
    lists_in: tuple = ()
    shows_run: bool = True
    part: tuple = ()
    language: str = "en"
    windows_in: object = ()

    def name(self):
        return f"{self.path}, {self.part[0]}" if self.part else self.path

    def document(self, source):
        text = (source / self.path).read_text("utf-8")
        if self.part:
            _, first, end = self.part
            text = text[text.index(first):text.index(end) if end else len(text)]
        return self.read(self.name(), text)


# The Windows README's halves, each for its readers, and the sections of each
# that show the dialogue: their displays are texts too.
README_TXT_RU = ("Что спрашивает программа", "Завершающая клавиша")
README_TXT_EN = ("What it asks", "The closing key")

DOCUMENTS = [
    Entry("README.md", document_texts.markdown, windows_in=("On Windows",)),
    Entry("README.ru.md", document_texts.markdown, language="ru"),
    Entry("man/complex-calculator.1", document_texts.roff, ("The dialogue",)),
    Entry("man/ru/complex-calculator.1", document_texts.roff, ("Диалог",), language="ru"),
    Entry("packaging/windows/README.txt", partial(document_texts.plain, dialogue_sections=README_TXT_RU),
          README_TXT_RU, shows_run=False,
          part=("in Russian", "КОМПЛЕКСНЫЙ КАЛЬКУЛЯТОР", "\nCOMPLEX CALCULATOR"), language="ru", windows_in=True),
    Entry("packaging/windows/README.txt", partial(document_texts.plain, dialogue_sections=README_TXT_EN),
          README_TXT_EN, shows_run=False, part=("in English", "\nCOMPLEX CALCULATOR", None), windows_in=True),
]


def quote_faults(document, lists_in):
    quotes = {text for _, text in document.quotes}
    faults = [f"{document.name}: quotes «{quote}», which is not one of the program's texts"
              for quote in sorted(quotes - PROGRAM_TEXTS - OTHER_RUSSIAN - document.headings)]
    if lists_in:
        listed = document.quoted_in(lists_in)
        faults += [f"{document.name}: does not list the text «{text}» in {' or '.join(lists_in)}"
                   for text in sorted(PROGRAM_TEXTS - listed)]
    return faults


def transcript_faults(document, shows_run):
    if shows_run and not document.transcripts:
        return [f"{document.name}: no transcript of a run"]
    return [fault for transcript in document.transcripts for fault in replay(document.name, transcript)]


def document_faults(document, lists_in=(), shows_run=True, language="en", windows_in=()):
    return (quote_faults(document, lists_in) + transcript_faults(document, shows_run)
            + document_claims.list_faults(document, lists_in, PROGRAM_TEXTS)
            + document_claims.prose_faults(document, language, windows_in))


def prose_faults(name, transcript, status):
    """The key that the prose around a transcript names, and the status it
    gives that key, against the transcript's own status: the key pressed in
    the replay, or a fault."""
    keys = sorted(set(transcript.keys))
    if len(keys) != 1:
        named = f"the keys {', '.join(keys)}" if keys else "no key"
        return None, [f"{name}: the prose around a transcript names {named}, not the one key pressed"]
    key = keys[0]
    sentences = [sentence for sentence in re.split(r"(?<=[.!?])\s+", transcript.prose)
                 if re.search(rf"(?<!\w){re.escape(key)}(?!\w)", sentence) or STATUS_WORDS.search(sentence)]
    numbers = {int(number) for sentence in sentences
               for number in re.findall(r"(?<![\w.,+\-−])\d+(?!\w|[.,]\d)", sentence)} & STATUSES
    return key, [f"{name}: the prose gives the key {key} the status {number}, the transcript {status}"
                 for number in sorted(numbers - {status})]


def replay(name, transcript):
    """Runs the transcript's command as a shell runs it, with
    complex-calculator on its path, types what follows each prompt there,
    presses the key that the prose around it names, and holds the screen and
    the exit status to the transcript's lines and its `echo $?`."""
    lines = transcript.lines
    if len(lines) < 4 or lines[-2] != "$ echo $?" or not lines[-1].isdigit():
        return [f"{name}: a transcript that does not end with `$ echo $?` and the status"]
    command, shown, status = lines[0][2:], lines[1:-2], int(lines[-1])
    key, faults = prose_faults(name, transcript, status)
    if key is None:
        return faults
    prompts = (line for line in shown if line.startswith(PROMPT_LINE))
    typed = [(count, line[len(PROMPT_LINE):].strip()) for count, line in enumerate(prompts, start=1)]
    with tempfile.TemporaryDirectory() as folder, Terminal() as terminal:
        wrapper = Path(folder) / "complex-calculator"
        wrapper.write_text(f'#!/bin/sh\nexec {shlex.join(CALCULATOR_COMMAND)} "$@"\n')
        wrapper.chmod(0o755)
        env = environment("ru_RU.UTF-8")
        env["PATH"] = f"{folder}:{env['PATH']}"
        with start(terminal, env=env, command=["sh", "-c", command]) as process:
            stuck = run(terminal, process, typed, key.encode())
            if stuck:
                end_sessions([process.session])
            ended = process.poll()
            screen = terminal.drain()
    faults += screen_faults(name, shown, screen)
    if stuck:
        faults.append(f"{name}: the replay of `{command}` {stuck}")
    elif ended != status:
        faults.append(f"{name}: `{command}` with the key {key} ends with {ended}, not {status}")
    return faults


def run(terminal, process, typed, key):
    """Types each line when its prompt is on the screen, then the key; what
    kept the run from its end, if anything did."""
    prompt = TEXTS["kPrompt"].encode("utf-8")
    for count, line in typed:
        if line:
            deadline = time.monotonic() + DEADLINE
            while terminal.drain().count(prompt) < count or not terminal.screen.endswith(prompt):
                if time.monotonic() > deadline or process.poll() is not None:
                    return f"never showed prompt {count}, where the transcript types {line!r}"
                time.sleep(0.005)
            terminal.type(line.encode() + b"\n")
    try:
        terminal.wait_until_raw(process)
    except AssertionError as error:
        return str(error)
    terminal.type(key)
    try:
        process.wait(timeout=DEADLINE)
    except Exception:
        return f"did not end within {DEADLINE} s of the key"
    return None


def screen_faults(name, shown, screen):
    """The terminal's lines against the transcript's, trailing spaces dropped;
    the last line end is the program's own, after the key."""
    text = screen.decode("utf-8", "backslashreplace").replace("\r\n", "\n")
    lines = [line.rstrip() for line in text.split("\n")]
    expected = [line.rstrip() for line in shown] + [""]
    if lines == expected:
        return []
    diff = difflib.unified_diff(expected, lines, "the transcript", "the terminal", lineterm="")
    return [f"{name}: the transcript is not what the terminal shows:\n" + "\n".join(diff)]


def main(source):
    faults, replayed = [], 0
    for entry in DOCUMENTS:
        document = entry.document(source)
        faults += document_faults(document, entry.lists_in, entry.shows_run, entry.language, entry.windows_in)
        replayed += len(document.transcripts)
    print("\n".join(faults) or f"the documents quote the program's texts, and {replayed} transcripts "
                               "are what the program shows")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
