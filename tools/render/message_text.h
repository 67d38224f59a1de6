// Helpers for the one-line messages the renderer prints on standard error.
#pragma once

#include <cstddef>

// Copies `text` into `quoted` between single quotes, with control
// characters written as \xNN so that the message stays on one line, and
// long texts shortened with "...".
void QuoteForMessage(const char* text, char* quoted, size_t quotedSize);

// Prints "kytcube-render: <message>" and a line end on standard error.
void ReportError(const char* message);
