"""Standard input as Windows writes text files, each with the results it must
give: the example in every form, and byte order marks where they are no mark."""

from harness import EXAMPLE_INPUT, EXAMPLE_RESULTS

MARK = "\ufeff"
EXAMPLE = EXAMPLE_INPUT.decode().replace("\n", "\r\n")
# The first stage's first number read, then a read that fails.
FIRST_NUMBER_ONLY = ["1+2i", "1+2i", "0+0i"]
ZEROS = ["0+0i"] * 3

# Notepad's "UTF-8 with BOM"; what Windows PowerShell 5.1 writes for
# "1 2" > numbers.txt; and its big-endian twin. All with CR LF line ends.
WINDOWS_FILES = [
    ("UTF-8 with a mark", (MARK + EXAMPLE).encode("utf-8")),
    ("UTF-16LE with a mark", (MARK + EXAMPLE).encode("utf-16-le")),
    ("UTF-16BE with a mark", (MARK + EXAMPLE).encode("utf-16-be")),
]

MARKS_ELSEWHERE = [
    ("a UTF-8 mark after the first line",
     ("1 2\r\n" + MARK + EXAMPLE[5:]).encode("utf-8"), FIRST_NUMBER_ONLY),
    ("a UTF-8 mark after a space", (" " + MARK + EXAMPLE).encode("utf-8"), ZEROS),
    ("two UTF-8 marks", (MARK + MARK + EXAMPLE).encode("utf-8"), ZEROS),
    ("a second mark in UTF-16LE",
     (MARK + "1 2\r\n" + MARK + EXAMPLE[5:]).encode("utf-16-le"), FIRST_NUMBER_ONLY),
    # A character outside ASCII stops the reading. Read in the C library's
    # text mode, which drops a CR before a byte 0A, these characters after
    # a CR (U+0A00 is the bytes 0A 00) would pair into "\n3 4" instead.
    ("UTF-16BE with CR and then U+0A00 U+3300 U+2000 U+3400",
     (MARK + "1 2\r\u0a00\u3300\u2000\u3400\r\n").encode("utf-16-be"), FIRST_NUMBER_ONLY),
]

INPUT_FILES = [(name, data, EXAMPLE_RESULTS) for name, data in WINDOWS_FILES] + MARKS_ELSEWHERE
