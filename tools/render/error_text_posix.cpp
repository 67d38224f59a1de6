// Where the C library's errno is the system's own reason.
#include <cstring>

#include "tools/render/message_text.h"

std::string ErrorText(int errorNumber) { return std::strerror(errorNumber); }
