// Prints the maths functions' results for a sample of the arguments the
// program produces, for check_rounding.py to hold against 600-bit values:
// one line "function argument public fast double-double" each, in
// hexadecimal, "-" where the fast evaluation leaves the argument open.
//
//   maths_values STEP   every STEP-th single of each kind (default 100003)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/correctly_rounded.h"
#include "geometry/correctly_rounded_paths.h"
#include "geometry/planar_angle.h"

static float SingleFromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

static uint32_t BitsOf(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

static void Print(const char* name, double argument, double (*function)(double), bool (*fast)(double, double&),
                  double (*doubleDouble)(double)) {
  double settled = 0.0;
  char fastText[32] = "-";
  if (fast(argument, settled)) std::snprintf(fastText, sizeof fastText, "%a", settled);
  std::printf("%s %a %a %s %a\n", name, argument, function(argument), fastText, doubleDouble(argument));
}

int main(int argc, char** argv) {
  const long step = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100003;
  if (step < 1) {
    std::fprintf(stderr, "usage: maths_values [STEP]\n");
    return 2;
  }
  // The rotation: t = double(s) * radians factor, s a single from 0 to 720.
  for (uint64_t bits = 0; bits <= BitsOf(720.0f); bits += static_cast<uint64_t>(step)) {
    const double t = static_cast<double>(SingleFromBits(static_cast<uint32_t>(bits))) * kRadiansPerDegree;
    Print("sin", t, Sine, FastSine, DoubleDoubleSine);
    Print("cos", t, Cosine, FastCosine, DoubleDoubleCosine);
  }
  // The bearings: q a single from 0 to 1, and -q for the arc cosine's other
  // branches.
  for (uint64_t bits = 0; bits <= BitsOf(1.0f); bits += static_cast<uint64_t>(step)) {
    const double q = static_cast<double>(SingleFromBits(static_cast<uint32_t>(bits)));
    Print("asin", q, ArcSine, FastArcSine, DoubleDoubleArcSine);
    Print("acos", q, ArcCosine, FastArcCosine, DoubleDoubleArcCosine);
    Print("acos", -q, ArcCosine, FastArcCosine, DoubleDoubleArcCosine);
  }
  return 0;
}
