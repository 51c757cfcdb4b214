// GetLocaleInfoA.  No locale string comes near a 32-bit count, so a larger
// capacity is passed as the largest count.
#include <stdint.h>

#include "counts.h"
#include "langfunc.h"
#include "tervik.h"

using tervik_lib::fits;
using tervik_lib::low_32_bits;

size_t tervik_get_locale_info(unsigned long locale, unsigned long type, char* data, size_t capacity)
{
    const int room = fits(capacity) ? static_cast<int>(capacity) : INT32_MAX;
    return static_cast<size_t>(GetLocaleInfoA(low_32_bits(locale), low_32_bits(type), data, room));
}
