#include "sort_key_sse2.h"

namespace langfunc::sse2 {

size_t sort_key(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity)
{
    return sort_key_on<ShortKey<ByteByByte>>(flags, text, length, key, capacity);
}

}  // namespace langfunc::sse2
