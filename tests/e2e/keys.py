"""The closing keys and their values, as every document tabulates them: one
row a key, with its value on POSIX (as the shell shows it, modulo 256) and on
Windows (as cmd shows it, the signed byte), and the presses that give it. The
key tests press each row's keys on a POSIX terminal (test_key_press) and in
Wine's console (test_wine), and the documents' tables are checked against the
rows (key_tables.py): a value changed in the program fails the key tests
until the row changes, and a row changed fails the documents until they do."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Key:
    name: str
    # How the English and the Russian documents name it: a pattern.
    english: str
    russian: str
    posix: int
    windows: int
    # (what, bytes) typed on a UTF-8 terminal.
    typed: tuple = ()
    # (what, tmux send-keys arguments) sent to Wine's console.
    sent: tuple = ()


NO_TERMINAL = Key("no terminal or console", r"\bno (terminal|console)", r"(терминала|консоли) нет", 255, -1)

TABLE = [
    Key("a Latin letter", r"(?<!\+)Latin letter", r"(?<!\+)латинская буква", 113, 113,
        (("q", b"q"),), (("q", ("-l", "q")),)),
    Key("the space bar", r"space bar", r"(?<!неразрывный )(?<!\+)пробел", 32, 32,
        (("space", b" "),), (("space", ("Space",)),)),
    Key("Enter", r"\bEnter\b", r"\bEnter\b", 13, 13, (("enter", b"\r"),), (("enter", ("Enter",)),)),
    Key("Escape", r"\bEsc", r"\bEsc", 27, 27, (("escape", b"\x1b"),), (("escape", ("Escape",)),)),
    Key("Tab", r"\bTab\b", r"\bTab\b", 9, 9, (("tab", b"\t"),), (("tab", ("Tab",)),)),
    Key("Backspace", r"Backspace", r"Backspace", 127, 8,
        (("backspace", b"\x7f"),), (("backspace", ("BSpace",)),)),
    Key("Ctrl with a letter", r"Ctrl(\+| with a )(Latin )?letter", r"Ctrl(\+| с )(латинск\w+ )?букв", 3, 3,
        (("ctrl+c", b"\x03"),), (("ctrl+c", ("C-c",)),)),
    Key("a Russian letter", r"Russian letter", r"русск\w+ букв", 169, -87,
        (("й", "й".encode()),), (("й, sent as UTF-8", ("-l", "й")),)),
    Key("the numero sign", r"№", r"№", 252, -4, (("№", "№".encode()),), (("№", ("-l", "№")),)),
    Key("the no-break space", r"no-break space", r"неразрывный пробел", 255, -1,
        (("no-break space", "\u00a0".encode()),), (("no-break space", ("-l", "\u00a0")),)),
    Key("a character that code page 866 lacks", r"lacks", r"нет в кодовой", 63, 63,
        (("ä", "ä".encode()), ("€", "€".encode()), ("not UTF-8 at all", b"\xff")),
        (("€", ("-l", "€")),)),
    Key("cursor and function keys", r"Home, End", r"Home, End", 0, 0,
        (("up", b"\x1b[A"), ("up in application mode", b"\x1bOA"), ("f1", b"\x1bOP"),
         ("f5", b"\x1b[15~"), ("f12", b"\x1b[24~"), ("home", b"\x1b[H"), ("end", b"\x1b[4~"),
         ("ctrl+right", b"\x1b[1;5C"), ("shift+f3", b"\x1b[1;2R"), ("linux console f1", b"\x1b[[A"),
         ("linux console f5", b"\x1b[[E"), ("alt+x", b"\x1bx"), ("alt+й", "\x1bй".encode()),
         ("alt+up", b"\x1b\x1b[A"), ("ctrl+space", b"\x00")),
        (("cursor up", ("Up",)), ("f5", ("F5",)), ("alt+x", ("M-x",)))),
    NO_TERMINAL,
]
