"""The sessions that the tests make, and the processes left in them: found
through /proc, and ended with SIGKILL, so that no test leaves a process of its
own running after it, whatever it did."""

import os
import signal
import time

# SIGKILL ends a process at once; this bounds the wait for the system to have
# done so.
KILL_WAIT = 5


def process_fields(pid):
    """The fields of /proc/PID/stat from the state on (state, parent, process
    group, session, ...), or None for no such process."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()
    except OSError:
        return None


def processor_time(pid):
    """The seconds of processor time the process has used, 0 once it is gone."""
    fields = process_fields(pid)
    if fields is None:
        return 0
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Session:
    """A session that a test made, known by its leader's process id and the
    time the leader started: once the leader is gone and no process is left
    in the session, the system may give the number to a process that is none
    of the test's, and that one is then not taken for the leader."""

    def __init__(self, leader):
        self.id = leader
        self.started = self.start_time()

    def start_time(self):
        fields = process_fields(self.id)
        return None if fields is None else fields[19]

    def still_the_tests(self):
        now = self.start_time()
        return now is None or now == self.started


def session_of(pid, sessions):
    """The one of `sessions` that a process not yet ended (a zombie has) is in, or None."""
    fields = process_fields(pid)
    if fields is None or fields[0] in ("Z", "X"):
        return None
    return next((session for session in sessions
                 if session.id == int(fields[3]) and session.still_the_tests()), None)


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            return cmdline.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def session_members(sessions):
    """The processes of `sessions` that have not ended, by process id, each
    with its command line."""
    return {int(entry): command_line(entry) for entry in os.listdir("/proc")
            if entry.isdigit() and session_of(int(entry), sessions) is not None}


def end_sessions(sessions, grace=0.0):
    """Ends with SIGKILL every process left in `sessions` once `grace` seconds
    have not seen them end by themselves, and returns those it ended, each with
    its command line. A process is signalled through a descriptor of its own,
    taken while it is still in one of them, so that no other process that has
    come by its number since can be hit."""
    deadline = time.monotonic() + grace
    left = session_members(sessions)
    while left and time.monotonic() < deadline:
        time.sleep(0.01)
        left = session_members(sessions)
    ended = {}
    while left and time.monotonic() < deadline + KILL_WAIT:
        ended.update(left)
        for pid in left:
            kill_if_in(pid, sessions)
        time.sleep(0.01)
        left = session_members(sessions)
    return ended


def kill_if_in(pid, sessions):
    try:
        descriptor = os.pidfd_open(pid)
    except OSError:
        return
    try:
        if session_of(pid, sessions) is not None:
            signal.pidfd_send_signal(descriptor, signal.SIGKILL)
    except OSError:
        pass
    finally:
        os.close(descriptor)


def left_behind(processes):
    return "; ".join(f"{pid} {command}" for pid, command in processes.items())
