// Keyboard and mouse as the X server sees them, made through the XTest
// extension: to the program they are indistinguishable from a user's.
#pragma once

#include <X11/Xlib.h>

#include <string>

// Whether the server offers XTest; the other functions need it.
bool HasTestExtension(Display* display);

void MoveCursor(Display* display, int x, int y);
// Puts the pointer there as a program does (XWarpPointer), which the server
// does not report as a device's movement.
void WarpCursor(Display* display, int x, int y);
void PressKey(Display* display, KeySym key);
void ReleaseKey(Display* display, KeySym key);
void PressButton(Display* display, unsigned int button);  // 1 left, 3 right
void ReleaseButton(Display* display, unsigned int button);

// Gives the key symbol to a key code that had none and takes it from the key
// that had it, as a change of keyboard layout can; returns the new code, or
// 0 when the symbol was on no key or no code was free.
KeyCode MoveKeySymToSpareKey(Display* display, KeySym key);
void PressKeyCode(Display* display, KeyCode code);
void ReleaseKeyCode(Display* display, KeyCode code);

// The key code of the key XKB names so ("AB07" is the bottom row's seventh
// key, M on a US keyboard), whatever symbols the layout gives it; 0 when no
// key has that name.
KeyCode KeyCodeNamed(Display* display, const char* name);
// Makes keyboard group `group` (0 for the layout's first) the active one, as
// a layout switch does.
void LockKeyboardGroup(Display* display, int group);

// Releases every key and button that the tests use, so that a failed test
// leaves nothing held for the next step.
void ReleaseEverything(Display* display);

// The cursor position on the root window.
bool ReadCursorPosition(Display* display, int& x, int& y);

// Whether the pointer is shown where it is now: some pixel of the cursor
// image that the server draws there is not transparent. Read through the
// XFixes extension; false when the server has none.
bool CursorIsShown(Display* display);

std::string KeyName(KeySym key);
