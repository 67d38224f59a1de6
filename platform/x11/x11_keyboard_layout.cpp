#include "platform/x11/x11_keyboard_layout.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>

#include "platform/x11/x11_display.h"

constexpr int kLetters = 26;

// The XKB names of the keys that carry A to Z on a US keyboard: row (AB is
// the bottom row of letters, AD the top one) and place in the row.
static const char kUsLetterKeys[kLetters][5] = {
    "AC01", "AB05", "AB03", "AC03", "AD03", "AC04", "AC05", "AC06", "AD08", "AC07", "AC08", "AC09", "AB07",
    "AB06", "AD09", "AD10", "AD01", "AD04", "AC02", "AD05", "AD07", "AB04", "AD02", "AB02", "AD06", "AB01",
};

struct KeyboardLayout {
  int eventBase;
  XkbDescPtr keyboard;  // the key map with the keys' names; null without XKB
  int group;            // the active group, as the server last reported it
  bool lettersKnown;    // for this map and group
  KeyCode letters[kLetters];
};

static KeyboardLayout Layout = {0, nullptr, 0, false, {}};

static void LoadKeyboard() {
  if (Layout.keyboard != nullptr) XkbFreeKeyboard(Layout.keyboard, 0, True);
  Layout.keyboard = XkbGetMap(X11.display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (Layout.keyboard != nullptr && XkbGetNames(X11.display, XkbKeyNamesMask, Layout.keyboard) != Success) {
    XkbFreeKeyboard(Layout.keyboard, 0, True);
    Layout.keyboard = nullptr;
  }
  Layout.lettersKnown = false;
}

bool StartKeyboardLayout() {
  int opcode = 0;
  int error = 0;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  if (!XkbQueryExtension(X11.display, &opcode, &Layout.eventBase, &error, &major, &minor)) return false;
  XkbSelectEventDetails(X11.display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
  XkbStateRec state = {};
  if (XkbGetState(X11.display, XkbUseCoreKbd, &state) == Success) Layout.group = state.group;
  LoadKeyboard();
  return Layout.keyboard != nullptr;
}

bool TakeInKeyboardLayoutEvent(const XEvent& event) {
  if (Layout.keyboard == nullptr || event.type != Layout.eventBase) return false;
  const XkbEvent& xkb = reinterpret_cast<const XkbEvent&>(event);
  if (xkb.any.xkb_type != XkbStateNotify) return false;
  if (xkb.state.group != Layout.group) {
    Layout.group = xkb.state.group;
    Layout.lettersKnown = false;
  }
  return true;
}

void ReloadKeyboardLayout() {
  if (Layout.keyboard != nullptr) LoadKeyboard();
}

// A key's groups beyond its own count wrap around, as XKB's default has it.
static KeySym UnshiftedSymbol(const XkbDescPtr keyboard, int code, int group) {
  const int groups = XkbKeyNumGroups(keyboard, code);
  if (groups == 0) return NoSymbol;
  const int keyGroup = group % groups;
  if (XkbKeyGroupWidth(keyboard, code, keyGroup) == 0) return NoSymbol;
  return XkbKeySymEntry(keyboard, code, 0, keyGroup);
}

static void FindLetters() {
  const XkbDescPtr keyboard = Layout.keyboard;
  std::memset(Layout.letters, 0, sizeof Layout.letters);
  bool anyLatin = false;
  for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
    KeySym lower = NoSymbol;
    KeySym upper = NoSymbol;
    XConvertCase(UnshiftedSymbol(keyboard, code, Layout.group), &lower, &upper);
    if (lower < XK_a || lower > XK_z) continue;
    anyLatin = true;
    KeyCode& letter = Layout.letters[lower - XK_a];
    if (letter == 0) letter = static_cast<KeyCode>(code);
  }
  if (!anyLatin && keyboard->names != nullptr && keyboard->names->keys != nullptr) {
    for (int code = keyboard->min_key_code; code <= keyboard->max_key_code; ++code) {
      for (int i = 0; i < kLetters; ++i) {
        if (std::strncmp(keyboard->names->keys[code].name, kUsLetterKeys[i], XkbKeyNameLength) == 0) {
          Layout.letters[i] = static_cast<KeyCode>(code);
        }
      }
    }
  }
  Layout.lettersKnown = true;
}

KeyCode LetterKeyCode(int letter) {
  if (Layout.keyboard == nullptr || letter < 'A' || letter > 'Z') return 0;
  if (!Layout.lettersKnown) FindLetters();
  return Layout.letters[letter - 'A'];
}
