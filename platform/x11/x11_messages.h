// The program's one message queue, fed from X events and PostQuitMessage.
#pragma once

#include "platform/win32_subset.h"

// A destroyed window's messages leave the queue with it, as on Windows.
void RemoveQueuedMessages(HWND window);
