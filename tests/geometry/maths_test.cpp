#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "geometry/correctly_rounded.h"
#include "geometry/correctly_rounded_paths.h"
#include "geometry/planar_angle.h"
#include "tests/support/float_bits.h"

// The reference is the C library of the Linux build. It rounds about one
// result in ten thousand the wrong way in the last bit of the double (the
// cases pinned below are some); the program rounds every one of these
// results to single before it uses it, and there the two must agree
// everywhere: the picture is the one any correctly rounding library would
// give.

namespace {

uint64_t DoubleBits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float SingleFromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

testing::AssertionResult SameDouble(double actual, double expected) {
  if (DoubleBits(actual) == DoubleBits(expected)) return testing::AssertionSuccess();
  char text[96];
  std::snprintf(text, sizeof text, "%a, expected %a", actual, expected);
  return testing::AssertionFailure() << text;
}

bool WithinOneStep(double a, double b) { return a == b || std::nextafter(a, b) == b; }

// What a comparison over a range of arguments found, against the library
// or, for the fast evaluation, against the double-double one.
struct Tally {
  uint64_t arguments = 0;
  uint64_t evaluations = 0;       // of the fast evaluation
  uint64_t unsettled = 0;         // of those, left to the double-double evaluation
  uint64_t doublesDiffering = 0;  // double results not the reference's
  uint64_t beyondOneStep = 0;     // of those, more than one step from it
  uint64_t singlesDiffering = 0;  // of those, different still as the program uses them
  std::string firstFault;

  // A double result that is not the reference's; `fault` says whether that
  // is one, and the first fault is kept to be shown.
  void Note(bool fault, bool singleDiffers, const char* what, double argument, double ours, double reference) {
    ++doublesDiffering;
    if (!WithinOneStep(ours, reference)) ++beyondOneStep;
    if (singleDiffers) ++singlesDiffering;
    if (fault && firstFault.empty()) {
      char text[160];
      std::snprintf(text, sizeof text, "%s(%a): %a, reference %a", what, argument, ours, reference);
      firstFault = text;
    }
  }

  void Add(const Tally& other) {
    arguments += other.arguments;
    evaluations += other.evaluations;
    unsettled += other.unsettled;
    doublesDiffering += other.doublesDiffering;
    beyondOneStep += other.beyondOneStep;
    singlesDiffering += other.singlesDiffering;
    if (firstFault.empty()) firstFault = other.firstFault;
  }
};

// Against the library a difference is a fault when it shows in the single
// the program uses or lies more than one step away.
void NoteLibraryDifference(Tally& tally, bool singleDiffers, const char* what, double argument, double ours,
                           double library) {
  tally.Note(singleDiffers || !WithinOneStep(ours, library), singleDiffers, what, argument, ours, library);
}

// The rotation takes the sine and cosine of t = double(s) * radians factor,
// s a single from 0 to 720 (a bearing plus a turn); each result is rounded
// to single. Every step-th s from `first` up.
Tally CompareRotationArguments(uint32_t first, uint32_t step) {
  Tally tally;
  const uint32_t last = FloatBits(720.0f);
  for (uint64_t bits = first; bits <= last; bits += step) {
    const double t = static_cast<double>(SingleFromBits(static_cast<uint32_t>(bits))) * kRadiansPerDegree;
    ++tally.arguments;
    const double sine = Sine(t), librarySine = std::sin(t);
    const double cosine = Cosine(t), libraryCosine = std::cos(t);
    if (DoubleBits(sine) != DoubleBits(librarySine)) {
      NoteLibraryDifference(tally, FloatBits(static_cast<float>(sine)) != FloatBits(static_cast<float>(librarySine)),
                            "Sine", t, sine, librarySine);
    }
    if (DoubleBits(cosine) != DoubleBits(libraryCosine)) {
      NoteLibraryDifference(tally,
                            FloatBits(static_cast<float>(cosine)) != FloatBits(static_cast<float>(libraryCosine)),
                            "Cosine", t, cosine, libraryCosine);
    }
  }
  return tally;
}

// The bearing's eight forms, offset + sign * degrees(arc), rounded to single
// only at the end; the arc sine forms first.
void BearingForms(double arcSine, double arcCosine, float forms[8]) {
  const double a = arcSine * 180.0 / kNineDecimalPi;
  const double c = arcCosine * 180.0 / kNineDecimalPi;
  const double values[8] = {a, 180.0 - a, a + 180.0, 360.0 - a, 90.0 - c, c + 90.0, 270.0 - c, c + 270.0};
  for (int i = 0; i < 8; ++i) forms[i] = static_cast<float>(values[i]);
}

// The bearing takes asin and acos of q, a single from 0 to 1 (a length
// ratio), and keeps only the single-precision bearing made from them. The
// arc sine forms serve the steep half (q up to 1/sqrt 2), the arc cosine
// forms the flat half; outside its half a form can cancel (90 - degrees(acos
// q) near q = 0), and there it is never used.
constexpr double kSteepestArcCosineRatio = 0.70;
constexpr double kFlattestArcSineRatio = 0.71;

Tally CompareBearingArguments(uint32_t first, uint32_t step) {
  Tally tally;
  const uint32_t last = FloatBits(1.0f);
  for (uint64_t bits = first; bits <= last; bits += step) {
    const double q = static_cast<double>(SingleFromBits(static_cast<uint32_t>(bits)));
    ++tally.arguments;
    const double arcSine = ArcSine(q), libraryArcSine = std::asin(q);
    const double arcCosine = ArcCosine(q), libraryArcCosine = std::acos(q);
    if (DoubleBits(arcSine) == DoubleBits(libraryArcSine) && DoubleBits(arcCosine) == DoubleBits(libraryArcCosine)) {
      continue;
    }
    float ours[8], library[8];
    BearingForms(arcSine, arcCosine, ours);
    BearingForms(libraryArcSine, libraryArcCosine, library);
    bool sineFormDiffers = false, cosineFormDiffers = false;
    for (int i = 0; i < 8; ++i) {
      const bool used = i < 4 ? q <= kFlattestArcSineRatio : q >= kSteepestArcCosineRatio;
      if (used && FloatBits(ours[i]) != FloatBits(library[i])) (i < 4 ? sineFormDiffers : cosineFormDiffers) = true;
    }
    if (DoubleBits(arcSine) != DoubleBits(libraryArcSine)) {
      NoteLibraryDifference(tally, sineFormDiffers, "ArcSine", q, arcSine, libraryArcSine);
    }
    if (DoubleBits(arcCosine) != DoubleBits(libraryArcCosine)) {
      NoteLibraryDifference(tally, cosineFormDiffers, "ArcCosine", q, arcCosine, libraryArcCosine);
    }
  }
  return tally;
}

// Runs `compare` over every step-th argument, split across the machine's
// cores.
Tally CompareInParallel(Tally (*compare)(uint32_t, uint32_t), uint32_t step) {
  const uint32_t workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<Tally> tallies(workers);
  std::vector<std::thread> threads;
  for (uint32_t i = 0; i < workers; ++i) {
    threads.emplace_back([&tallies, compare, step, workers, i] { tallies[i] = compare(i * step, step * workers); });
  }
  for (std::thread& thread : threads) thread.join();
  Tally total;
  for (const Tally& tally : tallies) total.Add(tally);
  return total;
}

void ExpectAgreement(const Tally& tally, uint64_t expectedArguments) {
  EXPECT_EQ(tally.arguments, expectedArguments);
  EXPECT_EQ(tally.singlesDiffering, 0u) << tally.firstFault;
  EXPECT_EQ(tally.beyondOneStep, 0u) << tally.firstFault;
  std::printf("%llu arguments, %llu double results one step from the library's, none as singles\n",
              static_cast<unsigned long long>(tally.arguments),
              static_cast<unsigned long long>(tally.doublesDiffering));
}

// Every 2003rd argument (a prime, so that every binade is sampled evenly).
constexpr uint32_t kSampleStep = 2003;

uint64_t ArgumentsUpTo(float last, uint32_t step) { return FloatBits(last) / step + 1; }

TEST(MathsTest, RotationSinesAndCosinesAgreeWithTheLibraryAsSingles) {
  ExpectAgreement(CompareRotationArguments(0, kSampleStep), ArgumentsUpTo(720.0f, kSampleStep));
}

TEST(MathsTest, BearingsAgreeWithTheLibraryAsSingles) {
  ExpectAgreement(CompareBearingArguments(0, kSampleStep), ArgumentsUpTo(1.0f, kSampleStep));
}

// Every argument the program can produce: some 1.1 billion of each kind,
// minutes on all cores. Run with --gtest_also_run_disabled_tests.
TEST(MathsTest, DISABLED_EveryRotationArgumentAgreesWithTheLibraryAsSingles) {
  ExpectAgreement(CompareInParallel(CompareRotationArguments, 1), ArgumentsUpTo(720.0f, 1));
}

TEST(MathsTest, DISABLED_EveryBearingArgumentAgreesWithTheLibraryAsSingles) {
  ExpectAgreement(CompareInParallel(CompareBearingArguments, 1), ArgumentsUpTo(1.0f, 1));
}

// One argument of a fast evaluation: where it settles the result, it must
// be the double-double one's, to the bit.
void CheckFast(Tally& tally, bool (*fast)(double, double&), double (*doubleDouble)(double), const char* what,
               double argument) {
  ++tally.evaluations;
  double result = 0.0;
  if (!fast(argument, result)) {
    ++tally.unsettled;
    return;
  }
  const double expected = doubleDouble(argument);
  if (DoubleBits(result) == DoubleBits(expected)) return;
  tally.Note(true, FloatBits(static_cast<float>(result)) != FloatBits(static_cast<float>(expected)), what, argument,
             result, expected);
}

Tally CompareFastRotation(uint32_t first, uint32_t step) {
  Tally tally;
  const uint32_t last = FloatBits(720.0f);
  for (uint64_t bits = first; bits <= last; bits += step) {
    const double t = static_cast<double>(SingleFromBits(static_cast<uint32_t>(bits))) * kRadiansPerDegree;
    ++tally.arguments;
    CheckFast(tally, FastSine, DoubleDoubleSine, "Sine", t);
    CheckFast(tally, FastCosine, DoubleDoubleCosine, "Cosine", t);
  }
  return tally;
}

// The bearings' ratios, and their negatives for the arc cosine's other
// branches (the arc sine is odd by construction).
Tally CompareFastBearing(uint32_t first, uint32_t step) {
  Tally tally;
  const uint32_t last = FloatBits(1.0f);
  for (uint64_t bits = first; bits <= last; bits += step) {
    const double q = static_cast<double>(SingleFromBits(static_cast<uint32_t>(bits)));
    ++tally.arguments;
    CheckFast(tally, FastArcSine, DoubleDoubleArcSine, "ArcSine", q);
    CheckFast(tally, FastArcCosine, DoubleDoubleArcCosine, "ArcCosine", q);
    CheckFast(tally, FastArcCosine, DoubleDoubleArcCosine, "ArcCosine", -q);
  }
  return tally;
}

// No difference anywhere, and the double-double evaluation needed rarely: a fast
// evaluation that settled nothing would agree vacuously.
void ExpectFastAgreement(const Tally& tally) {
  EXPECT_EQ(tally.doublesDiffering, 0u) << tally.firstFault;
  EXPECT_LT(tally.unsettled, tally.evaluations / 100);
  std::printf("%llu evaluations, %llu (%.3f%%) left to the double-double evaluation, none differing from it\n",
              static_cast<unsigned long long>(tally.evaluations), static_cast<unsigned long long>(tally.unsettled),
              100.0 * static_cast<double>(tally.unsettled) / static_cast<double>(tally.evaluations));
}

TEST(MathsTest, FastEvaluationSettlesTheSameResultsAsTheDoubleDoubleOne) {
  ExpectFastAgreement(CompareFastRotation(0, kSampleStep));
  ExpectFastAgreement(CompareFastBearing(0, kSampleStep));
}

// Over every argument the program can produce. Run with
// --gtest_also_run_disabled_tests.
TEST(MathsTest, DISABLED_FastEvaluationSettlesEveryRotationArgumentAsTheDoubleDoubleOne) {
  ExpectFastAgreement(CompareInParallel(CompareFastRotation, 1));
}

TEST(MathsTest, DISABLED_FastEvaluationSettlesEveryBearingArgumentAsTheDoubleDoubleOne) {
  ExpectFastAgreement(CompareInParallel(CompareFastBearing, 1));
}

// Arguments near a halfway point between two doubles, where the library
// rounds the other way. The true values, found with exact rational
// arithmetic, lie within 0.003 of a step from halfway, on the side given.
TEST(MathsTest, RoundsHardCasesCorrectly) {
  const struct {
    double (*function)(double);
    const char* name;
    double argument;
    double rounded;
  } cases[] = {
      {Sine, "Sine", 0x1.be3460f0ed3ddp-8, 0x1.be337f035f5d7p-8},
      {Sine, "Sine", 0x1.855124578b8fep-5, 0x1.852ba147bb335p-5},
      {Sine, "Sine", 0x1.7de9c449f36c5p+2, -0x1.3e05fc27f0f53p-2},  // a quadrant count of 4
      {Cosine, "Cosine", 0x1.586a9cea3788cp-8, 0x1.fffe30a193c8dp-1},
      {Cosine, "Cosine", 0x1.00406bbd2d5a8p+2, -0x1.4d23af3b4ba93p-1},  // 3
      {ArcSine, "ArcSine", 0x1.8c45fp-11, 0x1.8c45f2790378p-11},
      {ArcSine, "ArcSine", 0x1.c19a86p-3, 0x1.c54bb161e3c6bp-3},
      {ArcSine, "ArcSine", 0x1.501332p-1, 0x1.6e9bc49c839cdp-1},  // above 1/2: pi/2 less twice an arc
      {ArcCosine, "ArcCosine", 0x1.b0040ep-1, 0x1.220d2a4ebb411p-1},
      {ArcCosine, "ArcCosine", 0x1.fc06e6p-1, 0x1.fe9a5fcd45bddp-4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "(" << c.argument << ")");
    EXPECT_TRUE(SameDouble(c.function(c.argument), c.rounded));
  }
}

TEST(MathsTest, EndsOfTheRangesAndSignedZeros) {
  constexpr double kHalfPi = 0x1.921fb54442d18p+0;
  const struct {
    double (*function)(double);
    const char* name;
    double argument;
    double result;
  } cases[] = {
      {Sine, "Sine", 0.0, 0.0},
      {Sine, "Sine", -0.0, -0.0},
      {Cosine, "Cosine", 0.0, 1.0},
      {Cosine, "Cosine", -0.0, 1.0},
      {ArcSine, "ArcSine", 0.0, 0.0},
      {ArcSine, "ArcSine", -0.0, -0.0},
      {ArcSine, "ArcSine", 0.5, 0x1.0c152382d7366p-1},  // pi/6
      {ArcSine, "ArcSine", 1.0, kHalfPi},
      {ArcSine, "ArcSine", -1.0, -kHalfPi},
      {ArcCosine, "ArcCosine", 1.0, 0.0},
      {ArcCosine, "ArcCosine", 0.0, kHalfPi},
      {ArcCosine, "ArcCosine", 0.5, 0x1.0c152382d7366p+0},   // pi/3
      {ArcCosine, "ArcCosine", -0.5, 0x1.0c152382d7366p+1},  // 2 pi/3
      {ArcCosine, "ArcCosine", -1.0, 0x1.921fb54442d18p+1},  // pi
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << "(" << c.argument << ")");
    EXPECT_TRUE(SameDouble(c.function(c.argument), c.result));
  }
}

TEST(MathsTest, NotANumberOutsideTheDomain) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double justAboveOne = std::nextafter(1.0, 2.0);
  for (double q : {justAboveOne, -justAboveOne, 2.0, kInfinity, kNaN}) {
    SCOPED_TRACE(testing::Message() << "q = " << q);
    EXPECT_TRUE(std::isnan(ArcSine(q)));
    EXPECT_TRUE(std::isnan(ArcCosine(q)));
  }
  for (double t : {kInfinity, -kInfinity, kNaN}) {
    SCOPED_TRACE(testing::Message() << "t = " << t);
    EXPECT_TRUE(std::isnan(Sine(t)));
    EXPECT_TRUE(std::isnan(Cosine(t)));
  }
}

// Doubles of every kind, beyond the program's range and of both signs: within
// one step of the library, and odd or even as they should be.
TEST(MathsTest, RandomArgumentsStayWithinOneStepOfTheLibrary) {
  std::mt19937_64 generator(20261222);
  std::uniform_real_distribution<double> radians(-40.0, 40.0);
  std::uniform_real_distribution<double> ratio(-1.0, 1.0);
  int faults = 0;
  for (int i = 0; i < 100000 && faults < 5; ++i) {
    const double t = radians(generator);
    const double q = ratio(generator);
    const bool near = WithinOneStep(Sine(t), std::sin(t)) && WithinOneStep(Cosine(t), std::cos(t)) &&
                      WithinOneStep(ArcSine(q), std::asin(q)) && WithinOneStep(ArcCosine(q), std::acos(q));
    const bool symmetric = DoubleBits(Sine(-t)) == DoubleBits(-Sine(t)) &&
                           DoubleBits(Cosine(-t)) == DoubleBits(Cosine(t)) &&
                           DoubleBits(ArcSine(-q)) == DoubleBits(-ArcSine(q));
    if (!near || !symmetric) {
      ++faults;
      ADD_FAILURE() << std::hexfloat << "t = " << t << ", q = " << q << (near ? "" : ": far from the library")
                    << (symmetric ? "" : ": not symmetric");
    }
  }
}

}  // namespace
