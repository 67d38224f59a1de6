#include "platform/x11/x11_keys.h"

#include <X11/keysym.h>

#include "platform/win32_subset.h"

// Codes of Windows that have no name in our declarations.
constexpr int kVkBack = 0x08;
constexpr int kVkTab = 0x09;
constexpr int kVkReturn = 0x0D;
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;  // Alt
constexpr int kVkSpace = 0x20;
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;
constexpr int kFunctionKeys = 24;  // VK_F1 .. VK_F24

struct NamedKey {
  int virtualKey;
  KeySymPair symbols;
};

static const NamedKey kNamedKeys[] = {
    {kVkBack, {XK_BackSpace, NoSymbol}},
    {kVkTab, {XK_Tab, NoSymbol}},
    {kVkReturn, {XK_Return, XK_KP_Enter}},
    {kVkShift, {XK_Shift_L, XK_Shift_R}},
    {kVkControl, {XK_Control_L, XK_Control_R}},
    {kVkMenu, {XK_Alt_L, XK_Alt_R}},
    {VK_ESCAPE, {XK_Escape, NoSymbol}},
    {kVkSpace, {XK_space, NoSymbol}},
    {kVkLeft, {XK_Left, NoSymbol}},
    {kVkUp, {XK_Up, NoSymbol}},
    {kVkRight, {XK_Right, NoSymbol}},
    {kVkDown, {XK_Down, NoSymbol}},
};

// Letters have the codes of their capitals and digits their own; the key
// symbols of the unshifted keys are the small letters and the digits.
KeySymPair KeySymsOfVirtualKey(int virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return {static_cast<KeySym>(XK_a + (virtualKey - 'A')), NoSymbol};
  if (virtualKey >= '0' && virtualKey <= '9') return {static_cast<KeySym>(XK_0 + (virtualKey - '0')), NoSymbol};
  if (virtualKey >= VK_F1 && virtualKey < VK_F1 + kFunctionKeys) {
    return {static_cast<KeySym>(XK_F1 + (virtualKey - VK_F1)), NoSymbol};
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.virtualKey == virtualKey) return key.symbols;
  }
  return {NoSymbol, NoSymbol};
}

int VirtualKeyOfKeySym(KeySym symbol) {
  if (symbol >= XK_a && symbol <= XK_z) return 'A' + static_cast<int>(symbol - XK_a);
  if (symbol >= XK_A && symbol <= XK_Z) return 'A' + static_cast<int>(symbol - XK_A);
  if (symbol >= XK_0 && symbol <= XK_9) return '0' + static_cast<int>(symbol - XK_0);
  if (symbol >= XK_F1 && symbol < XK_F1 + kFunctionKeys) return VK_F1 + static_cast<int>(symbol - XK_F1);
  for (const NamedKey& key : kNamedKeys) {
    if (symbol != NoSymbol && (key.symbols.first == symbol || key.symbols.second == symbol)) return key.virtualKey;
  }
  return 0;
}
