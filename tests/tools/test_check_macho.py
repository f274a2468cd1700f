"""tests/install/check-macho on small Mach-O programs made here, which hold
no code, only the libraries they load: a program for the processor named that
takes iconv from macOS's own libiconv passes, any other fails; and the macos
suite (tools/suites/macos) in a scratch tree whose cmake stub "builds" such
programs fails on those that do not take macOS's libiconv."""

import os
import struct
import unittest

import scratch

OBJDUMP = "/usr/lib/llvm-14/bin/llvm-objdump"
ICONV = "/usr/lib/libiconv.2.dylib"
SYSTEM = "/usr/lib/libSystem.B.dylib"
# Mach-O's CPU types and subtypes (mach/machine.h).
CPUS = {"x86_64": (0x01000007, 3), "arm64": (0x0100000C, 0)}


def mach_o(cpu, libraries):
    """A 64-bit Mach-O program (MH_EXECUTE) for CPU whose only load commands
    are an LC_LOAD_DYLIB for each of LIBRARIES."""
    commands = b""
    for library in libraries:
        name = library.encode() + b"\0"
        name += b"\0" * (-(24 + len(name)) % 8)
        commands += struct.pack("<6I", 0xC, 24 + len(name), 24, 2, 0x10000, 0x10000) + name
    header = struct.pack("<8I", 0xFEEDFACF, *CPUS[cpu], 2, len(libraries), len(commands), 0x200085, 0)
    return header + commands


def put(folder, path, data):
    path = os.path.join(folder, path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data)
    os.chmod(path, 0o755)
    return path


# `cmake --build FOLDER ...` puts the program and the unit tests that
# fixtures/CPU holds in FOLDER, build-macos-CPU as the suite names it (arm64
# for aarch64); the configure step does nothing.
CMAKE = """#!/usr/bin/env bash
[[ $1 == --build ]] || exit 0
cpu=${2##*-}
[[ $cpu == aarch64 ]] && cpu=arm64
for program in calculator/complex-calculator tests/unit_tests; do
  mkdir -p "$2/$(dirname "$program")"
  cp "fixtures/$cpu" "$2/$program"
done
"""


@scratch.needs("file", OBJDUMP)
class CheckMachO(unittest.TestCase):
    def test_only_a_program_for_the_cpu_that_takes_macos_libiconv_passes(self):
        folder = scratch.tree(self, "tests/install/check-macho")
        good = put(folder, "good", mach_o("x86_64", [ICONV, SYSTEM]))
        cases = [
            ("x86_64", [good], 0, ""),
            ("arm64", [put(folder, "arm", mach_o("arm64", [SYSTEM, ICONV]))], 0, ""),
            ("x86_64", [good, put(folder, "no-iconv", mach_o("x86_64", [SYSTEM]))], 1,
             "does not take iconv from macOS's libiconv"),
            # Another libiconv, as MacPorts or Homebrew install one.
            ("x86_64", [put(folder, "ports", mach_o("x86_64", ["/opt/local/lib/libiconv.2.dylib", SYSTEM]))], 1,
             "does not take iconv from macOS's libiconv"),
            ("x86_64", [put(folder, "for-arm", mach_o("arm64", [ICONV]))], 1,
             "is not a Mach-O program for x86_64: Mach-O 64-bit arm64 executable"),
            ("arm64", [put(folder, "elf", b"\x7fELF\x02\x01\x01" + bytes(57))], 1, "is not a Mach-O program for arm64"),
        ]
        for cpu, programs, status, said in cases:
            with self.subTest(cpu=cpu, programs=[os.path.basename(program) for program in programs]):
                done, output = scratch.run(["tests/install/check-macho", cpu, *programs], folder)
                self.assertEqual(done, status, output)
                if status:
                    self.assertIn(f"check-macho: {programs[-1]} {said}", output)
                else:
                    self.assertEqual([line.split(",")[0] for line in output.splitlines()],
                                     [f"{program}: Mach-O 64-bit {cpu} executable" for program in programs])

    def test_the_macos_suite_fails_on_programs_that_do_not_take_macos_libiconv(self):
        for case, libraries, status in (("macOS's libiconv", [ICONV, SYSTEM], 0), ("none", [SYSTEM], 1)):
            with self.subTest(iconv=case):
                folder = scratch.tree(self, "tools/suites/macos", "tools/side-by-side.sh", "tests/install/check-macho")
                scratch.write(folder, "tools/install-zig", "#!/bin/sh\necho /opt/zig\n", 0o755)
                scratch.write(folder, "tools/expected-results", "#!/bin/sh\necho expected.txt\n", 0o755)
                scratch.write(folder, "stubs/cmake", CMAKE, 0o755)
                for cpu in CPUS:
                    put(folder, f"fixtures/{cpu}", mach_o(cpu, libraries))
                done, output = scratch.run(["bash", "tools/suites/macos"], folder,
                                           {"PATH": f"{folder}/stubs:{os.environ['PATH']}"})
                self.assertEqual(done, status, output)
                if status:
                    self.assertIn("build-macos-x86_64/calculator/complex-calculator does not take iconv", output)
                else:
                    self.assertIn("build-macos-aarch64/tests/unit_tests: Mach-O 64-bit arm64 executable", output)


if __name__ == "__main__":
    unittest.main()
