"""The dialogue as a person sees it in a UTF-8 terminal (tmux draws the screen)."""

import shlex
import unittest

from harness import (CALCULATOR_COMMAND, CLOSING, EXAMPLE_RESULTS, HEADINGS, LABELS, PROMPT, SECOND,
                     SEPARATOR)
from tmux_session import TmuxTest

# The numbers typed at the prompts of a whole run, and what the screen's last
# line shows once it waits for the key.
TYPED = ["1 2", "3 4", "1 2", "3 4", "1.5 -2.5", "0.5 0.25"]
CLOSING_LINE = CLOSING.strip()


def expected_screen():
    """The screen of a whole run, before the key press, with trailing spaces
    dropped: the texts of texts.h, each number echoed after its prompt."""
    typed = iter(TYPED)
    text = ""
    for heading, label, result in zip(HEADINGS, LABELS, EXAMPLE_RESULTS):
        text += heading + PROMPT + next(typed) + "\n" + SECOND + PROMPT + next(typed) + "\n"
        text += label + result + SEPARATOR
    return "\n".join(line.rstrip() for line in (text + CLOSING).split("\n"))


EXPECTED_SCREEN = expected_screen()


class WholeRunOnScreen:
    """The example run typed at the prompts, and the screen it leaves, for a
    TmuxTest whose COMMAND runs the program and then shows its status."""

    def test_a_whole_run_on_the_screen(self):
        for count, typed in enumerate(TYPED, start=1):
            self.prompts_shown(count)
            self.type_line(typed)
        self.wait_for_screen(lambda screen: screen.endswith(CLOSING_LINE), "the closing text")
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
        self.wait_for_screen(lambda screen: screen.endswith(CLOSING_LINE), "the closing text")
        self.tmux("set-buffer", "-b", "pasted", "qecho LEAKED\n")
        self.tmux("paste-buffer", "-d", "-b", "pasted", "-t", "0")
        self.wait_for_screen(lambda screen: "status=113" in screen, "the end of the program")
        # Whatever the shell was handed, it runs before this.
        self.type_line("echo done")
        self.wait_for_screen(lambda screen: "\ndone\n" in screen, "the shell's next command")
        self.assertNotIn("LEAKED", self.screen())


if __name__ == "__main__":
    unittest.main()
