#include "geometry/correctly_rounded.h"

#include "geometry/correctly_rounded_paths.h"

// Each function is evaluated in one of two ways, and both round correctly.
// The fast one (fast_table_evaluation.cpp), from tables and a short series,
// settles nearly every argument; the double-double one
// (double_double_evaluation.cpp), from the whole series, decides the few
// whose rounding the fast one's error bound leaves open. It alone would make
// a frame four times as dear (0.79 ms against 0.18 ms).
//
// The tests hold the results against the C library over the arguments the
// program produces, and the fast results against the double-double ones;
// tools/maths/ checks a sample of both against 600-bit values. The tables
// and the pieces of pi come from tools/maths/maths_tables.py
// (geometry/maths_tables.h).

double Sine(double t) {
  double result = 0.0;
  return FastSine(t, result) ? result : DoubleDoubleSine(t);
}

double Cosine(double t) {
  double result = 0.0;
  return FastCosine(t, result) ? result : DoubleDoubleCosine(t);
}

double ArcSine(double q) {
  double result = 0.0;
  return FastArcSine(q, result) ? result : DoubleDoubleArcSine(q);
}

double ArcCosine(double q) {
  double result = 0.0;
  return FastArcCosine(q, result) ? result : DoubleDoubleArcCosine(q);
}
