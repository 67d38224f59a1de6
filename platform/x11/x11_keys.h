// Windows virtual-key codes and the X key symbols they stand for.
#pragma once

#include <X11/Xlib.h>

// Up to two key symbols per code (left and right Shift, for one); NoSymbol
// where the code has fewer or none.
struct KeySymPair {
  KeySym first;
  KeySym second;
};
KeySymPair KeySymsOfVirtualKey(int virtualKey);

// The virtual-key code of an unshifted key symbol, 0 for a key the program
// has no code for.
int VirtualKeyOfKeySym(KeySym symbol);
