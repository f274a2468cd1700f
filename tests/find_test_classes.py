"""Prints the test classes of Python test modules, one MODULE.CLASS a line, as
unittest would run them: each class of the module that derives from
unittest.TestCase and has tests, its own or inherited. The modules are read,
not imported, so that finding them needs none of what running them needs.
Bases are followed through `from module import Name` and through
`import module` (`module.Name`). It is an error when a module has no test
class, and when a test class is defined inside a block (if, try, with, for,
while) at a module's top level: whether such a class exists is known only by
running the module, so it would be registered where it is missing, or missed
where it is there. Such a class belongs at the top level, skipped with
unittest.skipIf where it cannot run.

    find_test_classes.py SEARCH-DIRS MODULE-FILE...

SEARCH-DIRS (separated by ':') are where the modules' imports are found."""

import ast
import os
import sys


TEST_CASES = ("unittest.TestCase", "TestCase", "unittest.IsolatedAsyncioTestCase",
              "IsolatedAsyncioTestCase")
BLOCKS = (ast.If, ast.Try, ast.With, ast.For, ast.While)


class ImportedModule(str):
    """A name that `import module` binds: the module's own name."""


def circle(path):
    return " from ".join(f"{module}.{name}" for module, name in path)


class Modules:
    def __init__(self, search_dirs):
        self.search_dirs = search_dirs
        self.parsed = {}

    def parse(self, module):
        """The module's syntax tree, or None where it is not among the search folders."""
        if module not in self.parsed:
            path = next((os.path.join(folder, module + ".py") for folder in self.search_dirs
                         if os.path.isfile(os.path.join(folder, module + ".py"))), None)
            self.parsed[module] = None
            if path is not None:
                with open(path, encoding="utf-8") as source:
                    self.parsed[module] = ast.parse(source.read(), path)
        return self.parsed[module]

    def classes(self, module):
        """The module's top-level classes by name, with the names it imports from others."""
        tree = self.parse(module)
        names = {}
        for node in tree.body if tree else ():
            if isinstance(node, ast.ClassDef):
                names[node.name] = node
            elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
                for alias in node.names:
                    names[alias.asname or alias.name] = (node.module, alias.name)
            elif isinstance(node, ast.Import):
                for alias in node.names:
                    if alias.asname or "." not in alias.name:
                        names[alias.asname or alias.name] = ImportedModule(alias.name)
        return names

    def in_blocks(self, module):
        """The classes defined in the blocks of the module's top level."""
        def walk(nodes):
            for node in nodes:
                if isinstance(node, ast.ClassDef):
                    yield node
                elif isinstance(node, BLOCKS):
                    for field in ("body", "orelse", "finalbody", "handlers"):
                        yield from walk(getattr(node, field, ()))
                elif isinstance(node, ast.ExceptHandler):
                    yield from walk(node.body)
        tree = self.parse(module)
        return [node for block in tree.body if isinstance(block, BLOCKS)
                for node in walk([block])]

    def resolve(self, module, name, path=()):
        """The class a name stands for in a module: the name, the module it is
        defined in and its definition; for a class of a module not among the
        search folders, the name that module gives it, and no definition."""
        found = self.classes(module).get(name)
        if not isinstance(found, tuple):
            return (name, module, found) if isinstance(found, ast.ClassDef) else (name, None, None)
        # Two modules that import a name from each other define it nowhere.
        path += ((module, name),)
        if found in path:
            sys.exit(f"find_test_classes: {name} is imported in a circle: {circle(path + (found,))}")
        if self.parse(found[0]) is None:
            return (found[1], None, None)
        return self.resolve(*found, path)

    def bases(self, module, node):
        for base in node.bases:
            if isinstance(base, ast.Attribute) and isinstance(base.value, ast.Name):
                imported = self.classes(module).get(base.value.id)
                if isinstance(imported, ImportedModule) and self.parse(imported) is not None:
                    yield self.resolve(imported, base.attr)
                else:
                    yield (f"{imported or base.value.id}.{base.attr}", None, None)
            elif isinstance(base, ast.Name):
                yield self.resolve(module, base.id)

    def ancestry(self, module, node, path=()):
        """The bases of a class and theirs in turn, each as its name, module and
        definition (None for a class of a module not among the search folders)."""
        here = (module, node.name)
        # A class that derives from itself, through another module or not,
        # fails when its module runs.
        if here in path:
            sys.exit(f"find_test_classes: {node.name} derives from itself: {circle(path + (here,))}")
        for name, base_module, base in self.bases(module, node):
            yield (name, base_module, base)
            if base is not None:
                yield from self.ancestry(base_module, base, path + (here,))

    def is_test_case(self, module, node):
        return any(name in TEST_CASES and base is None
                   for name, _, base in self.ancestry(module, node))

    def has_tests(self, module, node):
        return any(isinstance(item, (ast.FunctionDef, ast.AsyncFunctionDef))
                   and item.name.startswith("test")
                   for definition in [node] + [base for _, _, base in self.ancestry(module, node)
                                               if base is not None]
                   for item in definition.body)


def test_classes(modules, path):
    module = os.path.splitext(os.path.basename(path))[0]
    hidden = [node for node in modules.in_blocks(module) if modules.is_test_case(module, node)]
    if hidden:
        node = hidden[0]
        sys.exit(f"{path}:{node.lineno}: the test class {node.name} is defined inside a block;"
                 " define it at the module's top level (unittest.skipIf skips it where it cannot run)")
    found = [name for name, node in modules.classes(module).items()
             if isinstance(node, ast.ClassDef) and modules.is_test_case(module, node)
             and modules.has_tests(module, node)]
    # A module whose classes all went unseen would pass by running nothing.
    if not found:
        sys.exit(f"{path}: no test class found in it")
    return [f"{module}.{name}" for name in found]


def main():
    modules = Modules(sys.argv[1].split(os.pathsep) if sys.argv[1] else [])
    for path in sys.argv[2:]:
        modules.search_dirs.insert(0, os.path.dirname(os.path.abspath(path)))
        for name in test_classes(modules, path):
            print(name)
        modules.search_dirs.pop(0)


if __name__ == "__main__":
    main()
