// A double-double: the unevaluated sum hi + lo, with |lo| at most half a
// unit in the last place of hi, carries about 106 significant bits in two
// doubles that every build rounds alike.
//
// All of it relies on each + - * / and sqrt being rounded to nearest once,
// as IEEE arithmetic does on SSE2: no fused multiply-add (the build turns
// contraction off) and no x87 extended precision. The operations are inline,
// since both evaluations of correctly_rounded.h spend their time in them.
#pragma once

#include <cmath>

struct DoubleDouble {
  double hi;
  double lo;
};

// s + e = a + b exactly.
inline DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  return {s, (a - (s - bPart)) + (b - bPart)};
}

// The same when |a| >= |b| or a is 0.
inline DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a = hi + lo with at most 26 significant bits in each, so that products of
// the halves are exact.
inline DoubleDouble Split(double a) {
  const double scaled = 0x1.0000002p27 * a;  // 2^27 + 1
  const double hi = scaled - (scaled - a);
  return {hi, a - hi};
}

// p + e = a * b exactly.
inline DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = Split(a);
  const DoubleDouble y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

inline DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble high = TwoSum(a.hi, b.hi);
  const DoubleDouble low = TwoSum(a.lo, b.lo);
  const DoubleDouble sum = FastTwoSum(high.hi, high.lo + low.hi);
  return FastTwoSum(sum.hi, sum.lo + low.lo);
}

inline DoubleDouble Negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

inline DoubleDouble Twice(DoubleDouble a) { return {2.0 * a.hi, 2.0 * a.lo}; }

inline DoubleDouble Multiply(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

inline DoubleDouble MultiplyByDouble(DoubleDouble a, double b) {
  const DoubleDouble p = TwoProduct(a.hi, b);
  return FastTwoSum(p.hi, p.lo + a.lo * b);
}

inline double Rounded(DoubleDouble a) { return a.hi + a.lo; }

// sqrt x for x.hi > 0 and |x.lo| <= 2^-52 x.hi, within 2^-103 of the root:
// one Newton step from the rounded root s, whose square is exact as a
// double-double, and whose difference x.hi - s^2 is exact too (the two lie
// within a factor of two).
inline DoubleDouble SquareRoot(DoubleDouble x) {
  const double root = std::sqrt(x.hi);
  const DoubleDouble square = TwoProduct(root, root);
  return FastTwoSum(root, (((x.hi - square.hi) - square.lo) + x.lo) / (2.0 * root));
}

// x rounded to the nearest whole number, for |x| below 2^51: after adding
// 1.5 * 2^52 no fraction is left, and taking it away again is exact.
inline double NearestWhole(double x) {
  constexpr double kRoundingShift = 0x1.8p52;
  return (x + kRoundingShift) - kRoundingShift;
}

// Both range reductions start alike: t less n times the first two pieces of
// the step, kept whole. The pieces are short enough that their products
// with n are exact, and t and n times the first piece lie within a factor
// of two of each other (or n is 0), so their difference is exact too.
inline DoubleDouble LessTwoPieces(double t, double n, double first, double second) {
  return TwoSum(t - n * first, -n * second);
}
