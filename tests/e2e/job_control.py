"""Runs a program as a job-control shell runs a foreground job: in a process
group of its own that owns the terminal, with this process, in the same
session, as its parent. Only such a job can be stopped: the system discards
SIGTSTP, SIGTTIN and SIGTTOU sent to an orphaned process group. Writes the
job's process id on standard error and ends as the job ends.

    job_control.py program [argument...]"""

import os
import signal
import sys


def run_in_foreground(argv):
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
    os.setpgid(0, 0)
    terminal = os.open("/dev/tty", os.O_RDWR)
    # A process group not yet in the foreground may take the terminal only
    # with SIGTTOU blocked, as shells do.
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTTOU})
    os.tcsetpgrp(terminal, os.getpid())
    signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGTTOU})
    os.close(terminal)
    os.execvp(argv[0], argv)


def main():
    job = os.fork()
    if job == 0:
        try:
            run_in_foreground(sys.argv[1:])
        finally:
            os._exit(127)
    print(job, file=sys.stderr, flush=True)
    _, status = os.waitpid(job, 0)
    if os.WIFSIGNALED(status):
        signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
        os.kill(os.getpid(), os.WTERMSIG(status))
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
