"""The release that the checks of the package and the zip are tried on: its
version, its changelog and the day it gives, and the time zones they are run
in."""

# A year that is not this one, so that a date read without its year is
# wrong, and early in its day, so that the day is another one west of UTC.
VERSION = "2.3.4"
DAY = "2024-02-01"
TIMESTAMP = 1706751000
CHANGELOG = (f"complex-calculator ({VERSION}) unstable; urgency=medium\n\n"
             "  * A release.\n\n -- Test <test@example.net>  Thu, 1 Feb 2024 01:30:00 +0000\n")
# POSIX zones, which need no time zone database: UTC, Moscow's, and ten
# hours west of UTC, where the changelog's time is the day before.
ZONES = ("UTC0", "<+03>-3", "<-10>10")
WEST = ZONES[-1]
