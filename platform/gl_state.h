// The GL state of a new rendering context: viewport, projection and the fixed
// settings, all belonging to the context that is current.
#pragma once

#include <cstdint>

// Light 1, set with the rest of the state. Lighting itself is never enabled,
// so it never touches the image.
extern const float LightAmbient[4];
extern const float LightDiffuse[4];
extern const float LightPosition[4];

// Viewport and a 45-degree perspective projection for a client area of
// width x height; a height of 0 counts as 1. Leaves the modelview matrix
// current. Without a current context it changes nothing.
void ResizeViewport(int32_t width, int32_t height);

void InitGLState();
