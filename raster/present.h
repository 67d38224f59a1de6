#pragma once

// Shows the finished FrameBuffer in the window: OpenGL's pixel zoom magnifies
// it by DisplayScale, glDrawPixels draws it at the window's lower-left corner
// (the raster position is never moved), and the buffers are swapped.
void PresentFrame();
