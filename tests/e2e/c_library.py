"""What the program's own C library says, asked of tests/c_library_facts, which
is built with the program's compiler and run as the program is run (under its
emulator): signal numbers, which differ between C libraries (musl's SIGRTMIN
is 35, glibc's 34) and between systems (MIPS), and the character set that a
locale has, which is UTF-8 in every locale but C on musl. Without the helper
(the installed package's check), the program is this machine's own build,
with the C library that Python runs on, which Python asks itself."""

import codecs
import functools
import locale as c_locale
import os
import resource
import signal
import subprocess

from harness import CALCULATOR_COMMAND, DEADLINE

EMULATOR = CALCULATOR_COMMAND[:-1]
EMULATED = bool(EMULATOR)
FACTS = os.environ.get("C_LIBRARY_FACTS")


def ask(*question):
    return subprocess.run(EMULATOR + [FACTS, *question],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=DEADLINE,
                          preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0)))


@functools.cache
def signal_numbers():
    """Every signal the C library names, by name, with SIGRTMIN and SIGRTMAX."""
    if FACTS is None:
        return {name: int(sig) for name, sig in signal.Signals.__members__.items()}
    answer = ask("signals")
    answer.check_returncode()
    return {name: int(number) for name, number in
            (line.split() for line in answer.stdout.decode().splitlines())}


def has_signal(name):
    return name.split("+")[0] in signal_numbers()


@functools.cache
def sent_number(name):
    """The number that sends the program the signal `name` (or SIGRTMIN+N)
    from here: its C library's. Under an emulator, the number of this
    machine's that the emulator passes on as that signal, learnt from the
    helper ending by it there (qemu maps MIPS's numbers, and keeps two
    real-time signals for itself); None where the emulator cannot pass it on."""
    if not EMULATED:
        base, _, offset = name.partition("+")
        return signal_numbers()[base] + int(offset or 0)
    status = ask("raise", name).returncode
    return -status if status < 0 else None


def sent_stop(name):
    """The number of a stop signal (SIGTSTP, SIGTTIN, SIGTTOU, SIGSTOP) from
    here: its C library's; under an emulator, this machine's own, which it
    passes on as the signal of that name. (A helper stopped by one would tell
    nothing.)"""
    return getattr(signal, name) if EMULATED else signal_numbers()[name]


@functools.cache
def locale_encoding(locale):
    """The Python codec of the character set that the C library gives
    `locale`, as the program's dialogue is written there."""
    if FACTS is None:
        previous = c_locale.setlocale(c_locale.LC_CTYPE)
        try:
            c_locale.setlocale(c_locale.LC_CTYPE, locale)
            return codecs.lookup(c_locale.nl_langinfo(c_locale.CODESET)).name
        finally:
            c_locale.setlocale(c_locale.LC_CTYPE, previous)
    answer = ask("codeset", locale)
    answer.check_returncode()
    return codecs.lookup(answer.stdout.decode().strip()).name
