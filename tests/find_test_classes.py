"""Prints the test classes of Python test modules, one MODULE.CLASS a line, as
unittest would run them: each class of the module that derives from
unittest.TestCase and has tests, its own or inherited. The modules are read,
not imported, so that finding them needs none of what running them needs. A
module with no test class is an error.

    find_test_classes.py SEARCH-DIRS MODULE-FILE...

SEARCH-DIRS (separated by ':') are where the modules' imports are found."""

import ast
import os
import sys


TEST_CASES = ("unittest.TestCase", "TestCase", "unittest.IsolatedAsyncioTestCase",
              "IsolatedAsyncioTestCase")


class Modules:
    def __init__(self, search_dirs):
        self.search_dirs = search_dirs
        self.parsed = {}

    def classes(self, module):
        """The module's classes by name, with the names it imports from others."""
        if module not in self.parsed:
            self.parsed[module] = {}
            path = next((os.path.join(folder, module + ".py") for folder in self.search_dirs
                         if os.path.isfile(os.path.join(folder, module + ".py"))), None)
            if path is not None:
                self.parsed[module] = self.read(path)
        return self.parsed[module]

    @staticmethod
    def read(path):
        with open(path, encoding="utf-8") as source:
            tree = ast.parse(source.read(), path)
        names = {}
        for node in tree.body:
            if isinstance(node, ast.ClassDef):
                names[node.name] = node
            elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
                for alias in node.names:
                    names[alias.asname or alias.name] = (node.module, alias.name)
        return names

    def resolve(self, module, name):
        """The class a name stands for in a module, with the module it is defined in."""
        found = self.classes(module).get(name)
        if isinstance(found, tuple):
            return self.resolve(*found)
        return (module, found) if found is not None else (None, None)

    def bases(self, module, node):
        for base in node.bases:
            if isinstance(base, ast.Attribute) and isinstance(base.value, ast.Name):
                yield base.value.id + "." + base.attr, None, None
            elif isinstance(base, ast.Name):
                yield (base.id, *self.resolve(module, base.id))

    def is_test_case(self, module, node):
        return any(name in TEST_CASES and base is None
                   or base is not None and self.is_test_case(base_module, base)
                   for name, base_module, base in self.bases(module, node))

    def has_tests(self, module, node):
        own = any(isinstance(item, (ast.FunctionDef, ast.AsyncFunctionDef))
                  and item.name.startswith("test") for item in node.body)
        return own or any(base is not None and self.has_tests(base_module, base)
                          for _, base_module, base in self.bases(module, node))


def main():
    modules = Modules(sys.argv[1].split(os.pathsep))
    for path in sys.argv[2:]:
        module = os.path.splitext(os.path.basename(path))[0]
        modules.search_dirs.insert(0, os.path.dirname(os.path.abspath(path)))
        found = [name for name, node in modules.classes(module).items()
                 if isinstance(node, ast.ClassDef) and modules.is_test_case(module, node)
                 and modules.has_tests(module, node)]
        # A module whose classes all went unseen would pass by running nothing.
        if not found:
            sys.exit(f"{path}: no test class found in it")
        for name in found:
            print(f"{module}.{name}")
        modules.search_dirs.pop(0)


if __name__ == "__main__":
    main()
