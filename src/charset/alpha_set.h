// AlphaSet: the letters of Windows-1251, one bit per byte value.
#ifndef LANGFUNC_ALPHA_SET_H
#define LANGFUNC_ALPHA_SET_H

#include <stdint.h>

namespace langfunc {

// Byte c is a letter when bit (c % 32) of word (c / 32) is set.  The members
// are exactly the 146 bytes of the case pairs.
extern const uint32_t AlphaSet[8];

inline bool is_letter(uint8_t c)
{
    return (AlphaSet[c >> 5] >> (c & 31)) & 1;
}

}  // namespace langfunc

#endif
