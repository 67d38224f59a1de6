/*
 * Turns call arguments into short text that comes out the same for the same values, so whole call
 * lines can be compared as strings. The name lookups for messages, keys and GL enums are switches
 * that fall through to HexText, so an unlisted value still gives distinct text instead of failing.
 * The functions that take structures build on the simpler ones and write a null pointer as 0
 * before reading a field. None of them keeps state, so they can be called in any order.
 */
#include "tests/recording_platform/call_text.h"

#include <cinttypes>
#include <cstdio>

#include "platform/gl_api.h"

std::string HexText(uintptr_t value) {
  // The longest 64-bit value takes 18 characters, 0x and sixteen digits, so 32 bytes are enough.
  char text[32];
  // The # flag adds 0x only to values other than zero: 4096 gives 0x1000 and 0 gives plain 0,
  // which is how null handles come out as 0.
  std::snprintf(text, sizeof text, "%#" PRIxPTR, value);
  return text;
}

std::string HandleText(const void* handle) { return HexText(reinterpret_cast<uintptr_t>(handle)); }

std::string BoolText(BOOL value) {
  if (value == TRUE) return "TRUE";
  if (value == FALSE) return "FALSE";
  // BOOL is an integer type, so a value such as 2 is possible and is written as its number, not
  // folded into TRUE.
  return std::to_string(value);
}

std::string QuotedText(const char* text) { return text == nullptr ? "0" : "\"" + std::string(text) + "\""; }

std::string ResourceText(const char* name) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(name);
  // Windows passes numeric resource ids in the pointer itself, in its low 16 bits. Such a value
  // must not be read as a string: 32512 becomes 32512 without quotes, and null becomes 0 on the
  // same path.
  return value <= 0xFFFF ? std::to_string(value) : QuotedText(name);
}

std::string MessageText(UINT message) {
  switch (message) {
    case WM_CREATE:
      return "WM_CREATE";
    case WM_DESTROY:
      return "WM_DESTROY";
    case WM_MOVE:
      return "WM_MOVE";
    case WM_SIZE:
      return "WM_SIZE";
    case WM_ACTIVATE:
      return "WM_ACTIVATE";
    case WM_SETFOCUS:
      return "WM_SETFOCUS";
    case WM_KILLFOCUS:
      return "WM_KILLFOCUS";
    case WM_CLOSE:
      return "WM_CLOSE";
    case WM_QUIT:
      return "WM_QUIT";
    case WM_SHOWWINDOW:
      return "WM_SHOWWINDOW";
    case WM_KEYDOWN:
      return "WM_KEYDOWN";
    case WM_KEYUP:
      return "WM_KEYUP";
    case WM_SYSCOMMAND:
      return "WM_SYSCOMMAND";
  }
  // Covers any message without a case above: WM_TIMER, for instance, gives 0x113.
  return HexText(message);
}

std::string KeyText(int virtualKey) {
  switch (virtualKey) {
    case VK_LBUTTON:
      return "VK_LBUTTON";
    case VK_RBUTTON:
      return "VK_RBUTTON";
    case VK_ESCAPE:
      return "VK_ESCAPE";
    case VK_F1:
      return "VK_F1";
    case VK_F2:
      return "VK_F2";
    case VK_F3:
      return "VK_F3";
    case VK_F4:
      return "VK_F4";
    case VK_F5:
      return "VK_F5";
  }
  // The virtual-key codes of digits and letters equal their uppercase ASCII codes, so 0x4D gives
  // 'M'. Lowercase letters must stay out of this test, since their codes belong to other keys: 'p'
  // is 0x70, which is VK_F1.
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
    return std::string("'") + static_cast<char>(virtualKey) + "'";
  }
  return HexText(static_cast<uintptr_t>(virtualKey));
}

// GL reuses small numbers across its enum groups, and the lookup knows only the value, not the
// parameter it came from. So 1 is written as GL_ONE wherever it appears, and 0 has no case and
// gives 0.
std::string GlEnumText(unsigned int value) {
  switch (value) {
    case GL_PROJECTION:
      return "GL_PROJECTION";
    case GL_MODELVIEW:
      return "GL_MODELVIEW";
    case GL_TEXTURE_2D:
      return "GL_TEXTURE_2D";
    case GL_SMOOTH:
      return "GL_SMOOTH";
    case GL_DEPTH_TEST:
      return "GL_DEPTH_TEST";
    case GL_LEQUAL:
      return "GL_LEQUAL";
    case GL_PERSPECTIVE_CORRECTION_HINT:
      return "GL_PERSPECTIVE_CORRECTION_HINT";
    case GL_NICEST:
      return "GL_NICEST";
    case GL_LIGHT1:
      return "GL_LIGHT1";
    case GL_AMBIENT:
      return "GL_AMBIENT";
    case GL_DIFFUSE:
      return "GL_DIFFUSE";
    case GL_POSITION:
      return "GL_POSITION";
    case GL_SRC_ALPHA:
      return "GL_SRC_ALPHA";
    case GL_ONE:
      return "GL_ONE";
    case GL_RGB:
      return "GL_RGB";
    case GL_UNSIGNED_BYTE:
      return "GL_UNSIGNED_BYTE";
  }
  return HexText(value);
}

std::string FloatText(float value) {
  char text[32];
  // 0.1f gives 0.100000001, while 1.0f gives just 1, because %g drops trailing zeros.
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string DoubleText(double value) {
  char text[40];
  // The double 0.1 gives 0.10000000000000001, but 0.1f widened to double gives
  // 0.10000000149011612, so an expectation must use the type the program used.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string MessageArgumentsText(const MSG* message) {
  if (message == nullptr) return "0";
  return HandleText(message->hwnd) + ", " + MessageText(message->message) + ", " + HexText(message->wParam) + ", " +
         HexText(static_cast<uintptr_t>(message->lParam));
}

std::string RectText(const RECT* rect) {
  if (rect == nullptr) return "0";
  return "{" + std::to_string(rect->left) + ", " + std::to_string(rect->top) + ", " + std::to_string(rect->right) +
         ", " + std::to_string(rect->bottom) + "}";
}

std::string PixelFormatText(const PIXELFORMATDESCRIPTOR* d) {
  if (d == nullptr) return "0";
  std::string text;
  // Appends to text by reference. The first field written opens the brace and later ones are set
  // off by a space: nSize 40 and nVersion 1 grow it to {nSize=40 and then {nSize=40 nVersion=1.
  auto field = [&text](const char* name, uint32_t value, bool hex) {
    if (value == 0) return;
    text += text.empty() ? "{" : " ";
    text += std::string(name) + "=" + (hex ? HexText(value) : std::to_string(value));
  };
  field("nSize", d->nSize, false);
  field("nVersion", d->nVersion, false);
  field("dwFlags", d->dwFlags, true);
  field("iPixelType", d->iPixelType, false);
  field("cColorBits", d->cColorBits, false);
  field("cRedBits", d->cRedBits, false);
  field("cRedShift", d->cRedShift, false);
  field("cGreenBits", d->cGreenBits, false);
  field("cGreenShift", d->cGreenShift, false);
  field("cBlueBits", d->cBlueBits, false);
  field("cBlueShift", d->cBlueShift, false);
  field("cAlphaBits", d->cAlphaBits, false);
  field("cAlphaShift", d->cAlphaShift, false);
  field("cAccumBits", d->cAccumBits, false);
  field("cAccumRedBits", d->cAccumRedBits, false);
  field("cAccumGreenBits", d->cAccumGreenBits, false);
  field("cAccumBlueBits", d->cAccumBlueBits, false);
  field("cAccumAlphaBits", d->cAccumAlphaBits, false);
  field("cDepthBits", d->cDepthBits, false);
  field("cStencilBits", d->cStencilBits, false);
  field("cAuxBuffers", d->cAuxBuffers, false);
  field("iLayerType", d->iLayerType, false);
  field("bReserved", d->bReserved, false);
  field("dwLayerMask", d->dwLayerMask, true);
  field("dwVisibleMask", d->dwVisibleMask, true);
  field("dwDamageMask", d->dwDamageMask, true);
  // The opening brace exists only if some field was written, so an all-zero descriptor needs its
  // own {} here.
  return text.empty() ? "{}" : text + "}";
}
