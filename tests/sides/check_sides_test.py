#!/usr/bin/env python3
"""The sides check against includes planted in the build's own files.

Each case adds one include line to one file, in memory only, and runs the
check on the build's lists: a crossing must fail it with the file, the line
and the rule, and an include that stays on its side must not. Then files the
build is made to compile as well: one of a sided folder on no side must fail
it. Then the check as ctest runs it, on every build's lists: a crossing in a
file that only the web or only the Windows build lists must fail it, and a
clean run must say that it read every build's lists. Last, the rule that
makes any "<platform>-layer" side a provider.

    check_sides_test.py SIDES_FOLDER [WEB_SIDES_FOLDER WINDOWS_SIDES_FOLDER]

Without the web and Windows builds' folders their cases are left out, and
the test ends with status 77, skipped.
"""

import contextlib
import io
import os
import sys

# Imported from beside this file, and with no compiled copy left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_sides  # noqa: E402

# (what is planted, file, include line, the start of the one problem, or
# None where the include is allowed)
CASES = [
    ("core includes the Windows declarations", "geometry/rotate_point.cpp",
     '#include "platform/windows_api.h"',
     "includes platform/windows_api.h, on the side declarations; the side core may include only core"),
    ("the X11 layer includes the frame state", "platform/x11/x11_input.cpp",
     '#include "app/frame_state.h"',
     "includes app/frame_state.h, on the side core; the side x11-layer may include only"),
    ("a core header includes the program's input", "raster/framebuffer.h",
     '#include "app/input.h"', "includes app/input.h, on the side program"),
    ("the declarations include the framebuffer", "platform/gl_api.h",
     '#include "raster/framebuffer.h"', "includes raster/framebuffer.h, on the side core"),
    ("the program includes the X11 layer", "app/input.cpp",
     '#include "platform/x11/x11_window.h"', "includes platform/x11/x11_window.h, on the side x11-layer"),
    ("the renderer includes the program", "tools/render/image_files.cpp",
     '#include "platform/render_window.h"', "includes platform/render_window.h, on the side program"),
    ("the shared layer includes the X11 layer", "platform/shared/shared_window.cpp",
     '#include "platform/x11/x11_display.h"', "includes platform/x11/x11_display.h, on the side x11-layer"),
    ("the recording platform includes the program", "tests/recording_platform/recorder.cpp",
     '#include "app/input.h"', "includes app/input.h, on the side program"),
    ("the core includes the printable text", "text/labels.cpp",
     '#include "platform/shared/printable_text.h"',
     "includes platform/shared/printable_text.h, on the side printable-text"),
    ("the X11 layer includes the core by angle brackets", "platform/x11/x11_keys.cpp",
     "#include <app/scene.h>", "includes app/scene.h, on the side core"),
    ("the core includes a test's header", "raster/line.cpp",
     '#include "tests/support/frame_fixture.h"', "includes tests/support/frame_fixture.h, on no side"),
    ("the X11 layer names a header beside it", "platform/x11/x11_keys.cpp",
     '#include "../../app/frame_state.h"', "includes app/frame_state.h, on the side core"),
    ("the program includes the core", "app/input.cpp", '#include "geometry/rotate_point.h"', None),
    ("the program includes the declarations", "raster/present.cpp", '#include "platform/gl_api.h"', None),
    ("the renderer includes the printable text", "tools/render/image_files.cpp",
     '#include "platform/shared/printable_text.h"', None),
    ("the X11 layer includes the printable text", "platform/x11/x11_keys.cpp",
     '#include "platform/shared/printable_text.h"', None),
    ("the X11 layer includes the shared layer", "platform/x11/x11_keys.cpp",
     '#include "platform/shared/shared_layer.h"', None),
    ("a system header", "geometry/rotate_point.cpp", "#include <cmath>", None),
]


# (what is added, a file the build is made to compile as well, whether that
# must fail the check)
COMPILED_CASES = [
    ("a library without a side in the X11 layer's folder", "platform/x11/x11_unlisted.cpp", True),
    ("a core file compiled into another target as well", "geometry/rotate_point.cpp", False),
    ("a tool outside the program's folders", "tools/maths/unlisted_tool.cpp", False),
]


# (what is planted, the build that alone lists the file, file, include line,
# the problem's text after the file and line)
OTHER_BUILD_CASES = [
    ("the web layer includes the frame state", "web", "platform/web/web_screen.cpp",
     '#include "app/frame_state.h"', "includes app/frame_state.h, on the side core; the side web-layer"),
    ("the Windows renderer includes the program", "windows", "tools/render/system_files_windows.cpp",
     '#include "platform/render_window.h"', "includes platform/render_window.h, on the side program"),
]

# (side, what it may include besides itself, or None for no such side)
SIDE_RULE_CASES = [
    ("x11-layer", {"declarations", "shared-layer", "printable-text"}),
    ("macos-layer", {"declarations", "shared-layer", "printable-text"}),
    ("shared-layer", {"declarations"}),
    ("-layer", None),
    ("x11-layr", None),
]


def planted_line_number(folders, path):
    """The number the planted line gets: the one after the file's last."""
    root, _, _ = check_sides.read_side_lists(folders)
    with open(os.path.join(root, path), encoding="utf-8") as source:
        return len(source.read().split("\n")) + 1


def run_as_ctest(arguments, plants=None):
    """The check's exit status and what it printed, on every build's lists."""
    printed = io.StringIO()
    with contextlib.redirect_stdout(printed):
        status = check_sides.run(arguments, plants)
    return status, printed.getvalue()


def other_build_failures(arguments):
    """The failed cases of the crossings only another build lists, and of the
    count of builds read."""
    failures = 0
    builds = [check_sides.build_name(folder) for folder in arguments]
    status, printed = run_as_ctest(arguments)
    read = "in the lists of %d builds (%s)" % (len(arguments), ", ".join(builds))
    if status != 0 or read not in printed:
        failures += 1
        print("FAILED the clean run on every build's lists: status %d, %r" % (status, printed))
    for name, build, path, line, expected in OTHER_BUILD_CASES:
        folders = [arguments[builds.index(build)]]
        prefix = "%s:%d: " % (path, planted_line_number(folders, path))
        status, printed = run_as_ctest(arguments, {path: [line]})
        if status != 1 or (prefix + expected) not in printed:
            failures += 1
            print("FAILED %s (only the %s build lists %s): status %d, %r" % (name, build, path, status, printed))
    return failures


def main(arguments):
    folders = arguments[:1]
    others_there = len(arguments) == 3 and all(os.path.isdir(folder) for folder in arguments)
    unplanted, _ = check_sides.check(arguments if others_there else folders)
    if unplanted:
        print("the builds themselves cross a side, so no planted case can be told apart:")
        print("\n".join(unplanted))
        return 1
    failures = 0
    for name, path, line, expected in CASES:
        problems, _ = check_sides.check(folders, {path: [line]})
        if expected is None:
            right = problems == []
        else:
            prefix = "%s:%d: " % (path, planted_line_number(folders, path))
            right = len(problems) == 1 and problems[0].startswith(prefix) and expected in problems[0]
        if not right:
            failures += 1
            print("FAILED %s: %s in %s gave %s" % (name, line, path, problems or "no problem"))
    for name, path, fails in COMPILED_CASES:
        problems, _ = check_sides.check(folders, also_compiled=[path])
        right = (len(problems) == 1 and problems[0].startswith(path + ": compiled, but on no side")
                 if fails else problems == [])
        if not right:
            failures += 1
            print("FAILED %s: %s gave %s" % (name, path, problems or "no problem"))
    for side, expected in SIDE_RULE_CASES:
        if check_sides.may_include(side) != expected:
            failures += 1
            print("FAILED the side %s may include %s, not %s" % (side, check_sides.may_include(side), expected))
    cases = len(CASES) + len(COMPILED_CASES) + len(SIDE_RULE_CASES)
    if others_there:
        failures += other_build_failures(arguments)
        cases += len(OTHER_BUILD_CASES) + 1
    print("%d of %d planted includes, compiled files and sides judged right" % (cases - failures, cases))
    if failures:
        return 1
    if not others_there:
        print("the web and Windows builds' cases were left out: their sides folders are not there "
              "(cmake --preset web, cmake --preset windows)")
        return check_sides.SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
