// Text between the renderer's UTF-8 and Windows' UTF-16.
#pragma once

#include <string>

std::wstring WideText(const std::string& text);
std::string Utf8Text(const wchar_t* text);
