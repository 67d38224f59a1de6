// Text from outside the program (a path, an environment variable, what a
// server said) written into a one-line message on a terminal. Not part of
// the core: the renderer and the Linux layer both print such messages, and
// this needs nothing but the standard library, so either may use it.
#pragma once

#include <string>

// The renderer writes the hexadecimal digits in lower case, the Linux layer
// in upper case.
enum class HexCase { Lower, Upper };

// Appends `byte` as it is when it is printable ASCII (0x20 to 0x7E), else as
// \xNN, so that the message stays on one line and says which byte it was,
// whatever a terminal would make of it.
void AppendPrintable(std::string& text, unsigned char byte, HexCase hexCase);
