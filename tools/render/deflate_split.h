// Where a parse is best cut into blocks, each with codes of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/render/deflate_blocks.h"

// Cuts `symbols` into at most `mostBlocks` blocks where that writes fewer
// bits, each block's codes built from its own symbols. Returns the number
// of cuts, in `cuts` in order: the index of the symbol each later block
// starts with.
int32_t ChooseBlockCuts(const DeflateSymbol* symbols, size_t count, int32_t mostBlocks, size_t* cuts);
