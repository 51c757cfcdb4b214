// MultiByteToWideChar on every CPU: byte by byte through the table.
#include "../base/string_length.h"
#include "widen.h"

namespace langfunc::scalar {

void widen_counted(const uint8_t* src, WCHAR* dst, int n)
{
    widen_by_table(src, dst, n);
}

int widen_terminated(const uint8_t* src, WCHAR* dst, int capacity)
{
    const int n = terminated_length(src, capacity);
    widen_by_table(src, dst, n);
    return n;
}

}  // namespace langfunc::scalar
