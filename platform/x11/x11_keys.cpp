#include "platform/x11/x11_keys.h"

#include <X11/keysym.h>

#include "platform/win32_subset.h"

constexpr int kFunctionKeys = 24;  // VK_F1 .. VK_F24

// Letters have the codes of their capitals; the key symbol of the unshifted
// key is the small letter.
KeySym KeySymOfVirtualKey(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<KeySym>(XK_a + (virtualKey - 'A'));
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + kFunctionKeys)
    return static_cast<KeySym>(XK_F1 + (virtualKey - VK_F1));
  if (virtualKey == VK_ESCAPE) return XK_Escape;
  return NoSymbol;
}

int VirtualKeyOfKeySym(KeySym symbol) {
  if (symbol >= XK_a && symbol <= XK_z) return 'A' + static_cast<int>(symbol - XK_a);
  if (symbol >= XK_A && symbol <= XK_Z) return 'A' + static_cast<int>(symbol - XK_A);
  if (symbol >= XK_F1 && symbol < XK_F1 + kFunctionKeys) return VK_F1 + static_cast<int>(symbol - XK_F1);
  if (symbol == XK_Escape) return VK_ESCAPE;
  return 0;
}
