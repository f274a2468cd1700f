"""The dialogue's texts as the program writes them, read from their one home,
calculator/texts.h: each name's u8"..." literals joined, their escapes read as
C++ reads them, and the text taken through code page 866 as the program's
text() converts it while compiling (a character that the code page lacks
cannot be in a text, and fails here as it fails the build)."""

import re
from pathlib import Path

TEXTS_H = Path(__file__).resolve().parents[2] / "calculator" / "texts.h"

_LITERAL = r'u8"((?:[^"\\\n]|\\.)*)"'
# Any literal, of a string or a character, that a comment's marks may stand in.
_ANY_LITERAL = r'(?:u8|u|U|L)?R?"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\''
_COMMENT = r"//[^\n]*|/\*.*?\*/"
# A name declared, and what stands from its = or { to the declaration's end.
_DECLARATION = re.compile(rf"\b(k[A-Z]\w*)\s*((?:=(?!=)|\{{)(?:{_ANY_LITERAL}|[^;\"'])*);")
# The one form that the tests read: text() of u8 literals alone.
_TEXT = re.compile(rf"=\s*text\(\s*((?:{_LITERAL}\s*)+)\)\s*")
_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'"}


def _unescaped(body):
    def escape(match):
        if match.group(1) not in _ESCAPES:
            raise ValueError(f"{TEXTS_H}: an escape that the tests do not read: {match.group(0)}")
        return _ESCAPES[match.group(1)]

    return re.sub(r"\\(.)", escape, body)


def _without_comments(source):
    return re.sub(f"{_ANY_LITERAL}|{_COMMENT}", lambda match: " " if match.group(0)[0] == "/" else match.group(0),
                  source, flags=re.S)


def read(path=TEXTS_H):
    """Every text of the dialogue by its name in texts.h (kSumHeading ...).
    Every name declared there must be text() of u8 literals alone: anything
    else is refused, as the tests could not know the bytes it gives."""
    texts = {}
    for name, initializer in _DECLARATION.findall(_without_comments(path.read_text("utf-8"))):
        form = _TEXT.fullmatch(initializer)
        if form is None:
            raise ValueError(f"{path}: {name} is not made of u8 literals alone: {initializer}")
        text = "".join(_unescaped(body) for body in re.findall(_LITERAL, form.group(1)))
        texts[name] = text.encode("cp866").decode("cp866")
    if not texts:
        raise ValueError(f"{path}: no texts found")
    return texts


TEXTS = read()
