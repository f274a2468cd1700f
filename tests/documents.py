"""The documents held to the program: every dialogue text that README.md, the
manual pages or the Windows README.txt quote is one of the program's texts as
calculator/texts.h holds them, each document that lists the texts lists them
all, and every transcript of a run is replayed: its numbers typed (or its
command's input piped) into the program in a pseudo-terminal, the key of its
exit status pressed, and the terminal's lines compared with the transcript's.
    CALCULATOR=program python3 documents.py source-dir
(with tests/e2e on PYTHONPATH; ctest sets both)."""

import difflib
import shlex
import sys
import tempfile
import time
from pathlib import Path

import document_texts
from harness import CALCULATOR_COMMAND, DEADLINE, Terminal, environment, start
from program_texts import TEXTS
from sessions import end_sessions

# The texts as a document quotes them: without the line ends and spaces around.
PROGRAM_TEXTS = {text.strip() for text in TEXTS.values()}
# The prompt as its line starts, before what is typed after it.
PROMPT_LINE = TEXTS["kPrompt"].lstrip("\n").rstrip()

# Russian in quotation marks that is not the program's: a message of Windows,
# and an editor's name for code page 866.
OTHER_RUSSIAN = {"программа завершена по CTRL+C", "Кириллица (DOS)"}

# The Windows README's halves, each for its readers, and the sections of each
# that show the dialogue.
README_TXT_HALVES = [("in Russian", "КОМПЛЕКСНЫЙ КАЛЬКУЛЯТОР", "Что спрашивает программа"),
                     ("in English", "COMPLEX CALCULATOR", "What it asks")]


def documents(source):
    for name in ("README.md", "README.ru.md"):
        yield document_texts.markdown(name, (source / name).read_text("utf-8")), False, True
    for page in ("man/complex-calculator.1", "man/ru/complex-calculator.1"):
        yield document_texts.roff(page, (source / page).read_text("utf-8")), True, True
    readme = (source / "packaging/windows/README.txt").read_text("utf-8")
    starts = [readme.index(f"\n{title}") if index else 0
              for index, (_, title, _) in enumerate(README_TXT_HALVES)] + [len(readme)]
    for (language, _, section), first, end in zip(README_TXT_HALVES, starts, starts[1:]):
        yield (document_texts.plain(f"README.txt, {language}", readme[first:end], {section}),
               True, False)


def quote_faults(document, lists_texts):
    faults = [f"{document.name}: quotes «{quote}», which is not one of the program's texts"
              for quote in document.quotes
              if quote not in PROGRAM_TEXTS | OTHER_RUSSIAN | document.headings]
    if lists_texts:
        faults += [f"{document.name}: does not list the text «{text}»"
                   for text in sorted(PROGRAM_TEXTS - set(document.quotes))]
    return faults


def transcript_faults(document, has_transcript):
    if has_transcript and not document.transcripts:
        return [f"{document.name}: no transcript of a run"]
    return [fault for transcript in document.transcripts for fault in replay(document.name, transcript)]


def replay(name, transcript):
    """Runs the transcript's command as a shell runs it, with
    complex-calculator on its path, types what follows each prompt there, and
    presses the key whose value the transcript's `echo $?` shows."""
    if len(transcript) < 4 or transcript[-2] != "$ echo $?" or not transcript[-1].isdigit():
        return [f"{name}: a transcript that does not end with `$ echo $?` and the status"]
    command, shown, status = transcript[0][2:], transcript[1:-2], int(transcript[-1])
    prompts = (line for line in shown if line.startswith(PROMPT_LINE))
    typed = [(count, line[len(PROMPT_LINE):].strip()) for count, line in enumerate(prompts, start=1)]
    key = bytes([status]).decode("cp866").encode("utf-8")
    with tempfile.TemporaryDirectory() as folder, Terminal() as terminal:
        wrapper = Path(folder) / "complex-calculator"
        wrapper.write_text(f'#!/bin/sh\nexec {shlex.join(CALCULATOR_COMMAND)} "$@"\n')
        wrapper.chmod(0o755)
        env = environment("ru_RU.UTF-8")
        env["PATH"] = f"{folder}:{env['PATH']}"
        with start(terminal, env=env, command=["sh", "-c", command]) as process:
            stuck = run(terminal, process, typed, key)
            if stuck:
                end_sessions([process.session])
            ended = process.poll()
            screen = terminal.drain()
    faults = screen_faults(name, shown, screen)
    if stuck:
        faults.append(f"{name}: the replay of `{command}` {stuck}")
    elif ended != status:
        faults.append(f"{name}: `{command}` with the key {key.decode()} ends with {ended}, not {status}")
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
    for document, lists_texts, has_transcript in documents(source):
        faults += quote_faults(document, lists_texts)
        faults += transcript_faults(document, has_transcript)
        replayed += len(document.transcripts)
    print("\n".join(faults) or f"the documents quote the program's texts, and {replayed} transcripts "
                               "are what the program shows")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1])))
