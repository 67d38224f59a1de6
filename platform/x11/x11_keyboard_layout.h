// Which key stands for each letter, by the keyboard's active layout, as
// Windows gives its letters' virtual keys: the key whose unshifted symbol in
// the active group is the letter; in a group without Latin letters (Russian,
// Greek) the key in the letter's place on a US keyboard.
#pragma once

#include <X11/Xlib.h>

// Reads the key map and the active group, and asks for the events that
// report a change of group. False where the server has no XKB.
bool StartKeyboardLayout();

// Takes in an event that reports another active group; true when the event
// was that, and is done with.
bool TakeInKeyboardLayoutEvent(const XEvent& event);

// The key map changed: it is read again.
void ReloadKeyboardLayout();

// The key code for the letter 'A' to 'Z' in the active group; 0 when no key
// has it.
KeyCode LetterKeyCode(int letter);
