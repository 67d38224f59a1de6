// How the recording platform writes arguments into its call lines: handles
// and flags in hex (null as 0), known messages, keys and GL enums by name,
// floats with all their digits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/windows_api.h"

std::string HandleText(const void* handle);
std::string HexText(uintptr_t value);
std::string BoolText(BOOL value);
std::string QuotedText(const char* text);              // "text", or 0 for null
std::string ResourceText(const char* name);            // a numeric resource as its number, else quoted
std::string MessageText(UINT message);                 // WM_SIZE, ... or hex
std::string KeyText(int virtualKey);                   // VK_ESCAPE, 'M', ... or hex
std::string GlEnumText(unsigned int value);            // GL_PROJECTION, ... or hex
std::string FloatText(float value);                    // %.9g: every float reads back exactly
std::string DoubleText(double value);                  // %.17g: tells a widened float from a double
std::string MessageArgumentsText(const MSG* message);  // window, message, wParam, lParam
std::string RectText(const RECT* rect);                // {left, top, right, bottom}
// The fields that are not zero, by name: {nSize=40 nVersion=1 ...}.
std::string PixelFormatText(const PIXELFORMATDESCRIPTOR* descriptor);
