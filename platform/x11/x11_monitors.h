// The screen as the program sees it: the primary monitor. On Windows the
// screen size is the primary monitor's and its top-left corner is (0, 0),
// so every position the layer hands out or takes in is relative to it.
#pragma once

struct MonitorArea {
  int x;  // on the X screen's root window
  int y;
  int width;
  int height;
};

// The primary monitor, or the first monitor when none is primary, or the
// whole X screen where the server reports no monitors. Read once, when the
// display is opened, as the program reads the screen size once.
extern MonitorArea PrimaryMonitor;
void ReadPrimaryMonitor();

// From the root window's coordinates to the program's, and back.
inline int ProgramX(int rootX) { return rootX - PrimaryMonitor.x; }
inline int ProgramY(int rootY) { return rootY - PrimaryMonitor.y; }
inline int RootX(int programX) { return programX + PrimaryMonitor.x; }
inline int RootY(int programY) { return programY + PrimaryMonitor.y; }
