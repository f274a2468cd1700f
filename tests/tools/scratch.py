"""Scratch trees for the tests of the tools: a folder, removed after the test,
holding copies of some of the source tree's files (the scripts as they are in
the working tree, not as committed), optionally made a git clone of its own."""

import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.environ.get("SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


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
