"""What a whole scripted run costs, against a bare program that writes the same
dialogue with plain iostreams, in a UTF-8 and in a KOI8-R locale: instructions
counted by callgrind, which are the same on every run with one toolchain and
must stay within MAX_INSTRUCTIONS of the bare program's, and peak resident
memory, which moves with the kernel and the locale files and is only shown.

    measure.py complex-calculator cost_baseline"""

import os
import sys
import tempfile

CALCULATOR, BASELINE = sys.argv[1], sys.argv[2]
os.environ["CALCULATOR"] = CALCULATOR
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import EXAMPLE_INPUT, Terminal, open_input, start  # noqa: E402

VALGRIND = os.environ.get("VALGRIND", "valgrind")
TIME = os.environ.get("GNU_TIME", "/usr/bin/time")
# The bound for GCC's C++ library, that of the builds that ship. With LLVM's
# libc++ the bare program costs about a quarter less (1.38 against 1.88
# million instructions), so the same fixed cost of the terminal (the locale,
# the converter) is a larger share of it: its build sets a bound of its own.
MAX_INSTRUCTIONS = float(os.environ.get("MAX_INSTRUCTIONS", "1.10"))
RUNS = 5


def run(command, locale, needs_key):
    """Runs `command` once as the calculator is run, waiting for its end."""
    with Terminal() as terminal, open_input(EXAMPLE_INPUT) as stdin, \
            open(os.devnull, "wb") as stdout:
        with start(terminal, env={"PATH": "/usr/bin:/bin", "LANG": locale}, stdin=stdin,
                   stdout=stdout, command=command) as process:
            if needs_key:
                terminal.wait_until_raw(process, timeout=120)
                terminal.type(b"q")
            status = process.wait(timeout=300)
        if status != (ord("q") if needs_key else 0):
            raise SystemExit(f"{command} ended with {status}")


def peak_memory(program, locale, needs_key):
    """Peak resident memory in KiB, as GNU time reports it. Measured from a
    small process of its own, since a child forked from this interpreter
    would count the interpreter's memory as its own."""
    with tempfile.TemporaryDirectory() as directory:
        out = os.path.join(directory, "rss")
        run([TIME, "-f", "%M", "-o", out, program], locale, needs_key)
        with open(out) as report:
            return int(report.read().split()[-1])


def instructions(program, locale, needs_key):
    with tempfile.TemporaryDirectory() as directory:
        out = os.path.join(directory, "callgrind.out")
        run([VALGRIND, "--tool=callgrind", "--log-file=/dev/null",
             f"--callgrind-out-file={out}", program], locale, needs_key)
        with open(out) as counts:
            for line in counts:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    raise SystemExit("callgrind wrote no total")


def main():
    failures = []
    for locale in ("ru_RU.UTF-8", "ru_RU.KOI8-R"):
        ours_ir = instructions(CALCULATOR, locale, True)
        base_ir = instructions(BASELINE, locale, False)
        ours_rss = min(peak_memory(CALCULATOR, locale, True) for _ in range(RUNS))
        base_rss = min(peak_memory(BASELINE, locale, False) for _ in range(RUNS))
        ir_ratio, rss_ratio = ours_ir / base_ir, ours_rss / base_rss
        print(f"{locale}: instructions {ours_ir} against {base_ir} ({ir_ratio:.3f}), "
              f"peak memory {ours_rss} KiB against {base_rss} KiB ({rss_ratio:.3f})")
        if ir_ratio > MAX_INSTRUCTIONS:
            failures.append(f"{locale}: instructions {ir_ratio:.3f} > {MAX_INSTRUCTIONS}")
    if failures:
        raise SystemExit("too costly: " + "; ".join(failures))


if __name__ == "__main__":
    main()
