// The two evaluations behind each function of exact_maths.h: the fast one,
// which settles an argument only when its error bound leaves the rounding
// in no doubt, and the exact one that decides the rest. Declared apart so
// that the tests can hold the two against each other; the program calls
// only Sine, Cosine, ArcSine and ArcCosine.
#pragma once

// True, with the correctly rounded result, when the fast evaluation settles
// the argument.
bool FastSine(double t, double& result);
bool FastCosine(double t, double& result);
bool FastArcSine(double q, double& result);
bool FastArcCosine(double q, double& result);

double ExactSine(double t);
double ExactCosine(double t);
double ExactArcSine(double q);
double ExactArcCosine(double q);
