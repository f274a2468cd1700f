"""The trixie suite (tools/suites/trixie) in a scratch tree, with a stub root
and stubs for mount and chroot: what the build in the root is given."""

import os
import unittest

import scratch

# chroot runs the suite's command as given, but for the script at its end,
# which is replaced by nproc: the number of processes the build would take.
CHROOT = """#!/bin/bash
shift
command=("$@")
command[-1]=nproc
exec "${command[@]}"
"""


class Chroot(unittest.TestCase):
    def test_the_build_in_the_root_keeps_to_the_suites_share_of_the_processors(self):
        folder = scratch.tree(self, "tools/suites/trixie")
        scratch.write(folder, "tools/trixie-root", '#!/bin/sh\nmkdir -p "$1"\n', 0o755)
        for name, text in (("chroot", CHROOT), ("mount", "#!/bin/sh\n"), ("umount", "#!/bin/sh\n")):
            scratch.write(folder, f"stubs/{name}", text, 0o755)
        path = os.path.join(folder, "stubs") + os.pathsep + os.environ["PATH"]
        status, output = scratch.run(["bash", "tools/suites/trixie"], folder,
                                     {"PATH": path, "OMP_THREAD_LIMIT": "1"})
        self.assertEqual(status, 0, output)
        self.assertEqual(output.split()[-1:], ["1"], output)


if __name__ == "__main__":
    unittest.main()
