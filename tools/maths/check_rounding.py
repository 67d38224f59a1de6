#!/usr/bin/env python3
"""Checks that the maths functions round correctly: reads the lines that
maths_values prints ("function argument public fast double-double", in
hexadecimal) and holds every result against the true value, computed with
mpmath to 600 bits and rounded to nearest once.

  maths_values [STEP] | python3 tools/maths/check_rounding.py

Prints how many results were checked and every one that is not the correctly
rounded double; the exit status is 1 if there was one, or if no line came.
"""

import sys

from mpmath import acos, asin, cos, mp, mpf, sin
from mpmath.libmp import to_float

mp.prec = 600

FUNCTIONS = {"sin": sin, "cos": cos, "asin": asin, "acos": acos}
EVALUATIONS = ("public", "fast", "double-double")


def main():
    checked = 0
    wrong = 0
    for line in sys.stdin:
        name, argument, *results = line.split()
        # The argument is a double; mpmath takes it exactly.
        true_value = FUNCTIONS[name](mpf(float.fromhex(argument)))
        rounded = to_float(true_value._mpf_, rnd="n")
        for evaluation, result in zip(EVALUATIONS, results):
            if result == "-":
                continue
            checked += 1
            if float.fromhex(result) != rounded:
                wrong += 1
                print("%s(%s), %s evaluation: %s, correctly rounded %s"
                      % (name, argument, evaluation, result, float.hex(rounded)))
    print("%d results checked, %d not correctly rounded" % (checked, wrong))
    return 1 if wrong or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
