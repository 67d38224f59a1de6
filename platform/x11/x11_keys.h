// The Windows virtual-key codes of the keys the program polls, and the X key
// symbols they stand for.
#pragma once

#include <X11/Xlib.h>

// The key symbol of a letter, a function key or Esc; NoSymbol for any other
// code.
KeySym KeySymOfVirtualKey(int virtualKey);

// The virtual-key code of an unshifted key symbol, 0 for a key without one
// of those codes.
int VirtualKeyOfKeySym(KeySym symbol);
