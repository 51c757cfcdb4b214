// CompareStringA with counts of any size, for the native library, whose
// counts are size_t.
#ifndef LANGFUNC_COMPARE_BOUNDED_H
#define LANGFUNC_COMPARE_BOUNDED_H

#include <stddef.h>

#include "../include/types.h"

namespace langfunc {

// As CompareStringA with the counts left1 and left2, SIZE_MAX standing for a
// string without an end position (a negative count).
int compare_bounded_strings(DWORD flags, LPCSTR string1, size_t left1, LPCSTR string2, size_t left2);

}  // namespace langfunc

#endif
