// The platform layer of libtervik: the C library's string length, and
// nothing that counts, allocates or can be switched, so that the library
// keeps no state.
#include <string.h>

#include "../../src/platform/platform.h"

namespace platform {

int32_t string_length(const char* text)
{
    return static_cast<int32_t>(strlen(text));
}

}  // namespace platform
