// The constants of the correctly rounded maths functions, written by
// tools/maths/maths_tables.py from values computed to 600 bits and rounded
// to nearest once. Do not edit them here: change the generator and run it
// again. A double-double is the nearest double and the nearest double to
// what is left, so within 2^-106 of the value.
#pragma once

#include "geometry/double_double.h"

// clang-format off

// pi/2 in five pieces for the reduction to a quadrant. The first four have
// 33 significant bits, so their products with a quadrant count below 2^20
// are exact; together they carry pi/2 to about 2^-190.
constexpr double kHalfPiPiece1 = 0x1.921fb544p+0;
constexpr double kHalfPiPiece2 = 0x1.0b4611a6p-34;
constexpr double kHalfPiPiece3 = 0x1.3198a2ep-69;
constexpr double kHalfPiPiece4 = 0x1.b839a252p-104;
constexpr double kHalfPiPiece5 = 0x1.27044533e63ap-142;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr DoubleDouble kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr DoubleDouble kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

// pi/128 in three pieces for the reduction to a table step. The first two
// have 34 significant bits, so their products with a step count below 2^19
// are exact; together they are within 2^-129 of pi/128.
constexpr double kStepsPerRadian = 0x1.45f306dc9c883p+5;
constexpr double kStepPiece1 = 0x1.921fb5448p-6;
constexpr double kStepPiece2 = -0x1.e973dcb38p-41;
constexpr double kStepPiece3 = -0x1.9cceba3f91f19p-76;

// The sine series' coefficients (-1)^n / (2n+1)!, n from 1: the leading ones
// as double-doubles, the trailing ones as doubles.
constexpr DoubleDouble kSineLeadingTerms[] = {
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},  // 3!
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},  // 5!
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},  // 7!
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6cp-73},  // 9!
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},  // 11!
};
constexpr double kSineTrailingTerms[] = {
    0x1.6124613a86d09p-33,  // 13!
    -0x1.ae7f3e733b81fp-41,  // 15!
    0x1.952c77030ad4ap-49,  // 17!
    -0x1.2f49b46814157p-57,  // 19!
    0x1.71b8ef6dcf572p-66,  // 21!
    -0x1.761b41316381ap-75,  // 23!
    0x1.3f3ccdd165fa9p-84,  // 25!
    -0x1.d1ab1c2dccea3p-94,  // 27!
    0x1.259f98b4358adp-103,  // 29!
};

// The cosine series' coefficients (-1)^n / (2n)!, n from 1, split the same way.
constexpr DoubleDouble kCosineLeadingTerms[] = {
    {-0x1p-1, 0.0},  // 2!
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},  // 4!
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},  // 6!
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},  // 8!
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},  // 10!
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},  // 12!
};
constexpr double kCosineTrailingTerms[] = {
    -0x1.93974a8c07c9dp-37,  // 14!
    0x1.ae7f3e733b81fp-45,  // 16!
    -0x1.6827863b97d97p-53,  // 18!
    0x1.e542ba4020225p-62,  // 20!
    -0x1.0ce396db7f853p-70,  // 22!
    0x1.f2cf01972f578p-80,  // 24!
    -0x1.88e85fc6a4e5ap-89,  // 26!
    0x1.0a18a2635085dp-98,  // 28!
    -0x1.3932c5047d60ep-108,  // 30!
};

// The arc sine series' coefficients (2n)! / (4^n (n!)^2 (2n+1)), n from 1.
constexpr double kArcSineTerms[] = {
    0x1.5555555555555p-3,  // n = 1
    0x1.3333333333333p-4,  // n = 2
    0x1.6db6db6db6db7p-5,  // n = 3
    0x1.f1c71c71c71c7p-6,  // n = 4
    0x1.6e8ba2e8ba2e9p-6,  // n = 5
    0x1.1c4ec4ec4ec4fp-6,  // n = 6
    0x1.c99999999999ap-7,  // n = 7
    0x1.7a87878787878p-7,  // n = 8
    0x1.3fde50d79435ep-7,  // n = 9
    0x1.12ef3cf3cf3cfp-7,  // n = 10
    0x1.df3bd37a6f4dfp-8,  // n = 11
    0x1.a6863d70a3d71p-8,  // n = 12
    0x1.782dda12f684cp-8,  // n = 13
    0x1.51ba308d3dcb1p-8,  // n = 14
    0x1.31683bdef7bdfp-8,  // n = 15
    0x1.15ee9d45d1746p-8,  // n = 16
    0x1.fcaf8fb6db6dbp-9,  // n = 17
    0x1.d3d2a8e0dd67dp-9,  // n = 18
    0x1.b026f57b13b14p-9,  // n = 19
    0x1.90cb77f60c7cep-9,  // n = 20
    0x1.750de64d7d05fp-9,  // n = 21
    0x1.5c5f56efaaaabp-9,  // n = 22
    0x1.464c0950f7d47p-9,  // n = 23
    0x1.3275586c5f2fp-9,  // n = 24
};

// sin(j pi/128) for j from 0 to 64.
constexpr DoubleDouble kSineSteps[65] = {
    {0.0, 0.0},  // j = 0
    {0x1.92155f7a3667ep-6, -0x1.b1d63091a013p-64},  // j = 1
    {0x1.91f65f10dd814p-5, -0x1.912bd0d569a9p-61},  // j = 2
    {0x1.2d52092ce19f6p-4, -0x1.9a088a8bf6b2cp-59},  // j = 3
    {0x1.917a6bc29b42cp-4, -0x1.e2718d26ed688p-60},  // j = 4
    {0x1.f564e56a9730ep-4, 0x1.a2704729ae56dp-59},  // j = 5
    {0x1.2c8106e8e613ap-3, 0x1.13000a89a11ep-58},  // j = 6
    {0x1.5e214448b3fc6p-3, 0x1.531ff779ddac6p-57},  // j = 7
    {0x1.8f8b83c69a60bp-3, -0x1.26d19b9ff8d82p-57},  // j = 8
    {0x1.c0b826a7e4f63p-3, -0x1.af1439e521935p-62},  // j = 9
    {0x1.f19f97b215f1bp-3, -0x1.42deef11da2c4p-57},  // j = 10
    {0x1.111d262b1f677p-2, 0x1.824c20ab7aa9ap-56},  // j = 11
    {0x1.294062ed59f06p-2, -0x1.5d28da2c4612dp-56},  // j = 12
    {0x1.4135c94176601p-2, 0x1.0c97c4afa2518p-56},  // j = 13
    {0x1.58f9a75ab1fddp-2, -0x1.efdc0d58cf62p-62},  // j = 14
    {0x1.7088530fa459fp-2, -0x1.44b19e0864c5dp-56},  // j = 15
    {0x1.87de2a6aea963p-2, -0x1.72cedd3d5a61p-57},  // j = 16
    {0x1.9ef7943a8ed8ap-2, 0x1.6da81290bdbabp-57},  // j = 17
    {0x1.b5d1009e15ccp-2, 0x1.5b362cb974183p-57},  // j = 18
    {0x1.cc66e9931c45ep-2, 0x1.6850e59c37f8fp-58},  // j = 19
    {0x1.e2b5d3806f63bp-2, 0x1.e0d891d3c6841p-58},  // j = 20
    {0x1.f8ba4dbf89abap-2, -0x1.2ec1fc1b776b8p-60},  // j = 21
    {0x1.073879922ffeep-1, -0x1.a5a014347406cp-55},  // j = 22
    {0x1.11eb3541b4b23p-1, -0x1.ef23b69abe4f1p-55},  // j = 23
    {0x1.1c73b39ae68c8p-1, 0x1.b25dd267f66p-55},  // j = 24
    {0x1.26d054cdd12dfp-1, -0x1.5da743ef3770cp-55},  // j = 25
    {0x1.30ff7fce17035p-1, -0x1.efcc626f74a6fp-57},  // j = 26
    {0x1.3affa292050b9p-1, 0x1.e3e25e3954964p-56},  // j = 27
    {0x1.44cf325091dd6p-1, 0x1.8076a2cfdc6b3p-57},  // j = 28
    {0x1.4e6cabbe3e5e9p-1, 0x1.3c293edceb327p-57},  // j = 29
    {0x1.57d69348cecap-1, -0x1.75720992bfbb2p-55},  // j = 30
    {0x1.610b7551d2cdfp-1, -0x1.251b352ff2a37p-56},  // j = 31
    {0x1.6a09e667f3bcdp-1, -0x1.bdd3413b26456p-55},  // j = 32
    {0x1.72d0837efff96p-1, 0x1.0d4ef0f1d915cp-55},  // j = 33
    {0x1.7b5df226aafafp-1, -0x1.0f537acdf0ad7p-56},  // j = 34
    {0x1.83b0e0bff976ep-1, -0x1.6f420f8ea3475p-56},  // j = 35
    {0x1.8bc806b151741p-1, -0x1.2c5e12ed1336dp-55},  // j = 36
    {0x1.93a22499263fbp-1, 0x1.3d419a920df0bp-55},  // j = 37
    {0x1.9b3e047f38741p-1, -0x1.30ee286712474p-55},  // j = 38
    {0x1.a29a7a0462782p-1, -0x1.128bb015df175p-56},  // j = 39
    {0x1.a9b66290ea1a3p-1, 0x1.9f630e8b6dac8p-60},  // j = 40
    {0x1.b090a581502p-1, -0x1.926da300ffccep-55},  // j = 41
    {0x1.b728345196e3ep-1, -0x1.bc69f324e6d61p-55},  // j = 42
    {0x1.bd7c0ac6f952ap-1, -0x1.825a732ac700ap-55},  // j = 43
    {0x1.c38b2f180bdb1p-1, -0x1.6e0b1757c8d07p-56},  // j = 44
    {0x1.c954b213411f5p-1, -0x1.2fb761e946603p-58},  // j = 45
    {0x1.ced7af43cc773p-1, -0x1.e7b6bb5ab58aep-58},  // j = 46
    {0x1.d4134d14dc93ap-1, -0x1.4ef5295d25af2p-55},  // j = 47
    {0x1.d906bcf328d46p-1, 0x1.457e610231ac2p-56},  // j = 48
    {0x1.ddb13b6ccc23cp-1, 0x1.83c37c6107db3p-55},  // j = 49
    {0x1.e212104f686e5p-1, -0x1.014c76c126527p-55},  // j = 50
    {0x1.e6288ec48e112p-1, -0x1.16b56f2847754p-57},  // j = 51
    {0x1.e9f4156c62ddap-1, 0x1.760b1e2e3f81ep-55},  // j = 52
    {0x1.ed740e7684963p-1, 0x1.e82c791f59cc2p-56},  // j = 53
    {0x1.f0a7efb9230d7p-1, 0x1.52c7adc6b4989p-56},  // j = 54
    {0x1.f38f3ac64e589p-1, -0x1.d7bafb51f72e6p-56},  // j = 55
    {0x1.f6297cff75cbp-1, 0x1.562172a361fd3p-56},  // j = 56
    {0x1.f8764fa714ba9p-1, 0x1.ab256778ffcb6p-56},  // j = 57
    {0x1.fa7557f08a517p-1, -0x1.7a0a8ca13571fp-55},  // j = 58
    {0x1.fc26470e19fd3p-1, 0x1.1ec8668ecaceep-55},  // j = 59
    {0x1.fd88da3d12526p-1, -0x1.87df6378811c7p-55},  // j = 60
    {0x1.fe9cdad01883ap-1, 0x1.521ecd0c67e35p-57},  // j = 61
    {0x1.ff621e3796d7ep-1, -0x1.c57bc2e24aa15p-57},  // j = 62
    {0x1.ffd886084cd0dp-1, -0x1.1354d4556e4cbp-55},  // j = 63
    {0x1p+0, 0.0},  // j = 64
};

// The angles asin(j/64) for j from 0 to 32, with their cosines
// sqrt(1 - (j/64)^2).
struct ArcSineStep {
  DoubleDouble angle;
  DoubleDouble cosine;
};

constexpr ArcSineStep kArcSineSteps[33] = {
    {{0.0, 0.0}, {0x1p+0, 0.0}},  // j = 0
    {{0x1.0002aabdde94cp-6, 0x1.130cd26cdfa37p-62}, {0x1.ffefffbffdfffp-1, -0x1.003802a02101bp-55}},  // j = 1
    {{0x1.000aabde0b9c8p-5, 0x1.d6d94551be3e9p-61}, {0x1.ffbffbff7fecp-1, -0x1.c05410835ab2ep-56}},  // j = 2
    {{0x1.8024091fdb0a9p-5, 0x1.80650020adbcap-60}, {0x1.ff6febba4bfeap-1, 0x1.d6d4ea9aa5695p-57}},  // j = 3
    {{0x1.002abde953619p-4, 0x1.182e2dc6ddeedp-58}, {0x1.feffbfdfebf1fp-1, 0x1.5dee51994f18bp-55}},  // j = 4
    {{0x1.405390240e6fdp-4, 0x1.1ed0159037972p-58}, {0x1.fe6f634576477p-1, -0x1.0f8806016f092p-60}},  // j = 5
    {{0x1.809092913e52ep-4, 0x1.cf6b1f9befb16p-60}, {0x1.fdbeba917c3f5p-1, 0x1.2c0681a46a556p-55}},  // j = 6
    {{0x1.c0e5e80f7172dp-4, 0x1.d8eeba8bc003p-58}, {0x1.fceda421efdb5p-1, -0x1.64fa09c1806ebp-59}},  // j = 7
    {{0x1.00abe0c129e1ep-3, 0x1.7ceb0ee49d42ap-60}, {0x1.fbfbf7ebc755fp-1, -0x1.b2a94084da0b6p-55}},  // j = 8
    {{0x1.20f530308cc2p-3, -0x1.ed63934b583b4p-57}, {0x1.fae987541497fp-1, 0x1.99878449315f4p-55}},  // j = 9
    {{0x1.41510cb011423p-3, -0x1.15d675180eda8p-58}, {0x1.f9b61d023725p-1, 0x1.d3ca3915d1a44p-55}},  // j = 10
    {{0x1.61c1ab9d55d3p-3, -0x1.95a37debb0f64p-57}, {0x1.f8617caabd6f6p-1, 0x1.cd851109c4193p-56}},  // j = 11
    {{0x1.82494ed0e78fcp-3, -0x1.443c2697a7d2fp-57}, {0x1.f6eb62d27730dp-1, -0x1.401d95ca1ce34p-55}},  // j = 12
    {{0x1.a2ea462b4998ep-3, -0x1.51d494caa9d7p-57}, {0x1.f553848924e81p-1, 0x1.7377b3e691f21p-56}},  // j = 13
    {{0x1.c3a6f13aae84bp-3, -0x1.7739d10fe8bc1p-57}, {0x1.f3998f1b1886cp-1, 0x1.6b699b6f7882ep-55}},  // j = 14
    {{0x1.e481c0fce7134p-3, 0x1.c9bcb7ab7132bp-62}, {0x1.f1bd27b9002c4p-1, 0x1.56e59d2cf3bc3p-56}},  // j = 15
    {{0x1.02be9ce0b87cdp-2, 0x1.e5d09da2e0f04p-58}, {0x1.efbdeb14f4edap-1, -0x1.3a145fe1be078p-55}},  // j = 16
    {{0x1.134dfa9805147p-2, -0x1.bbe27a4ac52e2p-56}, {0x1.ed9b6cf3c4663p-1, 0x1.9c03e66f9aa9ep-59}},  // j = 17
    {{0x1.23f0523c5dc2bp-2, 0x1.4fc2674a3d6b2p-59}, {0x1.eb5537b1434dap-1, -0x1.c180d47e8730cp-55}},  // j = 18
    {{0x1.34a709597aab1p-2, -0x1.70f1371722985p-56}, {0x1.e8eacbb64891p-1, -0x1.2ce442f780a3ap-55}},  // j = 19
    {{0x1.457393b90e2aap-2, 0x1.b1f64d329fe98p-56}, {0x1.e65b9edeba38ep-1, -0x1.bb73251e8c364p-57}},  // j = 20
    {{0x1.565774cb66f02p-2, -0x1.c537759c5cce1p-56}, {0x1.e3a71bcdd63dep-1, -0x1.1a64806c8541cp-55}},  // j = 21
    {{0x1.675441329986ep-2, 0x1.d027ed2bb2edap-56}, {0x1.e0cca12e97895p-1, -0x1.316d1acdf7b57p-55}},  // j = 22
    {{0x1.786ba074fef93p-2, -0x1.73b1910f90a93p-56}, {0x1.ddcb80ddc085bp-1, -0x1.bdfd75fd78bd9p-57}},  // j = 23
    {{0x1.899f4edc962d3p-2, 0x1.3e919701b7c6dp-60}, {0x1.daa2fefaae1d8p-1, -0x1.3fe0e03f44594p-58}},  // j = 24
    {{0x1.9af11f89ba61cp-2, 0x1.a884c2416dce8p-56}, {0x1.d75250db9c792p-1, 0x1.1e2779b1d293dp-55}},  // j = 25
    {{0x1.ac62fec0b2a92p-2, 0x1.cb9f9a052f11fp-56}, {0x1.d3d89be176072p-1, 0x1.54fe1c5f17367p-56}},  // j = 26
    {{0x1.bdf6f47ae6904p-2, 0x1.e7bfe76547424p-56}, {0x1.d034f42698214p-1, 0x1.49958a3293ba5p-55}},  // j = 27
    {{0x1.cfaf27460fe9fp-2, -0x1.8bf75f355f723p-57}, {0x1.cc665b0328622p-1, -0x1.1baa4d369f814p-55}},  // j = 28
    {{0x1.e18ddf7da106bp-2, -0x1.58029cecb4d7bp-58}, {0x1.c86bbd609a26p-1, -0x1.12db7fe324653p-57}},  // j = 29
    {{0x1.f3958aecddef4p-2, -0x1.fc135930a7786p-58}, {0x1.c443f1d4d22afp-1, -0x1.dea6ecd25e5e4p-57}},  // j = 30
    {{0x1.02e46075785a1p-1, 0x1.d1c9139aa7a36p-56}, {0x1.bfedb67be13b3p-1, -0x1.d0bbeb53fe173p-55}},  // j = 31
    {{0x1.0c152382d7366p-1, -0x1.ee6913347c2a6p-55}, {0x1.bb67ae8584caap-1, 0x1.cec95d0b5c1e3p-55}},  // j = 32
};

// clang-format on
