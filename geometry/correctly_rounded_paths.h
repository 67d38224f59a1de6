// The two evaluations behind each function of correctly_rounded.h: the fast
// one, which settles an argument only when its error bound leaves the
// rounding in no doubt, and the double-double one that decides the rest.
// Declared apart so that the tests can hold the two against each other; the
// program calls only Sine, Cosine, ArcSine and ArcCosine.
#pragma once

// True, with the correctly rounded result, when the fast evaluation settles
// the argument.
bool FastSine(double t, double& result);
bool FastCosine(double t, double& result);
bool FastArcSine(double q, double& result);
bool FastArcCosine(double q, double& result);

double DoubleDoubleSine(double t);
double DoubleDoubleCosine(double t);
double DoubleDoubleArcSine(double q);
double DoubleDoubleArcCosine(double q);
