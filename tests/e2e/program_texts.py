"""The dialogue's texts as the program writes them, read from their one home,
calculator/texts.h: each name's u8"..." literals joined, their escapes read as
C++ reads them, and the text taken through code page 866 as the program's
text() converts it while compiling (a character that the code page lacks
cannot be in a text, and fails here as it fails the build)."""

import re
from pathlib import Path

TEXTS_H = Path(__file__).resolve().parents[2] / "calculator" / "texts.h"

_LITERAL = r'u8"((?:[^"\\\n]|\\.)*)"'
_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'"}


def _unescaped(body):
    def escape(match):
        if match.group(1) not in _ESCAPES:
            raise ValueError(f"{TEXTS_H}: an escape that the tests do not read: {match.group(0)}")
        return _ESCAPES[match.group(1)]

    return re.sub(r"\\(.)", escape, body)


def read(path=TEXTS_H):
    """Every text of the dialogue by its name in texts.h (kSumHeading ...)."""
    texts = {}
    for name, argument in re.findall(r"\b(k\w+)\s*=\s*text\((.*?)\);", path.read_text("utf-8"), re.S):
        if re.sub(_LITERAL, "", argument).strip():
            raise ValueError(f"{path}: {name} is not made of u8 literals alone: {argument}")
        text = "".join(_unescaped(body) for body in re.findall(_LITERAL, argument))
        texts[name] = text.encode("cp866").decode("cp866")
    if not texts:
        raise ValueError(f"{path}: no texts found")
    return texts


TEXTS = read()
