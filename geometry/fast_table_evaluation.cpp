// The fast evaluation of correctly_rounded_paths.h, from tables and a
// short series, with a bound on its error.
#include <cmath>

#include "geometry/correctly_rounded_paths.h"
#include "geometry/double_double.h"
#include "geometry/maths_tables.h"

// The fast evaluation finds each value as a double-double from a table and
// a short series, with a bound on how far that can be from the true value;
// the bounds are derived beside the code. When every number within the
// bound rounds to the same double, that double is the correctly rounded
// result. Only otherwise, about once in a thousand calls, does the
// double-double evaluation decide.

// True when every number within `bound` of y.hi + y.lo rounds to y.hi, for
// y normalised (y.hi + y.lo rounding to y.hi). Rounding to nearest is
// monotonic, so the whole interval rounds to y.hi when both ends do. The
// ends are rounded in two steps, y.lo +- bound first; the bounds below
// exceed the errors they cover by far more than that step can lose (below
// 2^-105 of y.hi).
static bool RoundsToHigh(DoubleDouble y, double bound) {
  return y.hi + (y.lo + bound) == y.hi && y.hi + (y.lo - bound) == y.hi;
}

// Below 2^-27 in size sin t and asin t round to t, and cos t to 1: the next
// term of their series is below half a step between doubles there.
constexpr double kSmallestInSeries = 0x1p-27;

// t = n pi/128 + r, |r| <= pi/256 (1 + 2^-31) =: R, for |t| < 2^13 (so that
// |n| < 2^19). n is t * 128/pi rounded, to within 1/2 + 2^-33 of the exact
// quotient.
constexpr double kLargestStepped = 0x1p13;

// How far the reduced r can be from t - n pi/128 when n is not 0 (when it
// is, r is t itself).
constexpr double kReductionError = 0x1p-107;

// sin r - r = r z (s3 + s5 z + s7 z^2 + s9 z^3 + ...) and
// cos r - 1 = z (-1/2 + c4 z + c6 z^2 + c8 z^3 + ...), z = r^2, sn = +-1/n!,
// cn = +-1/n!: the high parts of the double-double series' first terms. On
// |r| <= R the first terms left out are below 2^-73 of the sine series and
// 2^-71 of the cosine series.
constexpr double kS3 = kSineLeadingTerms[0].hi;
constexpr double kS5 = kSineLeadingTerms[1].hi;
constexpr double kS7 = kSineLeadingTerms[2].hi;
constexpr double kS9 = kSineLeadingTerms[3].hi;
constexpr double kC4 = kCosineLeadingTerms[1].hi;
constexpr double kC6 = kCosineLeadingTerms[2].hi;
constexpr double kC8 = kCosineLeadingTerms[3].hi;

// The error of the sine and cosine below, against their size. The
// derivation finds 3.5 * 2^-64; twice that leaves room for the rounding of
// the bound itself and for any slack in the count.
constexpr double kSineBound = 0x1p-61;

// t less n pi/128 as a normalised double-double; `steps` is n modulo 2^32.
// n is t * 128/pi rounded by adding and taking away 1.5 * 2^52. When n is
// not 0, |t| > 2^-7, so t is a multiple of a power of two from 2^-59 up,
// and so is n times the first piece (a multiple of 2^-39); their difference,
// below 2^-6, is then exact. So is the product with the second piece, and
// the sum of the two is kept whole. Only the product with the third piece
// (below 2^-56) and its sum are rounded, by less than 2^-109; with the
// 2^-110 by which the pieces miss n pi/128 that stays below 2^-107.
static DoubleDouble ReduceToStep(double t, unsigned& steps) {
  const double n = NearestWhole(t * kStepsPerRadian);
  steps = static_cast<unsigned>(static_cast<int>(n));
  const DoubleDouble upper = LessTwoPieces(t, n, kStepPiece1, kStepPiece2);
  return TwoSum(upper.hi, upper.lo - n * kStepPiece3);
}

// a cos r + b sin r =: V for |r| <= R, with (a, b) the sine and cosine of a
// step angle j pi/128, or its cosine and negated sine. Written as
//   a + b r + [b (sin r - r) + a (cos r - 1)],
// the first two terms in double-double, the bracket in double. Against M =
// |V| (when j > 0, V is at least sin(pi/128 - R), so |a| <= 2 M and
// |b r| <= 1.00003 M; when j is 0, a is 0 or 1 and the same holds), with
// u = 2^-53 the relative rounding error of one operation:
// - z = r.hi^2 is within 3u of r^2 (one rounding; r.lo is below u r.hi).
// - The cosine series is within 5u of cos r - 1 (z, the last addition and
//   the product; the terms after -1/2 are below 2^-16 of it), and the
//   series is at most R^2/2 < 2^-13.69: 5u * 2^-13.69 |a|. Times a.hi adds
//   2u * 2^-13.69 (the product and the dropped a.lo): 7u * 2^-13.69 |a| =
//   2^-63.88 |a|.
// - The sine series is within 8u of sin r - r (4u in r.hi z against r^3,
//   2u in the sum, 2u in the products), and is at most |r| R^2/6 <
//   2^-15.28 |r|; with the product by b.hi, 10u: 2^-64.96 |b r|.
// - Adding the bracket's two terms, and adding the bracket to the low
//   parts, round by 2u * (2^-13.69 |a| + 2^-15.28 |b r|).
// - The low parts of a, of b r and of the sum a.hi + (b r).hi are each
//   below u of their terms, and the rounding of their sums, the dropped
//   b.lo r.lo and the table errors stay below 2^-100 (|a| + |b r|).
// In all below 1.4 * 2^-64 |a| + 0.62 * 2^-64 |b r| < 3.5 * 2^-64 M.
static DoubleDouble Rotated(DoubleDouble a, DoubleDouble b, DoubleDouble r) {
  const double z = r.hi * r.hi;
  const double sineSeries = r.hi * (z * (kS3 + z * (kS5 + z * (kS7 + z * kS9))));
  const double cosineSeries = z * (-0.5 + z * (kC4 + z * (kC6 + z * kC8)));
  const DoubleDouble product = TwoProduct(b.hi, r.hi);
  // |a.hi| >= |product.hi| (a is at least sin(pi/128) unless it is 0), and
  // the low terms are far below the high ones, so both sums are exact.
  const DoubleDouble head = FastTwoSum(a.hi, product.hi);
  const double bracket = b.hi * sineSeries + a.hi * cosineSeries;
  const double low = (head.lo + product.lo) + ((b.hi * r.lo + b.lo * r.hi) + a.lo);
  return FastTwoSum(head.hi, bracket + low);
}

// sin(n pi/128 + r) with r off by at most `reductionError`, n given modulo
// 2^32 as `steps`: j = n mod 64 picks the step angle within the quadrant,
// the quadrant (n / 64) mod 4 which of sin, cos, -sin, -cos of
// j pi/128 + r. Since V changes no faster than r, the reduction's error
// adds to the bound as it is. False when the bound leaves the rounding
// open.
static bool FastSineOfSteps(DoubleDouble r, unsigned steps, double reductionError, double& result) {
  const unsigned j = steps & 63;
  const unsigned quadrant = (steps >> 6) & 3;
  const DoubleDouble sine = kSineSteps[j];
  const DoubleDouble cosine = kSineSteps[64 - j];
  const DoubleDouble y = (quadrant & 1) != 0 ? Rotated(cosine, Negate(sine), r) : Rotated(sine, cosine, r);
  if (!RoundsToHigh(y, kSineBound * std::fabs(y.hi) + reductionError)) return false;
  result = (quadrant & 2) != 0 ? -y.hi : y.hi;
  return true;
}

// asin d = d + d z (a1 + a2 z + a3 z^2 + a4 z^3 + ...), z = d^2,
// an = (2n)! / (4^n (n!)^2 (2n+1)). The terms are positive and fall by more
// than z from one to the next, so on |d| <= 0.00903 those left out add up
// to below 2^-73 of d.
constexpr double kA1 = kArcSineTerms[0];
constexpr double kA2 = kArcSineTerms[1];
constexpr double kA3 = kArcSineTerms[2];
constexpr double kA4 = kArcSineTerms[3];

// asin v for 0 <= v <= 1/2, v = v.hi + v.lo, given 1 - v^2 to within
// 2^-103: with j/64 the table point nearest v and a = asin(j/64),
//   asin v = a + asin d,  d = sin(asin v - a) = v cos a - sqrt(1 - v^2) j/64.
// |v - j/64| <= 1/128 (1 + 2^-46), so |d| <= |asin v - a| <= 0.00903, and
// |d| <= 1.0004 asin v. Against y = asin v, with u = 2^-53:
// - When j > 0 (v >= 1/128), d is formed from exact products and sums but
//   for terms below 2^-52; with the error of the root (2^-103) it is within
//   2^-101, below 2^-94 y. When j is 0, d is v itself.
// - The series term is within 8.2u of asin d - d (4u in d.hi z against
//   d^3, d.lo being dropped; 2u in the sum and its first coefficient, 2u in
//   the products, the rest far smaller) and at most 2^-16.17 |d|: 2^-66.13
//   |d|. Adding it to the low parts rounds by u 2^-16.17 |d| = 2^-69.17 |d|.
// - The low parts of a, of d and of the sum a.hi + d.hi are each below u of
//   their terms; the rounding of their sums and the table error stay below
//   2^-102 y.
// In all below 0.26 * 2^-64 y.
static DoubleDouble FastArcSineOfSmall(DoubleDouble v, DoubleDouble oneLessSquare) {
  const int j = static_cast<int>(v.hi * 64.0 + 0.5);
  DoubleDouble d = v;
  if (j > 0) {
    const DoubleDouble root = SquareRoot(oneLessSquare);
    const double sine = j / 64.0;
    const DoubleDouble cosine = kArcSineSteps[j].cosine;
    const DoubleDouble vCosine = TwoProduct(v.hi, cosine.hi);
    const DoubleDouble rootSine = TwoProduct(root.hi, sine);
    const DoubleDouble difference = TwoSum(vCosine.hi, -rootSine.hi);
    const double low = (vCosine.lo - rootSine.lo) + ((v.hi * cosine.lo + v.lo * cosine.hi) - root.lo * sine);
    d = TwoSum(difference.hi, difference.lo + low);
  }
  const double z = d.hi * d.hi;
  const double series = d.hi * (z * (kA1 + z * (kA2 + z * (kA3 + z * kA4))));
  const DoubleDouble angle = kArcSineSteps[j].angle;
  // a is 0 or at least asin(1/64) > |d|, and the rest is far smaller.
  const DoubleDouble head = FastTwoSum(angle.hi, d.hi);
  return FastTwoSum(head.hi, series + ((head.lo + angle.lo) + d.lo));
}

// The error of the arc functions below, against their size: asin of a
// small value is within 0.26 * 2^-64 of its size, and the forms built on it
// at most double that (pi/2 - 2 y is at least pi/6 where 2 y is at most
// pi/3), plus below 2^-100 from pi and the sums. The bound leaves room
// for the rest as above.
constexpr double kArcBound = 0x1p-63;

// asin v for 1/2 < |q| <= 1 by the half angle: v = sqrt((1 - |q|) / 2) (the
// quotient exact, its root within 2^-103), with 1 - v^2 = 1 - (1 - |q|)/2
// kept whole. Before the root, |q| = 1 gives v = 0.
static DoubleDouble FastHalfAngleArcSine(double a) {
  const double z = (1.0 - a) * 0.5;
  if (z == 0.0) return {0.0, 0.0};
  return FastArcSineOfSmall(SquareRoot({z, 0.0}), TwoSum(1.0, -z));
}

// asin q for |q| <= 1/2 as above, 1 - q^2 from the exact square.
static DoubleDouble FastArcSineOfSmallRatio(double q) {
  const DoubleDouble square = TwoProduct(q, q);
  const DoubleDouble oneLess = TwoSum(1.0, -square.hi);
  return FastArcSineOfSmall({q, 0.0}, {oneLess.hi, oneLess.lo - square.lo});
}

// c - scale * y for a double-double constant c (pi/2 or pi) at least the
// size of scale * y; `scale` is 1, -1 or 2.
static DoubleDouble LessScaled(DoubleDouble c, double scale, DoubleDouble y) {
  const DoubleDouble head = FastTwoSum(c.hi, -scale * y.hi);
  return FastTwoSum(head.hi, (head.lo + c.lo) - scale * y.lo);
}

// The fast evaluations: true with the correctly rounded result, false for
// the few arguments whose rounding the bound leaves open and for those
// outside the range handled (|t| >= 2^13, |q| > 1, not a number).
bool FastSine(double t, double& result) {
  const double size = std::fabs(t);
  if (size < kSmallestInSeries) {
    result = t;
    return true;
  }
  if (!(size < kLargestStepped)) return false;
  unsigned steps = 0;
  const DoubleDouble r = ReduceToStep(t, steps);
  return FastSineOfSteps(r, steps, steps == 0 ? 0.0 : kReductionError, result);
}

bool FastCosine(double t, double& result) {
  const double size = std::fabs(t);
  if (size < kSmallestInSeries) {
    result = 1.0;
    return true;
  }
  if (!(size < kLargestStepped)) return false;
  unsigned steps = 0;
  const DoubleDouble r = ReduceToStep(t, steps);
  return FastSineOfSteps(r, steps + 64, steps == 0 ? 0.0 : kReductionError, result);
}

bool FastArcSine(double q, double& result) {
  const double a = std::fabs(q);
  if (a < kSmallestInSeries) {
    result = q;
    return true;
  }
  if (!(a <= 1.0)) return false;
  const DoubleDouble angle = a <= 0.5 ? FastArcSineOfSmallRatio(a) : LessScaled(kHalfPi, 2.0, FastHalfAngleArcSine(a));
  if (!RoundsToHigh(angle, kArcBound * angle.hi)) return false;
  result = q < 0.0 ? -angle.hi : angle.hi;
  return true;
}

// acos q = pi/2 - q - q^3/6 - ... is within 2^-59 of pi/2 for |q| below
// 2^-60, and pi/2 is 2^-54.2 from the nearest halfway point between doubles.
constexpr double kSmallestArcCosineRatio = 0x1p-60;

bool FastArcCosine(double q, double& result) {
  const double a = std::fabs(q);
  if (a < kSmallestArcCosineRatio) {
    result = kHalfPi.hi;
    return true;
  }
  if (!(a <= 1.0)) return false;
  DoubleDouble angle;
  if (a <= 0.5) {
    angle = LessScaled(kHalfPi, q < 0.0 ? -1.0 : 1.0, FastArcSineOfSmallRatio(a));
  } else if (q > 0.0) {
    angle = Twice(FastHalfAngleArcSine(a));
  } else {
    angle = LessScaled(kPi, 2.0, FastHalfAngleArcSine(a));
  }
  if (!RoundsToHigh(angle, kArcBound * angle.hi)) return false;
  result = angle.hi;
  return true;
}
