"""The Windows program under Wine: in a terminal drawn by tmux, as a person
runs it, with its output redirected, with no console at all; and what it
needs of Windows."""

import os
import re
import select
import shlex
import subprocess
import sys
import tempfile
import termios
import time
import unittest

from harness import CLOSING, EXAMPLE_INPUT, EXAMPLE_RESULTS, HEADINGS, LABELS, PROMPT, dialogue
from input_files import INPUT_FILES, WINDOWS_FILES
from keys import NO_TERMINAL, TABLE
from sessions import Session, processor_time, session_members
from test_screen import WholeRunOnScreen
from tmux_session import TmuxTest

CALCULATOR = os.environ["CALCULATOR"]
INJECT_INPUT = os.environ["INJECT_INPUT"]
KEY_WAIT_WATCH = os.environ["KEY_WAIT_WATCH"]
HOLD_DESKTOP = os.environ["HOLD_DESKTOP"]
KEY_WAIT_MODE_TEST = os.environ["KEY_WAIT_MODE_TEST"]
WINE = os.environ.get("WINE", "wine")
OBJDUMP = os.environ.get("OBJDUMP", "x86_64-w64-mingw32-objdump")

# Wine's own settings, and no X display: its console draws in the terminal.
WINE_ENV = {name: os.environ[name] for name in ("WINEPREFIX", "WINEDEBUG", "HOME", "USER")
            if name in os.environ}

ALL_NUMBERS = "1 2 3 4 1 2 3 4 1.5 -2.5 0.5 0.25"
# The screen's last line once the program waits for the key.
CLOSING_LINE = CLOSING.strip()
# What Wine hands on of the value of the key read when there is no console.
NO_CONSOLE_STATUS = NO_TERMINAL.windows & 0xFF


def windows_text(text):
    """Text as the program writes it to a file: code page 866, CR LF line ends."""
    return text.replace("\n", "\r\n").encode("cp866")


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def run_without_console(typed, command=None):
    """A run with standard input from a file holding `typed` and no terminal,
    so no console: the key read gives -1 at once, which Wine reports as 255.
    The command runs the program, by default directly."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **WINE_ENV}
    with tempfile.TemporaryFile() as stdin:
        stdin.write(typed)
        stdin.seek(0)
        return subprocess.run(command or [WINE, CALCULATOR], stdin=stdin, capture_output=True,
                              env=env, start_new_session=True, timeout=60)


class WineTerminal(TmuxTest):
    """Runs in a UTF-8 terminal, with standard input and output the terminal:
    Wine's console reads keys only from a terminal that is its standard input."""

    TMUX_ENV = WINE_ENV
    # Each step takes well under a second, also with twice as many busy
    # processes as cores, once Wine's desktop is up.
    WAIT = 5
    # Wine's desktop may take 10 s for each program that starts it, and
    # programs started by other tests start it too.
    DESKTOP_WAIT = 60

    @classmethod
    def setUpClass(cls):
        # One desktop for every run of the test, not one started by each.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **WINE_ENV}
        desktop = subprocess.Popen([WINE, HOLD_DESKTOP], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, env=env, start_new_session=True)
        cls.addClassCleanup(cls.let_go, desktop)
        ready, _, _ = select.select([desktop.stdout], [], [], cls.DESKTOP_WAIT)
        if not ready:
            raise RuntimeError(f"Wine's desktop not up in {cls.DESKTOP_WAIT} s")
        if (line := desktop.stdout.readline()) != b"up\n":
            desktop.stdin.close()
            raise RuntimeError(f"no Wine desktop: its holder wrote {line!r}, "
                               f"exit status {desktop.wait(timeout=10)}")

    @staticmethod
    def let_go(desktop):
        desktop.stdin.close()
        try:
            desktop.wait(timeout=10)
        except subprocess.TimeoutExpired:
            desktop.kill()
            desktop.wait()
        desktop.stdout.close()

    def start(self, redirect="", command=None):
        # The shell shows the exit status as a person would ask for it.
        if command is None:
            command = f"{shlex.quote(WINE)} {shlex.quote(CALCULATOR)} {redirect}; echo status=$?"
        super().start(command + "; sleep 60")

    def prompts_shown(self, count):
        super().prompts_shown(count)
        # Wine's console takes the terminal over (turns its echo and line
        # editing off) only when the program first reads, just after the first
        # prompt: a line typed before that is echoed by the terminal and again
        # by Wine's console as it reads it (1 21 2), or reaches it with Enter
        # turned into a line feed, which does not end the line.
        self.wait_for(self.console_has_the_terminal, "Wine's console taking the terminal over")

    def console_has_the_terminal(self):
        tty = self.tmux("display-message", "-p", "-t", "0", "#{pane_tty}").strip()
        descriptor = os.open(tty, os.O_RDONLY | os.O_NOCTTY)
        try:
            local_modes = termios.tcgetattr(descriptor)[3]
        finally:
            os.close(descriptor)
        return not local_modes & (termios.ECHO | termios.ICANON)

    def watched(self, caller_mode, action, redirect=""):
        """A command that runs the program under key_wait_watch, which reports
        the console's input modes to self.report as it sees them."""
        self.report = os.path.join(self.socket_dir.name, f"modes{self.runs}")
        watch = [WINE, KEY_WAIT_WATCH, windows_path(self.report), caller_mode, action,
                 windows_path(CALCULATOR)]
        return f"{shlex.join(watch)} {redirect}; echo status=$?"

    def modes(self):
        """The modes reported so far, by name (caller, waiting, after), in hex."""
        try:
            with open(self.report) as file:
                lines = file.read().splitlines(keepends=True)
        except FileNotFoundError:
            return {}
        # A line still being written is left for the next look.
        return dict(line.rstrip("\n").split("=") for line in lines if line.endswith("\n"))

    def wait_for_mode(self, name):
        try:
            self.wait_for(lambda: name in self.modes(), f"the mode {name}")
        except self.failureException as failure:
            raise self.failureException(f"{failure}\nthe modes seen: {self.modes()}") from None


class Dialogue(WholeRunOnScreen, WineTerminal):
    def setUp(self):
        super().setUp()
        self.start()


class DialogueInCodePage437(Dialogue):
    """In C.UTF-8 Wine's console has code page 437, whose letters at the code
    page 866 bytes are not Russian: the text shows only if written as Unicode."""

    ENVIRONMENT = ["LANG=C.UTF-8"]


# tmux key names, and the exit status as Wine hands it on: the low 8 bits of
# the Windows exit code. The documented keys of keys.py, and others beside them.
KEYS = [(name, sent, key.windows & 0xFF) for key in TABLE for name, sent in key.sent] + [
    ("capital letter", ["-l", "Q"], 81),
    # Wine sends a press of Ctrl on its own first.
    ("ctrl+d", ["C-d"], 4),
]


class KeyValues(WineTerminal):
    def test_keys_end_the_run_with_their_value(self):
        for name, keys, status in KEYS:
            # A run that does not reach the wait fails the whole test at once.
            self.end_session()
            self.start(command=self.watched("-", "mark"))
            self.prompts_shown(1)
            self.type("-l", ALL_NUMBERS)
            self.type("Enter")
            self.wait_for_screen(lambda screen: screen.endswith(CLOSING_LINE), "the closing text")
            # The wait begins just after the closing text, when the mode
            # changes; a Ctrl+C before it would end the program as a break.
            self.wait_for_mode("waiting")
            with self.subTest(key=name):
                self.type(*keys)
                self.assertEqual(self.status(), status)
                self.assertTrue(self.screen().endswith(f"{CLOSING_LINE}\nstatus={status}"),
                                "no echo, only the line end")


# The flags of the console's input mode, from ENABLE_PROCESSED_INPUT (1) to
# ENABLE_VIRTUAL_TERMINAL_INPUT (0x200).
(PROCESSED, LINE, ECHO, WINDOW, MOUSE, INSERT, QUICK_EDIT, EXTENDED_FLAGS, AUTO_POSITION,
 VIRTUAL_TERMINAL) = (1 << bit for bit in range(10))

# The caller's mode, and the mode of the wait made of it.
CALLER_MODES = [
    # Every flag: Wine keeps them all.
    (PROCESSED | LINE | ECHO | WINDOW | MOUSE | INSERT | QUICK_EDIT | EXTENDED_FLAGS |
     AUTO_POSITION | VIRTUAL_TERMINAL,
     WINDOW | MOUSE | INSERT | QUICK_EDIT | EXTENDED_FLAGS | AUTO_POSITION),
    # No processed or VT input, and none of the mouse and editing flags.
    (LINE | ECHO | WINDOW | EXTENDED_FLAGS, WINDOW | EXTENDED_FLAGS),
]


class KeyWaitMode(WineTerminal):
    """The console's input mode during the wait, as another process of the
    console reads it: keys one at a time, no echo, Ctrl+C a key, no escape
    sequences for special keys, and every other flag as the caller had it;
    after the run, the caller's mode again."""

    def test_the_wait_turns_off_exactly_what_stands_between_a_key_and_its_value(self):
        numbers = os.path.join(self.socket_dir.name, "numbers")
        with open(numbers, "wb") as file:
            file.write(EXAMPLE_INPUT.replace(b"\n", b"\r\n"))
        for caller, waiting in CALLER_MODES:
            with self.subTest(caller=hex(caller)):
                self.end_session()
                # The watch presses k once it has seen the wait's mode.
                redirect = f"< {shlex.quote(numbers)}"
                self.start(command=self.watched(hex(caller), "press", redirect))
                self.wait_for_mode("after")
                expected = {"caller": hex(caller), "waiting": hex(waiting), "after": hex(caller)}
                self.assertEqual(self.modes(), expected)
                self.assertEqual(self.status(), 107)


class Cmd(WineTerminal):
    """Runs in cmd, which then shows the exit status and reads a line from
    the same console: whatever the program left in the console's input."""

    def start_in_cmd(self, commands):
        self.start(command=f"{shlex.quote(WINE)} cmd /v:on /c '{commands} & echo status=!errorlevel!"
                   " & set /p rest=rest: & echo rest=[!rest!]'")

    def what_cmd_shows_after(self):
        self.wait_for_screen(lambda screen: screen.endswith("rest:"), "cmd's own prompt")
        self.type("-l", "x")
        self.type("Enter")
        self.wait_for_screen(lambda screen: "rest=[" in screen, "what cmd read")
        return self.screen()[self.screen().rindex(CLOSING_LINE):]

    def test_cmd_shows_the_value_and_gets_no_key_after_it(self):
        self.start_in_cmd(windows_path(CALCULATOR))
        self.prompts_shown(1)
        self.type("-l", ALL_NUMBERS)
        self.type("Enter")
        self.wait_for_screen(lambda screen: screen.endswith(CLOSING_LINE), "the closing text")
        # Two keys at once, as a paste sends them: the second one is dropped.
        self.type("-l", "йw")
        # The console's mode is back: cmd's line is echoed and ends with Enter.
        self.assertEqual(self.what_cmd_shows_after(), f"{CLOSING_LINE}\nstatus=-87\nrest: x\nrest=[x]")

    def test_other_events_and_modifier_keys_do_not_end_the_wait(self):
        # Standard input from a file, whole or empty (every read fails): the
        # key still comes from the console.
        for name, typed in (("numbers", EXAMPLE_INPUT.replace(b"\n", b"\r\n")), ("empty", b"")):
            with self.subTest(input=name):
                self.end_session()
                stdin = os.path.join(self.socket_dir.name, name)
                with open(stdin, "wb") as file:
                    file.write(typed)
                # Focus, menu, window size and mouse events, a key release and
                # the modifier and lock keys alone, then k, then z, all there
                # before the wait.
                self.start_in_cmd(f"{windows_path(INJECT_INPUT)} && "
                                  f"{windows_path(CALCULATOR)} < {windows_path(stdin)}")
                self.assertEqual(self.what_cmd_shows_after(),
                                 f"{CLOSING_LINE}\nstatus=107\nrest: x\nrest=[x]")


    def test_a_file_that_windows_powershell_wrote(self):
        # "1 2" > numbers.txt and the rest in Windows PowerShell 5.1: UTF-16LE
        # with a mark and CR LF line ends, given as README.txt has it.
        numbers = os.path.join(self.socket_dir.name, "numbers.txt")
        with open(numbers, "wb") as file:
            file.write(dict(WINDOWS_FILES)["UTF-16LE with a mark"])
        self.start_in_cmd(f"{windows_path(CALCULATOR)} < {windows_path(numbers)}")
        self.wait_for_screen(lambda screen: screen.endswith(CLOSING_LINE), "the closing text")
        self.assertEqual([re.search(re.escape(label.strip()) + r" (\S+)", self.screen()).group(1)
                          for label in LABELS], EXAMPLE_RESULTS)
        self.type("-l", "q")
        self.assertEqual(self.what_cmd_shows_after(), f"{CLOSING_LINE}\nstatus=113\nrest: x\nrest=[x]")


class RedirectedOutput(WineTerminal):
    def test_a_file_gets_code_page_866_with_crlf_line_ends(self):
        output = os.path.join(self.socket_dir.name, "output")
        self.start(f"> {shlex.quote(output)}")

        def written():
            try:
                with open(output, "rb") as file:
                    return file.read()
            except FileNotFoundError:
                return b""

        expected = windows_text(dialogue(EXAMPLE_RESULTS))
        first_prompt = windows_text(HEADINGS[0] + PROMPT)
        self.wait_for(lambda: written().startswith(first_prompt), "the first prompt")
        # Wine's console leaves a terminal that it does not write to turning
        # Enter into a line feed, which Wine reads as Ctrl+J; quoted with
        # Ctrl+V, Enter reaches Wine as itself.
        self.type("-l", ALL_NUMBERS)
        self.type("C-v", "C-m")
        self.wait_for(lambda: written() == expected, "the whole dialogue in the file")
        self.type("-l", "q")
        self.assertEqual(self.status(), 113)
        # The line end after the key went to the console, not to the file.
        self.assertEqual(written(), expected)


# Runs a command with its standard output a pipe whose reader has gone, and
# SIGPIPE ignored as Python leaves it, so that every write fails.
WITHOUT_A_READER = ("import os, sys; reader, writer = os.pipe(); os.close(reader); "
                    "os.dup2(writer, 1); os.execvp(sys.argv[1], sys.argv[1:])")


class FailingOutput(WineTerminal):
    """Nothing that the dialogue writes is checked, and nothing ends it early:
    with output that fails for good, the run goes on unseen, and the key still
    ends it with the key's value."""

    def test_a_pipe_without_a_reader(self):
        numbers = os.path.join(self.socket_dir.name, "numbers")
        with open(numbers, "wb") as file:
            file.write(EXAMPLE_INPUT.replace(b"\n", b"\r\n"))
        # The watch presses k once it has seen the wait's mode.
        watched = self.watched("-", "press", f"< {shlex.quote(numbers)}")
        self.start(command=f"{shlex.join([sys.executable, '-c', WITHOUT_A_READER])} {watched}")
        self.assertEqual(self.status(), 107)
        self.assertNotIn(HEADINGS[0].strip(), self.screen(), "the dialogue went nowhere")


class NoConsole(unittest.TestCase):
    """Standard input and output redirected and no terminal at all, so no
    console."""

    def test_crlf_line_ends_read_as_line_feeds(self):
        run = run_without_console(b"1 2\r\n3 4\r\n1 2\r\n3 4\r\n1.5 -2.5\r\n0.5 0.25\r\n")
        self.assertEqual(run.returncode, NO_CONSOLE_STATUS)
        self.assertEqual(run.stdout, windows_text(dialogue(EXAMPLE_RESULTS)))

    def test_ctrl_z_ends_the_input(self):
        run = run_without_console(b"1 2\r\n3 4\r\n\x1a\r\n1.5 -2.5\r\n0.5 0.25\r\n")
        self.assertEqual(run.returncode, NO_CONSOLE_STATUS)
        # The later stages compute with the numbers of the first.
        self.assertEqual(run.stdout, windows_text(dialogue(["4+6i", "-2-2i", "-5+10i"])))


class InputFiles(unittest.TestCase):
    """Standard input from files as Windows writes them: each gives the results
    it gives on POSIX."""

    def test_each_file_gives_its_results(self):
        for name, data, results in INPUT_FILES:
            with self.subTest(file=name):
                run = run_without_console(data)
                self.assertEqual(run.returncode, NO_CONSOLE_STATUS)
                self.assertEqual(run.stdout, windows_text(dialogue(results)))


class ControlEvents(WineTerminal):
    """The key wait's answer to Ctrl+Break, closing the window, logging off and
    shutting down, in a console of Wine's, which cannot raise them itself."""

    def test_each_puts_the_callers_mode_back_and_leaves_the_end_to_the_system(self):
        report = os.path.join(self.socket_dir.name, "report")
        self.start(command=f"{shlex.quote(WINE)} {shlex.quote(KEY_WAIT_MODE_TEST)} "
                   f"> {shlex.quote(report)}; echo status=$?")
        status = self.status()
        with open(report, errors="replace") as file:
            self.assertEqual(status, 0, file.read())


class Imports(unittest.TestCase):
    def imports(self):
        dump = subprocess.run([OBJDUMP, "-p", CALCULATOR], capture_output=True, check=True,
                              text=True).stdout
        functions = {}
        dll = None
        for line in dump.splitlines():
            if match := re.match(r"\s*DLL Name: (\S+)", line):
                dll = match.group(1).lower()
                functions[dll] = set()
            elif dll and (match := re.match(r"\s+[0-9a-f]+\s+\d+\s+(\S+)$", line)):
                functions[dll].add(match.group(1))
        return functions

    def test_only_dlls_that_every_windows_has(self):
        self.assertLessEqual(set(self.imports()), {"kernel32.dll", "msvcrt.dll"})

    def test_numbers_are_not_formatted_by_msvcrt(self):
        # Its printf family writes three exponent digits (1e+006); the MinGW
        # C++ library formats with MinGW's own, as the C standard says.
        formatting = {name for name in self.imports().get("msvcrt.dll", set())
                      if re.search(r"s\w*printf", name)}
        self.assertEqual(formatting, set())


PUT_KEYS = os.environ["PUT_KEYS"]
NONBLOCKING_PIPE = os.environ["NONBLOCKING_PIPE"]


# Less processor time than the program spends in a second of trying a full
# pipe again without a pause, more than it takes to start and write it all.
PIPE_PROCESSOR_TIME = 0.15
# Well over the copy's time through the slow reader, well under what a second
# between tries costs: the pipe is found full about once for each time it
# holds its size.
PIPE_COPY_MS = 3000


class NonBlockingPipe(unittest.TestCase):
    """Standard output a pipe that its parent left in the old non-blocking
    mode, which takes nothing while it is full: all of the dialogue still
    comes through, in order, and the program waits for room without spinning
    a processor."""

    def test_the_whole_dialogue_comes_through_a_full_pipe(self):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), **WINE_ENV}
        with tempfile.TemporaryFile() as stdin, tempfile.TemporaryFile() as stdout, \
                tempfile.TemporaryFile() as stderr:
            stdin.write(EXAMPLE_INPUT.replace(b"\n", b"\r\n"))
            stdin.seek(0)
            run = subprocess.Popen([WINE, NONBLOCKING_PIPE, windows_path(CALCULATOR)],
                                   stdin=stdin, stdout=stdout, stderr=stderr, env=env,
                                   start_new_session=True)
            used = processor_times_until_the_end(run, Session(run.pid))
            stdout.seek(0)
            stderr.seek(0)
            output, report = stdout.read(), stderr.read().decode(errors="replace")
        self.assertEqual(run.returncode, 255, report)
        self.assertEqual(output, windows_text(dialogue(EXAMPLE_RESULTS)))
        self.assertLess(sum(used.values()), PIPE_PROCESSOR_TIME, f"{used}\n{report}")
        copied_ms = int(re.search(r"copied in (\d+) ms", report).group(1))
        self.assertLess(copied_ms, PIPE_COPY_MS, report)


def processor_times_until_the_end(process, session):
    """The processor time that each process of `session` has used, by its
    command line, looked at until `process` ends."""
    used = {}
    deadline = time.monotonic() + 60
    while process.poll() is None:
        if time.monotonic() > deadline:
            process.kill()
            raise AssertionError("nonblocking_pipe never ended")
        for pid, command in session_members([session]).items():
            used[command] = max(used.get(command, 0), processor_time(pid))
        time.sleep(0.02)
    return used


class ControlKeysInCmd(WineTerminal):
    """Ctrl+Z and Ctrl+C put into the console's input as a Windows keyboard
    gives them. Typed at the Unix terminal that Wine's console draws in, they
    never reach the console: it leaves the terminal making them signals, so
    Ctrl+Z stops the shell's job (or does nothing where no shell controls
    jobs) and Ctrl+C interrupts every Wine process of the terminal, cmd too."""

    start_in_cmd = Cmd.start_in_cmd
    what_cmd_shows_after = Cmd.what_cmd_shows_after

    def test_ctrl_z_then_enter_at_a_prompt_ends_the_input(self):
        self.start_in_cmd(f"{windows_path(PUT_KEYS)} ctrl+z enter && {windows_path(CALCULATOR)}")
        # No read waits after it: every stage computes with the numbers as they began.
        self.wait_for_screen(lambda screen: screen.endswith(CLOSING_LINE), "the closing text")
        self.assertEqual(re.findall(r"Z3=Z1.Z2 = (\S+)", self.screen()), ["0+0i"] * 3)
        self.type("-l", "q")
        self.assertEqual(self.what_cmd_shows_after(), f"{CLOSING_LINE}\nstatus=113\nrest: x\nrest=[x]")

    def test_ctrl_c_in_the_key_wait_is_the_key_and_cmd_goes_on(self):
        numbers = os.path.join(self.socket_dir.name, "numbers")
        with open(numbers, "wb") as file:
            file.write(EXAMPLE_INPUT.replace(b"\n", b"\r\n"))
        # The watch presses Ctrl+C once it has seen the wait's mode.
        report = windows_path(os.path.join(self.socket_dir.name, "modes"))
        self.start_in_cmd(f"{windows_path(KEY_WAIT_WATCH)} {report} - ctrl+c "
                          f"{windows_path(CALCULATOR)} < {windows_path(numbers)}")
        self.assertEqual(self.what_cmd_shows_after(), f"{CLOSING_LINE}\nstatus=3\nrest: x\nrest=[x]")


if __name__ == "__main__":
    unittest.main()
