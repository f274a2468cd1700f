"""Scratch trees for the tests of the tools: a folder, removed after the test,
holding copies of some of the source tree's files (the scripts as they are in
the working tree, not as committed), optionally made a git clone of its own;
and processes started in sessions of their own, ended with the test. Both
are ended too when the test run is interrupted (Ctrl+C or SIGTERM), which
skips the tests' cleanups."""

import atexit
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE_DIR = os.environ.get("SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))

sys.path.append(os.path.join(SOURCE_DIR, "tests", "e2e"))
from sessions import KILL_WAIT, Session, process_fields  # noqa: E402

# What the tests still running have made, by the test: unittest skips their
# cleanups on a KeyboardInterrupt, and SIGTERM ends Python without them, so it
# is all ended at the run's end as well.
_made = {"folders": set(), "sessions": []}


def _end_all_made():
    end_sessions_and_theirs(_made["sessions"])
    for folder in list(_made["folders"]):
        shutil.rmtree(folder, ignore_errors=True)


def _end_made_and_die(signum, frame):
    _end_all_made()
    signal.signal(signum, signal.SIG_DFL)
    os.kill(os.getpid(), signum)


atexit.register(_end_all_made)
if signal.getsignal(signal.SIGTERM) == signal.SIG_DFL:
    signal.signal(signal.SIGTERM, _end_made_and_die)


# A changelog whose newest entry is of another version and day than the
# project's, a day of one digit, as tools that date their output by it find it.
MOVED_VERSION = "2.3.4"
MOVED_DATE = "Tue, 5 Jan 2027 07:08:10 +0000"
MOVED_TIMESTAMP = 1799132890
MOVED_DAY = "2027-01-05"
MOVED_CHANGELOG = (f"complex-calculator ({MOVED_VERSION}) unstable; urgency=medium\n\n"
                   f"  * A release.\n\n -- Test <test@example.net>  {MOVED_DATE}\n")


def needs(*programs):
    """Skips a test where one of PROGRAMS is missing, on a developer's machine
    that has not installed what the native suite needs. Never in CI, which
    installs it all: there the test runs, and fails."""
    missing = [program for program in programs if shutil.which(program) is None]
    return unittest.skipIf(missing and not os.environ.get("CI"),
                           f"needs {' and '.join(missing)}, which are not installed")


def tree(test, *paths, files=None):
    """A scratch folder with the source files PATHS copied in, and FILES
    (path: text) written; removed when TEST ends."""
    folder = os.path.realpath(tempfile.mkdtemp())
    _made["folders"].add(folder)
    test.addCleanup(_made["folders"].discard, folder)
    test.addCleanup(shutil.rmtree, folder, ignore_errors=True)
    for path in paths:
        os.makedirs(os.path.join(folder, os.path.dirname(path)), exist_ok=True)
        shutil.copy2(os.path.join(SOURCE_DIR, path), os.path.join(folder, path))
    for path, text in (files or {}).items():
        write(folder, path, text)
    return folder


def write(folder, path, text, mode=0o644):
    path = os.path.join(folder, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    os.chmod(path, mode)


def commit(folder):
    """Makes FOLDER a git clone with its files committed."""
    git = ["git", "-C", folder, "-c", "user.name=Test", "-c", "user.email=test@example.net"]
    subprocess.run(["git", "init", "-q", folder], check=True)
    subprocess.run(git + ["add", "-A"], check=True)
    subprocess.run(git + ["commit", "-qm", "scratch"], check=True)


def run(command, cwd, env=None, timeout=120):
    """COMMAND's status and its output, the standard error after the standard output."""
    done = subprocess.run(command, cwd=cwd, env={**os.environ, **(env or {})}, timeout=timeout,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def await_file(test, path, process, what, seconds=10):
    """Waits until PROCESS (started with its standard error a pipe) has made
    the file PATH; fails TEST, saying that it never did WHAT, where it ends
    first or takes longer than SECONDS."""
    deadline = time.monotonic() + seconds
    while not os.path.exists(path):
        if process.poll() is not None:
            test.fail(f"the test ended before it {what}: {process.stderr.read().decode()}")
        test.assertLess(time.monotonic(), deadline, f"the test never {what}")
        time.sleep(0.02)


def started(test, command, **popen):
    """COMMAND started in a session of its own, out of reach of a Ctrl+C that
    interrupts the test, as subprocess.Popen starts it with POPEN; once TEST
    has ended (after its own cleanups), every process left in that session, or
    started by one of them, whatever session it made, is killed."""
    process = subprocess.Popen(command, start_new_session=True, **popen)
    session = Session(process.pid)
    _made["sessions"].append(session)
    test.addCleanup(process.wait, timeout=KILL_WAIT)
    test.addCleanup(_made["sessions"].remove, session)
    test.addCleanup(end_sessions_and_theirs, [session])
    return process


def end_sessions_and_theirs(sessions):
    """Kills every process of SESSIONS and every process that one of them
    started, with the sessions they made: all are found first, while each
    one's parent still runs, then killed. A process is signalled through a
    descriptor of its own, taken while it is still one of them, so that no
    other that has come by its number since can be hit."""
    sessions, found = list(sessions), {}
    while True:
        new = [pid for pid in _theirs(sessions, found) if pid not in found]
        if not new:
            break
        for pid in new:
            descriptor = _descriptor(pid, sessions, found)
            if descriptor is not None:
                found[pid] = descriptor
                fields = process_fields(pid)
                if fields is not None and int(fields[3]) == pid:
                    sessions.append(Session(pid))
    for descriptor in found.values():
        try:
            signal.pidfd_send_signal(descriptor, signal.SIGKILL)
        except OSError:
            pass
        os.close(descriptor)


def _theirs(sessions, found):
    """The processes not yet ended that are in SESSIONS or are children of
    those FOUND."""
    pids = [int(entry) for entry in os.listdir("/proc") if entry.isdigit()]
    return [pid for pid in pids if _is_theirs(pid, sessions, found)]


def _is_theirs(pid, sessions, found):
    fields = process_fields(pid)
    if fields is None or fields[0] in ("Z", "X") or pid == os.getpid():
        return False
    if int(fields[1]) in found:
        return True
    return any(session.id == int(fields[3]) and session.still_the_tests() for session in sessions)


def _descriptor(pid, sessions, found):
    try:
        descriptor = os.pidfd_open(pid)
    except OSError:
        return None
    if _is_theirs(pid, sessions, found):
        return descriptor
    os.close(descriptor)
    return None

