#include "app/scene_random.h"

static uint32_t randomState = 0;

void SeedRandom(uint32_t seed) { randomState = seed; }

// A linear congruential step modulo 2^32 (unsigned wrap-around is defined).
int32_t NextRandom() {
  randomState = randomState * 214013u + 2531011u;
  return static_cast<int32_t>((randomState >> 16) & 0x7FFFu);
}
