"""Runs a program as a job-control shell runs a job: in a process group of its
own, with this process, in the same session, as its parent. Only such a job
can be stopped: the system discards SIGTSTP, SIGTTIN and SIGTTOU sent to an
orphaned process group. Writes the job's process id on standard error and
ends as the job ends.

    job_control.py [--background] program [argument...]

The job owns the terminal, as a foreground job does; with --background it
leaves the terminal to this process, as `program &` does, until SIGUSR1 brings
it to the foreground and continues it, as `fg` does."""

import os
import signal
import sys


def take_terminal(process_group):
    terminal = os.open("/dev/tty", os.O_RDWR)
    # A process group not in the foreground may take the terminal only with
    # SIGTTOU blocked, as shells do.
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTTOU})
    os.tcsetpgrp(terminal, process_group)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGTTOU})
    os.close(terminal)


def run_job(argv, foreground):
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
    os.setpgid(0, 0)
    if foreground:
        take_terminal(os.getpid())
    os.execvp(argv[0], argv)


def bring_to_foreground(job):
    take_terminal(job)
    os.killpg(job, signal.SIGCONT)


def main():
    argv = sys.argv[1:]
    foreground = argv[0] != "--background"
    if not foreground:
        argv = argv[1:]
    job = os.fork()
    if job == 0:
        try:
            run_job(argv, foreground)
        finally:
            os._exit(127)
    signal.signal(signal.SIGUSR1, lambda *_: bring_to_foreground(job))
    print(job, file=sys.stderr, flush=True)
    _, status = os.waitpid(job, 0)
    if os.WIFSIGNALED(status):
        signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
        os.kill(os.getpid(), os.WTERMSIG(status))
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
