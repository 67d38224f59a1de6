#!/usr/bin/env python3
"""Writes geometry/maths_tables.h, the constants of the correctly rounded
sine, cosine and arc functions, from values computed with mpmath.

  python3 tools/maths/maths_tables.py > geometry/maths_tables.h
  python3 tools/maths/maths_tables.py --check geometry/maths_tables.h

Every value is computed to 600 bits and rounded to nearest once; a
double-double is that double and the nearest double to what is left. With
--check the file is compared with what would be written, and any difference
is a failure (exit status 1).
"""

import difflib
import sys

from mpmath import asin, factorial, mp, mpf, pi, sin, sqrt
from mpmath.libmp import to_float

mp.prec = 600


def nearest(value):
    """The double nearest to an mpmath value."""
    return to_float(mpf(value)._mpf_, rnd="n")


def double_double(value):
    hi = nearest(value)
    return hi, nearest(value - mpf(hi))


def to_bits(value, bits):
    """value rounded to `bits` significant bits."""
    exponent = int(mp.floor(mp.log(abs(value), 2)))
    scale = mpf(2) ** (bits - 1 - exponent)
    return nearest(mp.nint(value * scale) / scale)


def pieces(value, bits, count):
    """count - 1 pieces of `bits` significant bits, and the nearest double to
    the rest: their products with small whole numbers are exact."""
    result = []
    for _ in range(count - 1):
        piece = to_bits(value, bits)
        result.append(piece)
        value -= mpf(piece)
    result.append(nearest(value))
    return result


def literal(value):
    """A C++ hexadecimal literal, its mantissa without trailing zeros."""
    if value == 0.0:
        return "0.0"
    text = float.hex(value)
    mantissa, exponent = text.split("p")
    mantissa = mantissa.rstrip("0").rstrip(".")
    return mantissa + "p" + exponent


def pair(values):
    return "{" + literal(values[0]) + ", " + literal(values[1]) + "}"


def constant(name, value, comment=""):
    return "constexpr double %s = %s;%s" % (name, literal(value), "  // " + comment if comment else "")


def dd_constant(name, value):
    return "constexpr DoubleDouble %s = %s;" % (name, pair(double_double(value)))


def table(declaration, rows):
    """rows: (initialiser, comment) pairs."""
    return [declaration + " = {"] + ["    %s,  // %s" % row for row in rows] + ["};"]


def sine_term(n):  # (-1)^n / (2n+1)!
    return mpf(-1) ** n / factorial(2 * n + 1)


def cosine_term(n):  # (-1)^n / (2n)!
    return mpf(-1) ** n / factorial(2 * n)


def arc_sine_term(n):  # (2n)! / (4^n (n!)^2 (2n+1))
    return factorial(2 * n) / (mpf(4) ** n * factorial(n) ** 2 * (2 * n + 1))


def lines():
    out = [
        "// The constants of the correctly rounded maths functions, written by",
        "// tools/maths/maths_tables.py from values computed to 600 bits and rounded",
        "// to nearest once. Do not edit them here: change the generator and run it",
        "// again. A double-double is the nearest double and the nearest double to",
        "// what is left, so within 2^-106 of the value.",
        "#pragma once",
        "",
        '#include "geometry/double_double.h"',
        "",
        "// clang-format off",
        "",
        "// pi/2 in five pieces for the reduction to a quadrant. The first four have",
        "// 33 significant bits, so their products with a quadrant count below 2^20",
        "// are exact; together they carry pi/2 to about 2^-190.",
    ]
    for i, piece in enumerate(pieces(pi / 2, 33, 5)):
        out.append(constant("kHalfPiPiece%d" % (i + 1), piece))
    out.append(constant("kTwoOverPi", nearest(2 / pi)))
    out.append(dd_constant("kHalfPi", pi / 2))
    out.append(dd_constant("kPi", pi))
    out += [
        "",
        "// pi/128 in three pieces for the reduction to a table step. The first two",
        "// have 34 significant bits, so their products with a step count below 2^19",
        "// are exact; together they are within 2^-129 of pi/128.",
        constant("kStepsPerRadian", nearest(128 / pi)),
    ]
    for i, piece in enumerate(pieces(pi / 128, 34, 3)):
        out.append(constant("kStepPiece%d" % (i + 1), piece))

    out += ["", "// The sine series' coefficients (-1)^n / (2n+1)!, n from 1: the leading ones",
            "// as double-doubles, the trailing ones as doubles."]
    out += table("constexpr DoubleDouble kSineLeadingTerms[]",
                 [(pair(double_double(sine_term(n))), "%d!" % (2 * n + 1)) for n in range(1, 6)])
    out += table("constexpr double kSineTrailingTerms[]",
                 [(literal(nearest(sine_term(n))), "%d!" % (2 * n + 1)) for n in range(6, 15)])
    out += ["", "// The cosine series' coefficients (-1)^n / (2n)!, n from 1, split the same way."]
    out += table("constexpr DoubleDouble kCosineLeadingTerms[]",
                 [(pair(double_double(cosine_term(n))), "%d!" % (2 * n)) for n in range(1, 7)])
    out += table("constexpr double kCosineTrailingTerms[]",
                 [(literal(nearest(cosine_term(n))), "%d!" % (2 * n)) for n in range(7, 16)])
    out += ["", "// The arc sine series' coefficients (2n)! / (4^n (n!)^2 (2n+1)), n from 1."]
    out += table("constexpr double kArcSineTerms[]",
                 [(literal(nearest(arc_sine_term(n))), "n = %d" % n) for n in range(1, 25)])

    out += ["", "// sin(j pi/128) for j from 0 to 64."]
    out += table("constexpr DoubleDouble kSineSteps[65]",
                 [(pair(double_double(sin(j * pi / 128))), "j = %d" % j) for j in range(65)])
    out += [
        "",
        "// The angles asin(j/64) for j from 0 to 32, with their cosines",
        "// sqrt(1 - (j/64)^2).",
        "struct ArcSineStep {",
        "  DoubleDouble angle;",
        "  DoubleDouble cosine;",
        "};",
        "",
    ]
    steps = []
    for j in range(33):
        ratio = mpf(j) / 64
        angle = pair(double_double(asin(ratio)))
        cosine = pair(double_double(sqrt(1 - ratio * ratio)))
        steps.append(("{%s, %s}" % (angle, cosine), "j = %d" % j))
    out += table("constexpr ArcSineStep kArcSineSteps[33]", steps)
    out += ["", "// clang-format on"]
    return out


def main(arguments):
    text = "\n".join(lines()) + "\n"
    if len(arguments) == 2 and arguments[0] == "--check":
        with open(arguments[1], encoding="utf-8") as committed:
            old = committed.read()
        if old == text:
            print("%s is what the generator writes" % arguments[1])
            return 0
        sys.stdout.writelines(difflib.unified_diff(old.splitlines(True), text.splitlines(True),
                                                   arguments[1], "regenerated"))
        return 1
    if arguments:
        print(__doc__, file=sys.stderr)
        return 2
    sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
