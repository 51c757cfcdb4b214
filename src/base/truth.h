// The module's BOOL: -1 (all bits set) for true, 0 for false.
#ifndef LANGFUNC_TRUTH_H
#define LANGFUNC_TRUTH_H

#include "../include/types.h"

namespace langfunc {

inline constexpr BOOL kTrue = -1;

inline BOOL truth(bool b)
{
    return -static_cast<BOOL>(b);
}

}  // namespace langfunc

#endif
