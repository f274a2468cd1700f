"""The dialogue as a person sees it in a UTF-8 terminal (tmux draws the screen)."""

import shlex
import unittest

from harness import CALCULATOR_COMMAND
from tmux_session import TmuxTest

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


class WholeRunOnScreen:
    """The example run typed at the prompts, and the screen it leaves, for a
    TmuxTest whose COMMAND runs the program and then shows its status."""

    def test_a_whole_run_on_the_screen(self):
        numbers = ["1 2", "3 4", "1 2", "3 4", "1.5 -2.5", "0.5 0.25"]
        for count, typed in enumerate(numbers, start=1):
            self.prompts_shown(count)
            self.type_line(typed)
        self.wait_for_screen(lambda screen: screen.endswith("клавишу"), "the closing text")
        self.assertEqual(self.screen(), EXPECTED_SCREEN)
        self.type("-l", "й")
        # No echo of the key, and the line end after it puts the shell's
        # output on a line of its own.
        self.assertEqual(self.status(), 169)
        self.assertEqual(self.screen(), EXPECTED_SCREEN + "\nstatus=169")


class Screen(WholeRunOnScreen, TmuxTest):
    # The shell shows the exit status as a person would ask for it.
    COMMAND = f"{shlex.join(CALCULATOR_COMMAND)}; echo status=$?; sleep 60"


class Shell(TmuxTest):
    """The program run from an interactive shell, as a person runs it."""

    COMMAND = "bash --norc --noprofile"
    # Keeps the test's commands out of the user's history.
    ENVIRONMENT = ["LANG=ru_RU.UTF-8", "HISTFILE=/dev/null"]

    def test_a_paste_at_the_closing_prompt_does_not_reach_the_shell(self):
        # bash's own prompt, bash-5.2$ or, for root, bash-5.2#
        self.wait_for_screen(lambda screen: screen.endswith(("$", "#")), "the shell's prompt")
        self.type_line(f"{shlex.join(CALCULATOR_COMMAND)}; echo status=$?")
        self.prompts_shown(1)
        self.type_line("1 2 3 4 1 2 3 4 1.5 -2.5 0.5 0.25")
        self.wait_for_screen(lambda screen: screen.endswith("клавишу"), "the closing text")
        self.tmux("set-buffer", "-b", "pasted", "qecho LEAKED\n")
        self.tmux("paste-buffer", "-d", "-b", "pasted", "-t", "0")
        self.wait_for_screen(lambda screen: "status=113" in screen, "the end of the program")
        # Whatever the shell was handed, it runs before this.
        self.type_line("echo done")
        self.wait_for_screen(lambda screen: "\ndone\n" in screen, "the shell's next command")
        self.assertNotIn("LEAKED", self.screen())


if __name__ == "__main__":
    unittest.main()
