#!/usr/bin/env python3
"""Fails when an include crosses a side of the program.

Every target's include root is the whole tree, so the compiler accepts any
include; a core file could include the Windows declarations, or a layer the
program's globals, and only the linker would notice, and only for a real call.
This reads the side of every file from the lists the build writes
(cmake/sides.cmake: <build>/sides/<target>.txt), follows every #include of
every listed file, headers too, and names each include that reaches a file on
a side its own side may not include. It also names each file the build
compiles (compile_commands.json) from a folder of sided files without a side
of its own, since nothing of it would be checked.

    check_sides.py SIDES_FOLDER [SIDES_FOLDER...]

Each folder is one build's (this build's, then the web and the Windows
builds', since only the web build lists the web layer and only the Windows
build its own files). It says how many builds' lists it read. The first
folder must exist; when another is not there, the rest are checked and the
check ends with status 77, skipped, naming the build to make.
"""

import json
import os
import re
import sys

# What each side may include besides itself. The core is the software
# renderer of the frame and needs nothing; the program is written against
# the declarations of the Windows operations; the renderer draws through the
# core alone. The printable text is the one piece a layer and the renderer
# share: it needs nothing but the standard library.
MAY_INCLUDE = {
    "core": set(),
    "program": {"core", "declarations"},
    "declarations": set(),
    "shared-layer": {"declarations"},
    "recording-platform": {"declarations", "printable-text"},
    "renderer": {"core", "printable-text"},
    "printable-text": set(),
}

# Every other side named "<platform>-layer" provides the Windows operations
# over a platform (x11-layer, web-layer, and whatever provider comes next):
# it sees the declarations, the shared layer and the printable text, and
# neither the core nor the program.
PROVIDER_SUFFIX = "-layer"
PROVIDER_MAY_INCLUDE = {"declarations", "shared-layer", "printable-text"}

# The status that ctest reports as skipped.
SKIPPED = 77


def may_include(side):
    """The sides `side` may include besides itself; None for no such side."""
    if side in MAY_INCLUDE:
        return MAY_INCLUDE[side]
    if side.endswith(PROVIDER_SUFFIX) and len(side) > len(PROVIDER_SUFFIX):
        return PROVIDER_MAY_INCLUDE
    return None


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_side_lists(folders):
    """Gives (root, {path: side}, problems) from the lists in `folders`."""
    root = None
    sides = {}
    problems = []
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".txt"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as listing:
                lines = [line.strip() for line in listing if line.strip()]
            fields = dict(line.split(" ", 1) for line in lines[:3])
            root = root or fields["root"]
            side = fields["side"]
            if may_include(side) is None:
                problems.append("%s/%s: no such side: %s" % (folder, name, side))
                continue
            for source in lines[3:]:
                path = os.path.relpath(os.path.join(fields["folder"], source), fields["root"])
                if sides.setdefault(path, side) != side:
                    problems.append("%s is on two sides: %s and %s" % (path, sides[path], side))
    return root, sides, problems


def read_compiled(root, folders):
    """The tree paths each build compiles, from its compile_commands.json
    beside the sides folder; none where a build wrote none."""
    compiled = set()
    for folder in folders:
        commands = os.path.join(os.path.dirname(os.path.abspath(folder)), "compile_commands.json")
        if not os.path.isfile(commands):
            continue
        with open(commands, encoding="utf-8") as listing:
            for entry in json.load(listing):
                path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
                if not path.startswith(".."):
                    compiled.add(os.path.normpath(path))
    return compiled


def unsided_compiled(sides, compiled):
    """Problems for the files the build compiles from a folder of sided files
    whose own target has no side, so that no include of theirs is checked: a
    target made without kytcube_side in a folder of the program."""
    sided_folders = {os.path.dirname(path) for path in sides}
    return ["%s: compiled, but on no side: give its target one with kytcube_side (cmake/sides.cmake)" % path
            for path in sorted(compiled)
            if path not in sides and os.path.dirname(path) in sided_folders]


def resolve(root, includer, quote, name):
    """The tree path an include names, or None for one from outside the tree.

    A quoted name is looked for beside the including file first, as the
    compiler does, then under the include root; a name in angle brackets only
    under the root.
    """
    candidates = [os.path.join(os.path.dirname(includer), name)] if quote == '"' else []
    candidates.append(name)
    for candidate in candidates:
        path = os.path.normpath(candidate)
        if not path.startswith("..") and os.path.isfile(os.path.join(root, path)):
            return path
    return None


def check(folders, plants=None, also_compiled=()):
    """Gives the list of problems and the count of files. For the tests,
    `plants` adds lines to files and `also_compiled` files to those the
    builds compile."""
    plants = plants or {}
    root, sides, problems = read_side_lists(folders)
    problems += unsided_compiled(sides, read_compiled(root, folders) | set(also_compiled))
    for path, side in sorted(sides.items()):
        try:
            with open(os.path.join(root, path), encoding="utf-8") as source:
                lines = source.read().split("\n")
        except OSError as error:
            problems.append("%s: cannot be read: %s" % (path, error.strerror))
            continue
        lines += plants.get(path, [])
        allowed = may_include(side) | {side}
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if match is None:
                continue
            included = resolve(root, path, match.group(1), match.group(2))
            if included is None:
                continue
            reached = sides.get(included)
            if reached in allowed:
                continue
            where = ("on no side (a header of the program's own goes in its target's list of files)"
                     if reached is None else "on the side %s" % reached)
            problems.append("%s:%d: includes %s, %s; the side %s may include only %s"
                            % (path, number, included, where, side, ", ".join(sorted(allowed))))
    return problems, len(sides)


def build_name(folder):
    """A build by its folder: build/web/sides is the build "web"."""
    return os.path.basename(os.path.dirname(os.path.abspath(folder)))


def run(arguments, plants=None, also_compiled=()):
    """Checks the lists of the builds whose sides folders `arguments` name,
    prints what it found, and gives the exit status. `plants` and
    `also_compiled` are check()'s, for the tests."""
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if not os.path.isdir(arguments[0]):
        print("check_sides: %s is not there: configure the build first" % arguments[0], file=sys.stderr)
        return 2
    folders = [folder for folder in arguments if os.path.isdir(folder)]
    missing = [folder for folder in arguments if not os.path.isdir(folder)]
    problems, files = check(folders, plants, also_compiled)
    for problem in problems:
        print(problem)
    read = "the lists of %d build%s (%s)" % (len(folders), "" if len(folders) == 1 else "s",
                                            ", ".join(build_name(folder) for folder in folders))
    if problems:
        print("problems with the sides: %d, in %s" % (len(problems), read))
        return 1
    print("%d files in %s, no include crosses a side" % (files, read))
    if missing:
        print("not read, since those builds are not there: %s (configure them: cmake --preset NAME)"
              % ", ".join("%s (%s)" % (build_name(folder), folder) for folder in missing))
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(run(sys.argv[1:]))
