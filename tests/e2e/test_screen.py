"""The dialogue as a person sees it in a UTF-8 terminal (tmux draws the screen)."""

import os
import shlex
import subprocess
import tempfile
import time
import unittest

from harness import CALCULATOR_COMMAND

TMUX = os.environ.get("TMUX_PROGRAM", "tmux")

# The screen of a whole run, before the key press, with trailing spaces dropped.
EXPECTED_SCREEN = """
 Сложение компл.чисел. Введите 1-е число:

 Введите веществ. и мнимую части компл.числа (через пробел): 1 2

 Введите 2-е число:

 Введите веществ. и мнимую части компл.числа (через пробел): 3 4

 Результат: Z3=Z1+Z2 = 4+6i
 --------------------------------
 Вычитание компл.чисел. Введите 1-е число:

 Введите веществ. и мнимую части компл.числа (через пробел): 1 2

 Введите 2-е число:

 Введите веществ. и мнимую части компл.числа (через пробел): 3 4

 Результат: Z3=Z1-Z2 = -2-2i
 --------------------------------
 Умножение компл.чисел. Введите 1-е число:

 Введите веществ. и мнимую части компл.числа (через пробел): 1.5 -2.5

 Введите 2-е число:

 Введите веществ. и мнимую части компл.числа (через пробел): 0.5 0.25

 Результат: Z3=Z1*Z2 = 1.375-0.875i
 --------------------------------
 Для выхода - нажмите клавишу"""

PROMPT_END = "(через пробел):"


class TmuxTest(unittest.TestCase):
    """A tmux session whose one pane runs COMMAND with ENVIRONMENT."""

    COMMAND = f"{shlex.join(CALCULATOR_COMMAND)}; echo status=$?; sleep 60"
    ENVIRONMENT = ["LANG=ru_RU.UTF-8"]

    def setUp(self):
        self.socket_dir = tempfile.TemporaryDirectory()
        self.socket = os.path.join(self.socket_dir.name, "tmux")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C.UTF-8",
               "TERM": "xterm-256color"}
        self.env = env
        # The shell shows the exit status as a person would ask for it.
        variables = [option for variable in self.ENVIRONMENT for option in ("-e", variable)]
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "40", *variables,
                  self.COMMAND)

    def tearDown(self):
        subprocess.run([TMUX, "-S", self.socket, "kill-server"], stdin=subprocess.DEVNULL,
                       capture_output=True, env=self.env)
        self.socket_dir.cleanup()

    def tmux(self, *args):
        return subprocess.run([TMUX, "-u", "-S", self.socket, *args], stdin=subprocess.DEVNULL,
                              capture_output=True, check=True, env=self.env,
                              timeout=10).stdout.decode()

    def screen(self):
        lines = self.tmux("capture-pane", "-p", "-t", "0").split("\n")
        return "\n".join(line.rstrip() for line in lines).rstrip("\n")

    def wait_for(self, condition, what):
        deadline = time.monotonic() + 10
        while not condition(self.screen()):
            if time.monotonic() > deadline:
                self.fail(f"the screen never showed {what}:\n{self.screen()}")
            time.sleep(0.02)

    def prompts_shown(self, count):
        self.wait_for(lambda screen: screen.count(PROMPT_END) == count and
                      screen.endswith(PROMPT_END), f"prompt {count}")


class Screen(TmuxTest):
    def test_a_whole_run_on_the_screen(self):
        numbers = ["1 2", "3 4", "1 2", "3 4", "1.5 -2.5", "0.5 0.25"]
        for count, typed in enumerate(numbers, start=1):
            self.prompts_shown(count)
            self.tmux("send-keys", "-t", "0", "-l", typed)
            self.tmux("send-keys", "-t", "0", "Enter")
        self.wait_for(lambda screen: screen.endswith("клавишу"), "the closing text")
        self.assertEqual(self.screen(), EXPECTED_SCREEN)
        self.tmux("send-keys", "-t", "0", "-l", "й")
        # No echo of the key, and the line end after it puts the shell's
        # output on a line of its own.
        self.wait_for(lambda screen: "status=" in screen, "the end of the program")
        self.assertEqual(self.screen(), EXPECTED_SCREEN + "\nstatus=169")


class Shell(TmuxTest):
    """The program run from an interactive shell, as a person runs it."""

    COMMAND = "bash --norc --noprofile"
    # Keeps the test's commands out of the user's history.
    ENVIRONMENT = ["LANG=ru_RU.UTF-8", "HISTFILE=/dev/null"]

    def type_line(self, line):
        self.tmux("send-keys", "-t", "0", "-l", line)
        self.tmux("send-keys", "-t", "0", "Enter")

    def test_a_paste_at_the_closing_prompt_does_not_reach_the_shell(self):
        # bash's own prompt, bash-5.2$ or, for root, bash-5.2#
        self.wait_for(lambda screen: screen.endswith(("$", "#")), "the shell's prompt")
        self.type_line(f"{shlex.join(CALCULATOR_COMMAND)}; echo status=$?")
        self.prompts_shown(1)
        self.type_line("1 2 3 4 1 2 3 4 1.5 -2.5 0.5 0.25")
        self.wait_for(lambda screen: screen.endswith("клавишу"), "the closing text")
        self.tmux("set-buffer", "-b", "pasted", "qecho LEAKED\n")
        self.tmux("paste-buffer", "-d", "-b", "pasted", "-t", "0")
        self.wait_for(lambda screen: "status=113" in screen, "the end of the program")
        # Whatever the shell was handed, it runs before this.
        self.type_line("echo done")
        self.wait_for(lambda screen: "\ndone\n" in screen, "the shell's next command")
        self.assertNotIn("LEAKED", self.screen())


if __name__ == "__main__":
    unittest.main()
