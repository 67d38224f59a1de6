// Helpers for the one-line messages the renderer prints on standard error.
#pragma once

#include <string>

// `text` between single quotes, with control characters and bytes from 0x80
// up written as \xNN so that the message stays on one line whatever the
// terminal makes of them, and a long text shortened with "...".
std::string QuoteForMessage(const std::string& text);

// The system's reason for a failure that left `errorNumber` in errno: the
// C library's text, or on Windows the system's own for the failed call.
std::string ErrorText(int errorNumber);

// Prints "kytcube-render: <message>" and a line end on standard error, for
// each line of a message of several.
void ReportError(const std::string& message);
