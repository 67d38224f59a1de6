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

The first folder must exist; the others (another build's, such as the web
build's, which alone lists the web layer) are read when they are there.
"""

import json
import os
import re
import sys

# What each side may include besides itself. The core is the software
# renderer of the frame and needs nothing; the program is written against
# the declarations of the Windows operations; each layer provides those
# operations and sees neither the core nor the program; the renderer draws
# through the core alone. The printable text is the one piece a layer and the
# renderer share: it needs nothing but the standard library.
MAY_INCLUDE = {
    "core": set(),
    "program": {"core", "declarations"},
    "declarations": set(),
    "shared-layer": {"declarations"},
    "x11-layer": {"declarations", "shared-layer", "printable-text"},
    "web-layer": {"declarations", "shared-layer", "printable-text"},
    "recording-platform": {"declarations", "printable-text"},
    "renderer": {"core", "printable-text"},
    "printable-text": set(),
}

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
            if side not in MAY_INCLUDE:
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
        allowed = MAY_INCLUDE[side] | {side}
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


def main(arguments):
    if not arguments:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if not os.path.isdir(arguments[0]):
        print("check_sides: %s is not there: configure the build first" % arguments[0], file=sys.stderr)
        return 2
    folders = [arguments[0]] + [folder for folder in arguments[1:] if os.path.isdir(folder)]
    problems, files = check(folders)
    for problem in problems:
        print(problem)
    if problems:
        print("problems with the sides: %d" % len(problems))
        return 1
    print("%d files of %d builds, no include crosses a side" % (files, len(folders)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
