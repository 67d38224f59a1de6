#include "geometry/exact_maths.h"
#include "geometry/exact_maths_paths.h"

#include <cmath>
#include <limits>

// Each function is evaluated in two ways: a fast one (second below) that
// settles nearly every argument, and an exact one for the few whose
// rounding the fast one's error bound leaves open.
//
// The exact evaluation carries every value as a double-double: the
// unevaluated sum hi + lo with |lo| at most half a unit in the last place of
// hi, about 106 significant bits. Each operation on them is accurate to a
// few units of 2^-106; the series terms fall fast, and those small enough
// are summed in plain doubles, so a result stays within about 2^-97 of its
// size. The one rounding to double at the end then gives the correctly
// rounded result unless the exact value lies closer than that to a halfway
// point between two doubles. The tests hold the results against the C
// library over the arguments the program produces, and the fast results
// against these.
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

double ExactSine(double t) {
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

double ExactCosine(double t) {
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

double ExactArcSine(double q) {
  const double a = std::fabs(q);
  if (!(a <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  if (q == 0.0) return q;
  const DoubleDouble angle = a <= 0.5 ? ArcSineOfSmall({a, 0.0})
                                      : Add(kHalfPi, Negate(Twice(ArcSineOfSmall(HalfAngleSine(a)))));
  return q < 0.0 ? -Rounded(angle) : Rounded(angle);
}

double ExactArcCosine(double q) {
  const double a = std::fabs(q);
  if (!(a <= 1.0)) return std::numeric_limits<double>::quiet_NaN();
  if (a <= 0.5) return Rounded(Add(kHalfPi, Negate(ArcSineOfSmall({q, 0.0}))));
  const DoubleDouble nearAxis = Twice(ArcSineOfSmall(HalfAngleSine(a)));
  return q > 0.0 ? Rounded(nearAxis) : Rounded(Add(kPi, Negate(nearAxis)));
}

// The fast evaluation finds each value as a double-double from a table and
// a short series, with a bound on how far that can be from the true value;
// the bounds are derived beside the code. When every number within the
// bound rounds to the same double, that double is the correctly rounded
// result. Only otherwise, about once in a thousand calls, does the exact
// evaluation above decide. The tables hold values computed to 400 bits,
// rounded to double and the remainder rounded again.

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
// quotient. pi/128 is carried in three pieces, the first two of 34
// significant bits so that their products with n are exact; together they
// are within 2^-129 of pi/128.
constexpr double kLargestStepped = 0x1p13;
constexpr double kStepsPerRadian = 0x1.45f306dc9c883p+5;
constexpr double kStepPiece1 = 0x1.921fb5448p-6;
constexpr double kStepPiece2 = -0x1.e973dcb38p-41;
constexpr double kStepPiece3 = -0x1.9cceba3f91f19p-76;

// How far the reduced r can be from t - n pi/128 when n is not 0 (when it
// is, r is t itself).
constexpr double kReductionError = 0x1p-107;

// sin(j pi/128) for j from 0 to 64, each the nearest double and the nearest
// double to what is left: within 2^-106 of the sine.
constexpr DoubleDouble kSineSteps[65] = {
    {0.0, 0.0}, {0x1.92155f7a3667ep-6, -0x1.b1d63091a013p-64},
    {0x1.91f65f10dd814p-5, -0x1.912bd0d569a9p-61}, {0x1.2d52092ce19f6p-4, -0x1.9a088a8bf6b2cp-59},
    {0x1.917a6bc29b42cp-4, -0x1.e2718d26ed688p-60}, {0x1.f564e56a9730ep-4, 0x1.a2704729ae56dp-59},
    {0x1.2c8106e8e613ap-3, 0x1.13000a89a11ep-58}, {0x1.5e214448b3fc6p-3, 0x1.531ff779ddac6p-57},
    {0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57}, {0x1.c0b826a7e4f63p-3, -0x1.af1439e521935p-62},
    {0x1.f19f97b215f1bp-3, -0x1.42deef11da2c4p-57}, {0x1.111d262b1f677p-2, 0x1.824c20ab7aa9ap-56},
    {0x1.294062ed59f06p-2, -0x1.5d28da2c4612dp-56}, {0x1.4135c94176601p-2, 0x1.0c97c4afa2518p-56},
    {0x1.58f9a75ab1fddp-2, -0x1.efdc0d58cf62p-62}, {0x1.7088530fa459fp-2, -0x1.44b19e0864c5dp-56},
    {0x1.87de2a6aea963p-2, -0x1.72cedd3d5a61p-57}, {0x1.9ef7943a8ed8ap-2, 0x1.6da81290bdbabp-57},
    {0x1.b5d1009e15ccp-2, 0x1.5b362cb974183p-57}, {0x1.cc66e9931c45ep-2, 0x1.6850e59c37f8fp-58},
    {0x1.e2b5d3806f63bp-2, 0x1.e0d891d3c6841p-58}, {0x1.f8ba4dbf89abap-2, -0x1.2ec1fc1b776b8p-60},
    {0x1.073879922ffeep-1, -0x1.a5a014347406cp-55}, {0x1.11eb3541b4b23p-1, -0x1.ef23b69abe4f1p-55},
    {0x1.1c73b39ae68c8p-1, 0x1.b25dd267f66p-55}, {0x1.26d054cdd12dfp-1, -0x1.5da743ef3770cp-55},
    {0x1.30ff7fce17035p-1, -0x1.efcc626f74a6fp-57}, {0x1.3affa292050b9p-1, 0x1.e3e25e3954964p-56},
    {0x1.44cf325091dd6p-1, 0x1.8076a2cfdc6b3p-57}, {0x1.4e6cabbe3e5e9p-1, 0x1.3c293edceb327p-57},
    {0x1.57d69348cecap-1, -0x1.75720992bfbb2p-55}, {0x1.610b7551d2cdfp-1, -0x1.251b352ff2a37p-56},
    {0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55}, {0x1.72d0837efff96p-1, 0x1.0d4ef0f1d915cp-55},
    {0x1.7b5df226aafafp-1, -0x1.0f537acdf0ad7p-56}, {0x1.83b0e0bff976ep-1, -0x1.6f420f8ea3475p-56},
    {0x1.8bc806b151741p-1, -0x1.2c5e12ed1336dp-55}, {0x1.93a22499263fbp-1, 0x1.3d419a920df0bp-55},
    {0x1.9b3e047f38741p-1, -0x1.30ee286712474p-55}, {0x1.a29a7a0462782p-1, -0x1.128bb015df175p-56},
    {0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60}, {0x1.b090a581502p-1, -0x1.926da300ffccep-55},
    {0x1.b728345196e3ep-1, -0x1.bc69f324e6d61p-55}, {0x1.bd7c0ac6f952ap-1, -0x1.825a732ac700ap-55},
    {0x1.c38b2f180bdb1p-1, -0x1.6e0b1757c8d07p-56}, {0x1.c954b213411f5p-1, -0x1.2fb761e946603p-58},
    {0x1.ced7af43cc773p-1, -0x1.e7b6bb5ab58aep-58}, {0x1.d4134d14dc93ap-1, -0x1.4ef5295d25af2p-55},
    {0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56}, {0x1.ddb13b6ccc23cp-1, 0x1.83c37c6107db3p-55},
    {0x1.e212104f686e5p-1, -0x1.014c76c126527p-55}, {0x1.e6288ec48e112p-1, -0x1.16b56f2847754p-57},
    {0x1.e9f4156c62ddap-1, 0x1.760b1e2e3f81ep-55}, {0x1.ed740e7684963p-1, 0x1.e82c791f59cc2p-56},
    {0x1.f0a7efb9230d7p-1, 0x1.52c7adc6b4989p-56}, {0x1.f38f3ac64e589p-1, -0x1.d7bafb51f72e6p-56},
    {0x1.f6297cff75cbp-1, 0x1.562172a361fd3p-56}, {0x1.f8764fa714ba9p-1, 0x1.ab256778ffcb6p-56},
    {0x1.fa7557f08a517p-1, -0x1.7a0a8ca13571fp-55}, {0x1.fc26470e19fd3p-1, 0x1.1ec8668ecaceep-55},
    {0x1.fd88da3d12526p-1, -0x1.87df6378811c7p-55}, {0x1.fe9cdad01883ap-1, 0x1.521ecd0c67e35p-57},
    {0x1.ff621e3796d7ep-1, -0x1.c57bc2e24aa15p-57}, {0x1.ffd886084cd0dp-1, -0x1.1354d4556e4cbp-55},
    {0x1p+0, 0.0},
};

// sin r - r = r z (s3 + s5 z + s7 z^2 + s9 z^3 + ...) and
// cos r - 1 = z (-1/2 + c4 z + c6 z^2 + c8 z^3 + ...), z = r^2, sn = +-1/n!,
// cn = +-1/n!. On |r| <= R the first terms left out are below 2^-73 of the
// sine series and 2^-71 of the cosine series.
constexpr double kS3 = -0x1.5555555555555p-3;
constexpr double kS5 = 0x1.1111111111111p-7;
constexpr double kS7 = -0x1.a01a01a01a01ap-13;
constexpr double kS9 = 0x1.71de3a556c734p-19;
constexpr double kC4 = 0x1.5555555555555p-5;
constexpr double kC6 = -0x1.6c16c16c16c17p-10;
constexpr double kC8 = 0x1.a01a01a01a01ap-16;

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
  constexpr double kRoundingShift = 0x1.8p52;
  const double n = (t * kStepsPerRadian + kRoundingShift) - kRoundingShift;
  steps = static_cast<unsigned>(static_cast<int>(n));
  const double head = t - n * kStepPiece1;
  const DoubleDouble upper = TwoSum(head, -n * kStepPiece2);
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

// sqrt x for x.hi > 0 and |x.lo| <= 2^-52 x.hi, within 2^-103 of the root:
// one Newton step from the rounded root s, whose square is exact as a
// double-double, and whose difference x.hi - s^2 is exact too (the two lie
// within a factor of two).
static DoubleDouble SquareRoot(DoubleDouble x) {
  const double root = std::sqrt(x.hi);
  const DoubleDouble square = TwoProduct(root, root);
  return FastTwoSum(root, (((x.hi - square.hi) - square.lo) + x.lo) / (2.0 * root));
}

// The angles asin(j/64) for j from 0 to 32, with their cosines
// sqrt(1 - (j/64)^2), each to within 2^-106 as above.
struct ArcSineStep {
  DoubleDouble angle;
  DoubleDouble cosine;
};

constexpr ArcSineStep kArcSineSteps[33] = {
    {{0.0, 0.0}, {0x1p+0, 0.0}},
    {{0x1.0002aabdde94cp-6, 0x1.130cd26cdfa37p-62}, {0x1.ffefffbffdfffp-1, -0x1.003802a02101bp-55}},
    {{0x1.000aabde0b9c8p-5, 0x1.d6d94551be3e9p-61}, {0x1.ffbffbff7fecp-1, -0x1.c05410835ab2ep-56}},
    {{0x1.8024091fdb0a9p-5, 0x1.80650020adbcap-60}, {0x1.ff6febba4bfeap-1, 0x1.d6d4ea9aa5695p-57}},
    {{0x1.002abde953619p-4, 0x1.182e2dc6ddeedp-58}, {0x1.feffbfdfebf1fp-1, 0x1.5dee51994f18bp-55}},
    {{0x1.405390240e6fdp-4, 0x1.1ed0159037972p-58}, {0x1.fe6f634576477p-1, -0x1.0f8806016f092p-60}},
    {{0x1.809092913e52ep-4, 0x1.cf6b1f9befb16p-60}, {0x1.fdbeba917c3f5p-1, 0x1.2c0681a46a556p-55}},
    {{0x1.c0e5e80f7172dp-4, 0x1.d8eeba8bc003p-58}, {0x1.fceda421efdb5p-1, -0x1.64fa09c1806ebp-59}},
    {{0x1.00abe0c129e1ep-3, 0x1.7ceb0ee49d42ap-60}, {0x1.fbfbf7ebc755fp-1, -0x1.b2a94084da0b6p-55}},
    {{0x1.20f530308cc2p-3, -0x1.ed63934b583b4p-57}, {0x1.fae987541497fp-1, 0x1.99878449315f4p-55}},
    {{0x1.41510cb011423p-3, -0x1.15d675180eda8p-58}, {0x1.f9b61d023725p-1, 0x1.d3ca3915d1a44p-55}},
    {{0x1.61c1ab9d55d3p-3, -0x1.95a37debb0f64p-57}, {0x1.f8617caabd6f6p-1, 0x1.cd851109c4193p-56}},
    {{0x1.82494ed0e78fcp-3, -0x1.443c2697a7d2fp-57}, {0x1.f6eb62d27730dp-1, -0x1.401d95ca1ce34p-55}},
    {{0x1.a2ea462b4998ep-3, -0x1.51d494caa9d7p-57}, {0x1.f553848924e81p-1, 0x1.7377b3e691f21p-56}},
    {{0x1.c3a6f13aae84bp-3, -0x1.7739d10fe8bc1p-57}, {0x1.f3998f1b1886cp-1, 0x1.6b699b6f7882ep-55}},
    {{0x1.e481c0fce7134p-3, 0x1.c9bcb7ab7132bp-62}, {0x1.f1bd27b9002c4p-1, 0x1.56e59d2cf3bc3p-56}},
    {{0x1.02be9ce0b87cdp-2, 0x1.e5d09da2e0f04p-58}, {0x1.efbdeb14f4edap-1, -0x1.3a145fe1be078p-55}},
    {{0x1.134dfa9805147p-2, -0x1.bbe27a4ac52e2p-56}, {0x1.ed9b6cf3c4663p-1, 0x1.9c03e66f9aa9ep-59}},
    {{0x1.23f0523c5dc2bp-2, 0x1.4fc2674a3d6b2p-59}, {0x1.eb5537b1434dap-1, -0x1.c180d47e8730cp-55}},
    {{0x1.34a709597aab1p-2, -0x1.70f1371722985p-56}, {0x1.e8eacbb64891p-1, -0x1.2ce442f780a3ap-55}},
    {{0x1.457393b90e2aap-2, 0x1.b1f64d329fe98p-56}, {0x1.e65b9edeba38ep-1, -0x1.bb73251e8c364p-57}},
    {{0x1.565774cb66f02p-2, -0x1.c537759c5cce1p-56}, {0x1.e3a71bcdd63dep-1, -0x1.1a64806c8541cp-55}},
    {{0x1.675441329986ep-2, 0x1.d027ed2bb2edap-56}, {0x1.e0cca12e97895p-1, -0x1.316d1acdf7b57p-55}},
    {{0x1.786ba074fef93p-2, -0x1.73b1910f90a93p-56}, {0x1.ddcb80ddc085bp-1, -0x1.bdfd75fd78bd9p-57}},
    {{0x1.899f4edc962d3p-2, 0x1.3e919701b7c6dp-60}, {0x1.daa2fefaae1d8p-1, -0x1.3fe0e03f44594p-58}},
    {{0x1.9af11f89ba61cp-2, 0x1.a884c2416dce8p-56}, {0x1.d75250db9c792p-1, 0x1.1e2779b1d293dp-55}},
    {{0x1.ac62fec0b2a92p-2, 0x1.cb9f9a052f11fp-56}, {0x1.d3d89be176072p-1, 0x1.54fe1c5f17367p-56}},
    {{0x1.bdf6f47ae6904p-2, 0x1.e7bfe76547424p-56}, {0x1.d034f42698214p-1, 0x1.49958a3293ba5p-55}},
    {{0x1.cfaf27460fe9fp-2, -0x1.8bf75f355f723p-57}, {0x1.cc665b0328622p-1, -0x1.1baa4d369f814p-55}},
    {{0x1.e18ddf7da106bp-2, -0x1.58029cecb4d7bp-58}, {0x1.c86bbd609a26p-1, -0x1.12db7fe324653p-57}},
    {{0x1.f3958aecddef4p-2, -0x1.fc135930a7786p-58}, {0x1.c443f1d4d22afp-1, -0x1.dea6ecd25e5e4p-57}},
    {{0x1.02e46075785a1p-1, 0x1.d1c9139aa7a36p-56}, {0x1.bfedb67be13b3p-1, -0x1.d0bbeb53fe173p-55}},
    {{0x1.0c152382d7366p-1, -0x1.ee6913347c2a6p-55}, {0x1.bb67ae8584caap-1, 0x1.cec95d0b5c1e3p-55}},
};

// asin d = d + d z (a1 + a2 z + a3 z^2 + a4 z^3 + ...), z = d^2,
// an = (2n)! / (4^n (n!)^2 (2n+1)). The terms are positive and fall by more
// than z from one to the next, so on |d| <= 0.00903 those left out add up
// to below 2^-73 of d.
constexpr double kA1 = 0x1.5555555555555p-3;
constexpr double kA2 = 0x1.3333333333333p-4;
constexpr double kA3 = 0x1.6db6db6db6db7p-5;
constexpr double kA4 = 0x1.f1c71c71c71c7p-6;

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
  const DoubleDouble angle =
      a <= 0.5 ? FastArcSineOfSmallRatio(a) : LessScaled(kHalfPi, 2.0, FastHalfAngleArcSine(a));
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

double Sine(double t) {
  double result = 0.0;
  return FastSine(t, result) ? result : ExactSine(t);
}

double Cosine(double t) {
  double result = 0.0;
  return FastCosine(t, result) ? result : ExactCosine(t);
}

double ArcSine(double q) {
  double result = 0.0;
  return FastArcSine(q, result) ? result : ExactArcSine(q);
}

double ArcCosine(double q) {
  double result = 0.0;
  return FastArcCosine(q, result) ? result : ExactArcCosine(q);
}
