// The drawing half of a frame: everything from the clear to the labels. The
// frame loop calls DrawFrame once per frame; the headless renderer calls it
// too, so both make the same picture from the same mouseX, mouseY and
// ViewAngles.
#pragma once

#include <cstdint>

// Allocates the buffers, builds the scene and sets the angles and the screen
// centre: the part of start-up that the picture depends on.
void StartScene();

void DrawFrame();

// The steps of DrawFrame, in the order it takes them.
void UpdateViewAngles();
void TransformScene();  // rotation, then projection, of every live vertex
void DrawCubeEdges();
void DrawStars();  // near stars, then the far stars in front

// The spin angle after `frames` frames from start-up: it runs 1, 2, ... 360
// and then 0, a cycle of 361 frames, so it needs no frame to be drawn.
float SpinAngleAfter(int64_t frames);
