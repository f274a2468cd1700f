"""What the prose of a document states of the program, beyond its transcripts,
held to runs of the program: the status of each signal it names (Ctrl+C or
Ctrl+\\ at a number prompt, a pipe whose reader has gone), the value of each
key it gives by example (by the rules of key_tables.py), and what each entry
of a list of the dialogue's texts says its text is (its stage, that stage's
operation, the texts that stage shows)."""

import os
import re
from functools import cache

from harness import DEADLINE, Terminal, run_scripted, start
from key_tables import example_pattern, wrong_examples
from program_texts import TEXTS

# A status as the shell shows it, and a number in prose that may be one.
STATUS_NUMBER = re.compile(r"(?<![\w.,+\-−])\d+(?!\w|[.,]\d|-)")


def shell_status(returncode):
    return 128 - returncode if returncode < 0 else returncode


@cache
def key_at_prompt(key):
    """The status when `key` is typed at the first number prompt."""
    with Terminal() as terminal, start(terminal) as process:
        terminal.read_until(TEXTS["kPrompt"].encode("utf-8"))
        terminal.type(key)
        return shell_status(process.wait(timeout=DEADLINE))


@cache
def into_closed_pipe():
    """The status when standard output is a pipe whose reader has gone."""
    reader, writer = os.pipe()
    os.close(reader)
    with start(None, stdout=writer) as process:
        os.close(writer)
        return shell_status(process.wait(timeout=DEADLINE))


# Each signal that prose gives a status for: how it is named, what its
# sentence says besides (to tell Ctrl+C at a prompt from Ctrl+C as the key),
# and the run that gives its status.
SIGNALS = [
    ("Ctrl+C at a number prompt", r"Ctrl\+C\b", r"asked for|number prompt|interrupt|ввод\w* чисел|прерыв",
     lambda: key_at_prompt(b"\x03")),
    ("Ctrl+\\ at a number prompt", r"Ctrl\+\\", r"quit|выход", lambda: key_at_prompt(b"\x1c")),
    ("a pipe whose reader has gone", r"SIGPIPE", "", into_closed_pipe),
]


def sentences(paragraph):
    return re.split(r"(?<=[.!?])\s+", " ".join(paragraph.split()))


def signal_faults(name, sentence):
    """Each status after a signal's name, up to the next signal named, against
    the status of that signal's run."""
    mentions = sorted((match.start(), match.end(), signal) for signal in SIGNALS
                      for match in re.finditer(signal[1], sentence)
                      if re.search(signal[2], sentence, re.IGNORECASE))
    faults = []
    for (_, end, signal), following in zip(mentions, mentions[1:] + [(len(sentence),)]):
        what, _, _, run = signal
        for number in map(int, STATUS_NUMBER.findall(sentence[end:following[0]])):
            if number <= 255 and number != run():
                faults.append(f"{name}: the prose gives {what} the status {number}, the program {run()}: "
                              f"{sentence}")
    return faults


def key_example_faults(name, sentence, language, windows):
    return [f"{name}: the prose gives {key} the value {given}, where it gives {value}: {sentence}"
            for key, given, value in wrong_examples(example_pattern(language, prose=True), sentence, windows)]


def prose_faults(document, language, windows_in):
    """The statuses that the document's prose gives, signals' and keys'; in
    the sections of the Windows program (windows_in, or all where it is True)
    the keys' Windows values, and no signal: no run here gives its status."""
    faults = []
    for section, paragraph in document.paragraphs:
        windows = windows_in is True or section in windows_in
        for sentence in sentences(paragraph):
            if not windows:
                faults += signal_faults(document.name, sentence)
            faults += key_example_faults(document.name, sentence, language, windows)
    return faults


# The operations of the stages as their results show them, each with the words
# that name it.
NUMBERS = (1 + 2j, 3 + 4j)
OPERATIONS = [
    (NUMBERS[0] + NUMBERS[1], r"\bsum\b|addition|сложени|сумм"),
    (NUMBERS[0] - NUMBERS[1], r"difference|subtraction|вычитани|разност"),
    (NUMBERS[0] * NUMBERS[1], r"product|multiplication|умножени|произведени"),
]
ORDINALS = [r"\bfirst stage|\bперв\w* этап", r"\bsecond stage|\bвтор\w* этап", r"\bthird stage|\bтрет\w* этап"]


@cache
def stages():
    """A run's dialogue cut after each separator: for each of its stages the
    text it shows and the operation its result is of."""
    typed = "".join(f"{number.real:g} {number.imag:g}\n" for number in NUMBERS) * 3
    output = run_scripted(typed.encode(), b"q").output.decode("utf-8")
    parts = re.split(f"(?<={re.escape(TEXTS['kSeparator'])})", output)[:-1]
    return [(part, next(index for index, (value, _) in enumerate(OPERATIONS)
                        if f"{value.real:g}{value.imag:+g}i" in part)) for part in parts]


def entry_faults(name, text, description, texts):
    """An entry's description against the one stage that shows its text (none
    for a text that every stage shows, or none does): the stage it names, the
    operation, and the texts it names besides."""
    shown_in = [index for index, (part, _) in enumerate(stages()) if text in part]
    if len(shown_in) != 1:
        return []
    stage, (part, operation) = shown_in[0], stages()[shown_in[0]]
    faults = [f"{name}: the entry of «{text}» calls it the text of stage {index + 1}, the run shows it in "
              f"stage {stage + 1}" for index, ordinal in enumerate(ORDINALS)
              if index != stage and re.search(ordinal, description, re.IGNORECASE)]
    faults += [f"{name}: the entry of «{text}» names the operation «{re.search(words, description, re.I)[0]}», "
               f"the stage that shows it computes another" for index, (_, words) in enumerate(OPERATIONS)
               if index != operation and re.search(words, description, re.IGNORECASE)]
    faults += [f"{name}: the entry of «{text}» names «{other}», which its stage does not show"
               for other in sorted(texts) if other != text and other in description and other not in part]
    return faults


def list_faults(document, lists_in, texts):
    return [fault for section, text, description in document.entries
            if section in lists_in and text in texts
            for fault in entry_faults(document.name, text, description, texts)]
