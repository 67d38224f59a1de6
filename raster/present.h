#pragma once

// Clears the window's colour and depth buffers at the start of a frame, so
// that whatever part of the window the image does not cover shows black.
void ClearWindowBuffers();

// Shows the finished FrameBuffer in the window: OpenGL's pixel zoom magnifies
// it by DisplayScale, glDrawPixels draws it at the window's lower-left corner
// (the raster position is never moved), and the buffers are swapped.
void PresentFrame();
