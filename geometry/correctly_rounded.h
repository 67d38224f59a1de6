// Sine, cosine, arc sine and arc cosine of doubles, correctly rounded for
// every argument the rotation and the bearings produce.
//
// The C libraries of the platforms differ in the last bit of these functions
// (one rounds an x87 result twice, another brings arc functions of its own),
// and a last bit can carry into the single-precision values of the scene and
// from there into a pixel. These are built only from additions,
// multiplications, divisions and square roots, each rounded by IEEE rules,
// so every build computes the same bits. A fast evaluation with a proven
// error bound settles nearly every argument; where that bound could change
// the rounding, a slower one to about 2^-97 decides. Either way the bits are
// the correctly rounded ones.
#pragma once

// Radians in, |t| below 2^20 (the rotation stays below 13). Larger arguments
// go to the C library.
double Sine(double t);
double Cosine(double t);

// Radians out: ArcSine from -pi/2 to pi/2, ArcCosine from 0 to pi. Not a
// number outside -1..1.
double ArcSine(double q);
double ArcCosine(double q);
