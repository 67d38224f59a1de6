// The screen the program sees: the page, measured in pixels of k x k device
// pixels, k a whole number, so that every pixel of a window is a whole block
// of device pixels in any browser at any device-pixel ratio.
#pragma once

// The window the program opens first, at its starting scale, which the page
// must fit when it starts. The layer cannot ask the program for it before
// the program runs; tests/program/display_scale_test.cpp holds the two to
// the same size.
constexpr int kStartWindowWidth = 960;
constexpr int kStartWindowHeight = 720;

// Chooses k, the largest whole number no greater than the device-pixel
// ratio at which a window of the given size fits the room the page has for
// the picture (never below 1), and chooses it again whenever the page
// changes size or the ratio changes; keeps the window in view. Before the
// program first asks for the screen's size.
void StartPageScreen(int startWindowWidth, int startWindowHeight);
