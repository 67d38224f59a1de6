// The double-double evaluation of correctly_rounded_paths.h: slow, and
// correctly rounded for every argument but those whose true value lies
// within about 2^-97 of a halfway point between two doubles.
#include <cmath>
#include <limits>

#include "geometry/correctly_rounded_paths.h"
#include "geometry/double_double.h"
#include "geometry/maths_tables.h"

// The double-double evaluation carries every value as a double-double.
// Each operation on them is accurate to a few units of 2^-106; the series
// terms fall fast, and those small enough are summed in plain doubles, so a
// result stays within about 2^-97 of its size. The one rounding to double
// at the end then gives the correctly rounded result unless the true value
// lies closer than that to a halfway point between two doubles.

// Below this the quadrant count stays below 2^20, as the reduction needs.
// Larger arguments, far beyond anything the program computes, go to the C
// library.
constexpr double kLargestReduced = 0x1p20;

// sin r = r + r * z * (c1 + c2 z + ...), z = r^2, on |r| <= pi/4 + a
// little. The leading terms need double-double; from the sixth on a term is
// so small against the first that double precision suffices. The first term
// left out is below 2^-120 of r. cos r = 1 + z * (d1 + d2 z + ...) is split
// the same way; the first term left out is below 2^-128.
//
// asin x = x + x * z * (a1 + a2 z + ...) is summed in plain doubles: only
// the first guess is taken from it. On |x| <= 1/2 the terms left out add up
// to below 2^-58 of the result.

// t = k * pi/2 + r with |r| at most a little above pi/4; quadrant is k mod 4.
// The last three pieces are added in double-double.
static DoubleDouble ReduceToQuadrant(double t, int& quadrant) {
  const double k = NearestWhole(t * kTwoOverPi);
  quadrant = static_cast<int>(k) & 3;
  const DoubleDouble upper = LessTwoPieces(t, k, kHalfPiPiece1, kHalfPiPiece2);
  const DoubleDouble lower = TwoSum(-k * kHalfPiPiece3, -k * kHalfPiPiece4);
  return Add(upper, FastTwoSum(lower.hi, lower.lo - k * kHalfPiPiece5));
}

// leading[0] + leading[1] z + ... + trailing[0] z^n + ...: the trailing
// terms summed in double, the leading ones in double-double.
template <int kLeading, int kTrailing>
static DoubleDouble SumSeries(DoubleDouble z, const DoubleDouble (&leading)[kLeading],
                              const double (&trailing)[kTrailing]) {
  double tail = trailing[kTrailing - 1];
  for (int n = kTrailing - 2; n >= 0; --n) tail = tail * z.hi + trailing[n];
  DoubleDouble sum = Add(leading[kLeading - 1], MultiplyByDouble(z, tail));
  for (int n = kLeading - 2; n >= 0; --n) sum = Add(Multiply(sum, z), leading[n]);
  return sum;
}

static DoubleDouble SineOfReduced(DoubleDouble r) {
  const DoubleDouble z = Multiply(r, r);
  return Add(r, Multiply(r, Multiply(z, SumSeries(z, kSineLeadingTerms, kSineTrailingTerms))));
}

static DoubleDouble CosineOfReduced(DoubleDouble r) {
  const DoubleDouble z = Multiply(r, r);
  return Add({1.0, 0.0}, Multiply(z, SumSeries(z, kCosineLeadingTerms, kCosineTrailingTerms)));
}

double DoubleDoubleSine(double t) {
  if (t == 0.0) return t;
  if (!(std::fabs(t) < kLargestReduced)) return std::sin(t);
  int quadrant = 0;
  const DoubleDouble r = ReduceToQuadrant(t, quadrant);
  switch (quadrant) {
    case 0:
      return Rounded(SineOfReduced(r));
    case 1:
      return Rounded(CosineOfReduced(r));
    case 2:
      return -Rounded(SineOfReduced(r));
    default:
      return -Rounded(CosineOfReduced(r));
  }
}

double DoubleDoubleCosine(double t) {
  if (!(std::fabs(t) < kLargestReduced)) return std::cos(t);
  int quadrant = 0;
  const DoubleDouble r = ReduceToQuadrant(t, quadrant);
  switch (quadrant) {
    case 0:
      return Rounded(CosineOfReduced(r));
    case 1:
      return -Rounded(SineOfReduced(r));
    case 2:
      return -Rounded(CosineOfReduced(r));
    default:
      return Rounded(SineOfReduced(r));
  }
}

// A first guess at asin x for |x| <= 1/2, within a few units in the last
// place.
static double GuessArcSine(double x) {
  constexpr int kLast = sizeof kArcSineTerms / sizeof kArcSineTerms[0] - 1;
  const double z = x * x;
  double sum = kArcSineTerms[kLast];
  for (int n = kLast - 1; n >= 0; --n) sum = sum * z + kArcSineTerms[n];
  return x + x * (z * sum);
}

// asin w for |w| <= 1/2: one Newton step on sin y = w from the guess. From
// a guess within 2^-51 of y the step leaves an error of the order of its
// square, below what the double-double sine carries. The step itself is tiny,
// so the slope cos y = sqrt(1 - w^2) is needed only to double precision.
static DoubleDouble ArcSineOfSmall(DoubleDouble w) {
  const double guess = GuessArcSine(w.hi);
  const DoubleDouble miss = Add(SineOfReduced({guess, 0.0}), Negate(w));
  const double slope = std::sqrt(1.0 - w.hi * w.hi);
  return TwoSum(guess, -(miss.hi / slope));
}

// sin(acos(a) / 2) = sqrt((1 - a) / 2) for 1/2 <= a <= 1, so that asin and
// acos near 1 become asin of a value below 1/2: acos a is twice that angle,
// asin a is pi/2 less twice it.
static DoubleDouble HalfAngleSine(double a) {
  const double z = (1.0 - a) * 0.5;  // exact for a from 1/2 to 1
  if (z == 0.0) return {0.0, 0.0};
  return SquareRoot({z, 0.0});
}

double DoubleDoubleArcSine(double q) {
  const double a = std::fabs(q);
  if (!(a <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  if (q == 0.0) return q;
  const DoubleDouble angle =
      a <= 0.5 ? ArcSineOfSmall({a, 0.0}) : Add(kHalfPi, Negate(Twice(ArcSineOfSmall(HalfAngleSine(a)))));
  return q < 0.0 ? -Rounded(angle) : Rounded(angle);
}

double DoubleDoubleArcCosine(double q) {
  const double a = std::fabs(q);
  if (!(a <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  if (a <= 0.5) return Rounded(Add(kHalfPi, Negate(ArcSineOfSmall({q, 0.0}))));
  const DoubleDouble nearAxis = Twice(ArcSineOfSmall(HalfAngleSine(a)));
  return q > 0.0 ? Rounded(nearAxis) : Rounded(Add(kPi, Negate(nearAxis)));
}
