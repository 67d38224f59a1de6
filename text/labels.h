#pragma once

// Draws the four labels over the frame: "KYT Cube" around the cursor
// (mouseX, mouseY), the help line near the bottom and two along the top.
void DrawLabels();
