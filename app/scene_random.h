// The scene's own random generator. The star positions depend on its exact
// sequence, so no library generator can stand in for it.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
// Bits 16 to 30 of the advanced state: 0..32767.
int32_t NextRandom();
