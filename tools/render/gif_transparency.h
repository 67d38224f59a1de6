// Which of a GIF frame's unchanged pixels to leave transparent. An
// unchanged pixel looks the same transparent or drawn again in its own
// colour, and the choice decides how well the image compresses.
#pragma once

#include <cstddef>
#include <cstdint>

// Sets `shown[i]` to `through[i]` or `own[i]` (the same where pixel i
// changed) for the `count` pixels of an image magnified `scale` times, its
// rows one after the other: the fewest changes of index from one pixel to
// the next, each change weighed as a long stretch of transparent pixels
// drawn in their own colour instead. Each `scale` pixels in a row are one
// pixel of the frame, and are chosen together; an image holds at most a
// frame magnified. `shown` may be `through`.
void ChooseTransparentPixels(const uint8_t* through, const uint8_t* own, size_t count, int32_t scale, uint8_t* shown);
