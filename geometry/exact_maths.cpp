#include "geometry/exact_maths.h"

#include <cmath>
#include <limits>

// Every value below is carried as a double-double: the unevaluated sum
// hi + lo with |lo| at most half a unit in the last place of hi, about 106
// significant bits. Each operation on them is accurate to a few units of
// 2^-106; the series terms fall fast, and those small enough are summed in
// plain doubles, so a result stays within about 2^-97 of its size. The one
// rounding to double at the end then gives the correctly rounded result
// unless the exact value lies closer than that to a halfway point between
// two doubles. The tests hold the results against the C library over the
// arguments the program produces.
//
// All of it relies on each + - * / and sqrt being rounded to nearest once,
// as IEEE arithmetic does on SSE2: no fused multiply-add (the build turns
// contraction off) and no x87 extended precision.
struct DoubleDouble {
  double hi;
  double lo;
};

// The constants were derived from pi computed to 600 bits with Machin's
// formula, and from the exact rational coefficients of the series.

// pi/2 in five pieces. The first four have 33 significant bits, so their
// products with a quadrant count below 2^20 are exact; together the pieces
// carry pi/2 to about 2^-190.
constexpr double kHalfPiPiece1 = 0x1.921fb544p+0;
constexpr double kHalfPiPiece2 = 0x1.0b4611a6p-34;
constexpr double kHalfPiPiece3 = 0x1.3198a2ep-69;
constexpr double kHalfPiPiece4 = 0x1.b839a252p-104;
constexpr double kHalfPiPiece5 = 0x1.27044533e63ap-142;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr DoubleDouble kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DoubleDouble kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

// Below this the quadrant count stays below 2^20, as the reduction needs.
// Larger arguments, far beyond anything the program computes, go to the C
// library.
constexpr double kLargestReduced = 0x1p20;

// sin r = r + r * z * (c1 + c2 z + ...), z = r^2, cn = (-1)^n / (2n+1)!,
// on |r| <= pi/4 + a little. The leading terms need double-double; from the
// sixth on a term is so small against the first that double precision
// suffices. The first term left out is below 2^-120 of r.
constexpr DoubleDouble kSineLeadingTerms[] = {
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},   // 3!
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},     // 5!
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},  // 7!
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6cp-73},     // 9!
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},   // 11!
};
constexpr double kSineTrailingTerms[] = {
    0x1.6124613a86d09p-33,   // 13!
    -0x1.ae7f3e733b81fp-41,  // 15!
    0x1.952c77030ad4ap-49,   // 17!
    -0x1.2f49b46814157p-57,  // 19!
    0x1.71b8ef6dcf572p-66,   // 21!
    -0x1.761b41316381ap-75,  // 23!
    0x1.3f3ccdd165fa9p-84,   // 25!
    -0x1.d1ab1c2dccea3p-94,  // 27!
    0x1.259f98b4358adp-103,  // 29!
};

// cos r = 1 + z * (d1 + d2 z + ...), dn = (-1)^n / (2n)!, split the same
// way; the first term left out is below 2^-128.
constexpr DoubleDouble kCosineLeadingTerms[] = {
    {-0x1p-1, 0.0},                                   // 2!
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},    // 4!
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},  // 6!
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},   // 8!
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76}, // 10!
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},  // 12!
};
constexpr double kCosineTrailingTerms[] = {
    -0x1.93974a8c07c9dp-37,  // 14!
    0x1.ae7f3e733b81fp-45,   // 16!
    -0x1.6827863b97d97p-53,  // 18!
    0x1.e542ba4020225p-62,   // 20!
    -0x1.0ce396db7f853p-70,  // 22!
    0x1.f2cf01972f578p-80,   // 24!
    -0x1.88e85fc6a4e5ap-89,  // 26!
    0x1.0a18a2635085dp-98,   // 28!
    -0x1.3932c5047d60ep-108, // 30!
};

// asin x = x + x * z * (a1 + a2 z + ...), an = (2n)! / (4^n (n!)^2 (2n+1)),
// in plain doubles: only the first guess is taken from it. On |x| <= 1/2 the
// terms left out add up to below 2^-58 of the result.
constexpr double kArcSineTerms[] = {
    0x1.5555555555555p-3, 0x1.3333333333333p-4, 0x1.6db6db6db6db7p-5, 0x1.f1c71c71c71c7p-6,
    0x1.6e8ba2e8ba2e9p-6, 0x1.1c4ec4ec4ec4fp-6, 0x1.c99999999999ap-7, 0x1.7a87878787878p-7,
    0x1.3fde50d79435ep-7, 0x1.12ef3cf3cf3cfp-7, 0x1.df3bd37a6f4dfp-8, 0x1.a6863d70a3d71p-8,
    0x1.782dda12f684cp-8, 0x1.51ba308d3dcb1p-8, 0x1.31683bdef7bdfp-8, 0x1.15ee9d45d1746p-8,
    0x1.fcaf8fb6db6dbp-9, 0x1.d3d2a8e0dd67dp-9, 0x1.b026f57b13b14p-9, 0x1.90cb77f60c7cep-9,
    0x1.750de64d7d05fp-9, 0x1.5c5f56efaaaabp-9, 0x1.464c0950f7d47p-9, 0x1.3275586c5f2fp-9,
};

// s + e = a + b exactly.
static DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  return {s, (a - (s - bPart)) + (b - bPart)};
}

// The same when |a| >= |b| or a is 0.
static DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a = hi + lo with at most 26 significant bits in each, so that products of
// the halves are exact.
static DoubleDouble Split(double a) {
  const double scaled = 0x1.0000002p27 * a;  // 2^27 + 1
  const double hi = scaled - (scaled - a);
  return {hi, a - hi};
}

// p + e = a * b exactly.
static DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const DoubleDouble x = Split(a);
  const DoubleDouble y = Split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

static DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble high = TwoSum(a.hi, b.hi);
  const DoubleDouble low = TwoSum(a.lo, b.lo);
  const DoubleDouble sum = FastTwoSum(high.hi, high.lo + low.hi);
  return FastTwoSum(sum.hi, sum.lo + low.lo);
}

static DoubleDouble Negate(DoubleDouble a) { return {-a.hi, -a.lo}; }

static DoubleDouble Twice(DoubleDouble a) { return {2.0 * a.hi, 2.0 * a.lo}; }

static DoubleDouble Multiply(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

static DoubleDouble MultiplyByDouble(DoubleDouble a, double b) {
  const DoubleDouble p = TwoProduct(a.hi, b);
  return FastTwoSum(p.hi, p.lo + a.lo * b);
}

static double Rounded(DoubleDouble a) { return a.hi + a.lo; }

// t = k * pi/2 + r with |r| at most a little above pi/4; quadrant is k mod 4.
static DoubleDouble ReduceToQuadrant(double t, int& quadrant) {
  // Adding and taking away 1.5 * 2^52 rounds to the nearest whole number.
  constexpr double kRoundingShift = 0x1.8p52;
  const double k = (t * kTwoOverPi + kRoundingShift) - kRoundingShift;
  quadrant = static_cast<int>(k) & 3;
  // t and k times the first piece lie within a factor of two of each other
  // (or k is 0), so their difference is exact; so are the products of the
  // next three pieces.
  const double head = t - k * kHalfPiPiece1;
  const DoubleDouble upper = TwoSum(head, -k * kHalfPiPiece2);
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

double Sine(double t) {
  if (t == 0.0) return t;
  if (!(std::fabs(t) < kLargestReduced)) return std::sin(t);
  int quadrant = 0;
  const DoubleDouble r = ReduceToQuadrant(t, quadrant);
  switch (quadrant) {
    case 0: return Rounded(SineOfReduced(r));
    case 1: return Rounded(CosineOfReduced(r));
    case 2: return -Rounded(SineOfReduced(r));
    default: return -Rounded(CosineOfReduced(r));
  }
}

double Cosine(double t) {
  if (!(std::fabs(t) < kLargestReduced)) return std::cos(t);
  int quadrant = 0;
  const DoubleDouble r = ReduceToQuadrant(t, quadrant);
  switch (quadrant) {
    case 0: return Rounded(CosineOfReduced(r));
    case 1: return -Rounded(SineOfReduced(r));
    case 2: return -Rounded(CosineOfReduced(r));
    default: return Rounded(SineOfReduced(r));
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
  const double root = std::sqrt(z);
  const DoubleDouble square = TwoProduct(root, root);
  return FastTwoSum(root, ((z - square.hi) - square.lo) / (2.0 * root));
}

double ArcSine(double q) {
  const double a = std::fabs(q);
  if (!(a <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  if (q == 0.0) return q;
  const DoubleDouble angle = a <= 0.5 ? ArcSineOfSmall({a, 0.0})
                                      : Add(kHalfPi, Negate(Twice(ArcSineOfSmall(HalfAngleSine(a)))));
  return q < 0.0 ? -Rounded(angle) : Rounded(angle);
}

double ArcCosine(double q) {
  const double a = std::fabs(q);
  if (!(a <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  if (a <= 0.5) return Rounded(Add(kHalfPi, Negate(ArcSineOfSmall({q, 0.0}))));
  const DoubleDouble nearAxis = Twice(ArcSineOfSmall(HalfAngleSine(a)));
  return q > 0.0 ? Rounded(nearAxis) : Rounded(Add(kPi, Negate(nearAxis)));
}
