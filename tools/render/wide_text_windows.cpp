/*
 * Each conversion calls the system twice, first to measure, then to fill a string of that size.
 */
#include "tools/render/wide_text_windows.h"

#include <windows.h>

std::wstring WideText(const std::string& text) {
  const int size = static_cast<int>(text.size());
  // An explicit size counts no terminating null; empty text gives 0 and an empty result.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8Text(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The -1 makes the length count the terminating null: 1 means empty text, 0 a failure.
  if (length <= 1) return "";
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.pop_back();
  return narrow;
}
