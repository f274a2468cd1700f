"""The finder of test classes (tests/find_test_classes.py) and the configure
step that registers them (tests/python_tests.cmake), on small modules written
into a scratch folder: the classes it finds must be those unittest runs, and
what it cannot register must stop it, never pass by running nothing."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SOURCE_DIR = os.environ.get("SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
FINDER = os.path.join(SOURCE_DIR, "tests", "find_test_classes.py")

# Tests that come to a class only from a base in another module, named in
# each way a module can name it.
BASES = """
    import unittest

    class WholeRun:
        def test_whole_run(self):
            pass

    class Base(unittest.TestCase):
        def test_base(self):
            pass
    """
# A module of the same name in the test's own folder and in a search folder:
# Python takes the one in the test's own folder.
OWN_FOLDERS = """
    import unittest

    class Shadowing(unittest.TestCase):
        pass
    """
SEARCH_FOLDERS = """
    class Shadowing:
        pass
    """
INHERITED = """
    import unittest
    import bases
    import bases as renamed
    from bases import WholeRun
    from shadowed import Shadowing
    from unittest import TestCase as Case

    class FromMixin(WholeRun, unittest.TestCase):
        pass

    class ViaModule(bases.Base):
        pass

    class ViaRenamedModule(renamed.Base):
        pass

    class Grandchild(FromMixin):
        pass

    class WithoutTests(unittest.TestCase):
        def helper(self):
            pass

    class NotATestCase(WholeRun):
        pass

    class ViaRenamedTestCase(Case):
        def test_renamed(self):
            pass

    class FromTheOwnFolder(Shadowing):
        def test_own_folder(self):
            pass
    """
# The modules the finder must refuse, and what it says of each.
REFUSED = {
    "test_no_class": ("def test_alone():\n    pass\n", "no test class found"),
    "test_in_if": ("""
        import unittest
        import bases

        class Found(bases.Base):
            pass

        if True:
            class InIf(unittest.TestCase):
                def test_x(self):
                    pass
        """, "test_in_if.py:9: the test class InIf is defined inside a block"),
    "test_in_try": ("""
        import unittest

        try:
            import missing
        except ImportError:
            class InExcept(unittest.TestCase):
                def test_x(self):
                    pass
        """, "test_in_try.py:7: the test class InExcept is defined inside a block"),
    "test_broken": ("class Broken(:\n", "SyntaxError"),
    # Two modules that import each other (the other is CIRCULAR): a name
    # imported from one to the other and back, and a class derived from itself.
    "test_imported_in_a_circle": ("""
        from circular import Base

        class Found(Base):
            def test_x(self):
                pass
        """, "Base is imported in a circle: test_imported_in_a_circle.Base from circular.Base"
             " from test_imported_in_a_circle.Base"),
    "test_derived_in_a_circle": ("""
        from circular import Middle

        class Top(Middle):
            def test_x(self):
                pass
        """, "Top derives from itself: test_derived_in_a_circle.Top from circular.Middle"
             " from test_derived_in_a_circle.Top"),
}
CIRCULAR = """
    from test_imported_in_a_circle import Base
    from test_derived_in_a_circle import Top

    class Middle(Top):
        pass
    """


def write(folder, name, source):
    path = os.path.join(folder, name + ".py")
    with open(path, "w", encoding="utf-8") as module:
        module.write(textwrap.dedent(source))
    return path


def run(*command, cwd=None):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=60)


class Finder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ["rm", "-rf", self.folder])
        self.bases_dir = os.path.join(self.folder, "bases")
        os.mkdir(self.bases_dir)
        write(self.bases_dir, "bases", BASES)
        write(self.bases_dir, "circular", CIRCULAR)
        write(self.bases_dir, "shadowed", SEARCH_FOLDERS)
        write(self.folder, "shadowed", OWN_FOLDERS)

    def find(self, path):
        return run(sys.executable, FINDER, self.bases_dir, path)

    def test_finds_the_classes_unittest_runs(self):
        path = write(self.folder, "test_inherited", INHERITED)
        found = self.find(path)
        self.assertEqual(found.returncode, 0, found.stderr)
        # unittest itself, with the base module on its path, runs these.
        loaded = run("env", f"PYTHONPATH={self.bases_dir}", sys.executable, "-c", textwrap.dedent("""
            import unittest
            def cases(suite):
                for test in suite:
                    yield from cases(test) if isinstance(test, unittest.TestSuite) else [test]
            suite = unittest.defaultTestLoader.loadTestsFromName("test_inherited")
            print("\\n".join(sorted({type(test).__module__ + "." + type(test).__name__
                                      for test in cases(suite)})))
            """), cwd=self.folder)
        expected = ["test_inherited." + name for name in
                    ("FromMixin", "FromTheOwnFolder", "Grandchild", "ViaModule",
                     "ViaRenamedModule", "ViaRenamedTestCase")]
        self.assertEqual(loaded.stdout.split(), expected, loaded.stderr)
        self.assertEqual(sorted(found.stdout.split()), expected)

    def test_refuses_what_it_cannot_register(self):
        for name, (source, error) in REFUSED.items():
            with self.subTest(name):
                found = self.find(write(self.folder, name, source))
                self.assertNotEqual(found.returncode, 0, found.stdout)
                self.assertIn(error, found.stderr)


class Configure(unittest.TestCase):
    """A project that registers the classes of its test_*.py as the tests do."""

    def setUp(self):
        self.project = tempfile.mkdtemp()
        self.addCleanup(subprocess.run, ["rm", "-rf", self.project])
        os.mkdir(os.path.join(self.project, "tests"))
        with open(os.path.join(self.project, "CMakeLists.txt"), "w", encoding="utf-8") as lists:
            lists.write(textwrap.dedent(f"""\
                cmake_minimum_required(VERSION 3.25)
                project(finder NONE)
                set(PROJECT_SOURCE_DIR {SOURCE_DIR})
                find_package(Python3 REQUIRED COMPONENTS Interpreter)
                enable_testing()
                include({SOURCE_DIR}/tests/python_tests.cmake)
                add_python_test_classes(fixture GLOB ${{CMAKE_CURRENT_SOURCE_DIR}}/tests/test_*.py
                                        WORKING_DIRECTORY ${{CMAKE_CURRENT_SOURCE_DIR}}/tests
                                        TIMEOUT 10)
                """))
        write(os.path.join(self.project, "tests"), "test_good", """
            import unittest

            class Good(unittest.TestCase):
                def test_good(self):
                    pass
            """)

    def configure(self):
        return run("cmake", "-S", self.project, "-B", os.path.join(self.project, "build"))

    @staticmethod
    def errors(configured):
        """The configure step's standard error with its lines joined: CMake
        wraps a message where it grows long, and the folder's name lengthens it."""
        return " ".join(configured.stderr.split())

    def test_registers_each_class(self):
        configured = self.configure()
        self.assertEqual(configured.returncode, 0, configured.stderr)
        listed = run("ctest", "--test-dir", os.path.join(self.project, "build"), "-N")
        self.assertIn("fixture.test_good.Good", listed.stdout)

    def test_fails_where_a_module_gives_no_class(self):
        for name in ("test_no_class", "test_broken", "test_in_if"):
            with self.subTest(name):
                path = write(os.path.join(self.project, "tests"), name, REFUSED[name][0])
                configured = self.configure()
                os.remove(path)
                self.assertNotEqual(configured.returncode, 0, configured.stdout)
                # The finder's reason, then the configure step's own error.
                self.assertIn(REFUSED[name][1].split(":")[-1], self.errors(configured))
                self.assertIn("could not be read", self.errors(configured))

    def test_fails_where_no_module_matches(self):
        os.remove(os.path.join(self.project, "tests", "test_good.py"))
        configured = self.configure()
        self.assertNotEqual(configured.returncode, 0, configured.stdout)
        self.assertIn("No test module matches", self.errors(configured))


if __name__ == "__main__":
    unittest.main()
