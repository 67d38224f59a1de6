// What the frame loop carries from step to step and from frame to frame.
#pragma once

#include <cstdint>

// Degrees. yaw and pitch follow the cursor; spin advances by itself.
struct ViewAngleSet {
  float yawAngle;
  float pitchAngle;
  float spinAngle;
};

extern int32_t mouseX;  // cursor column in frame pixels, 0..320
extern int32_t mouseY;  // cursor row from the top, 0..240
extern ViewAngleSet ViewAngles;
