// Whether this ARM64 CPU runs each ARM64 set of the registry.  Windows runs
// on ARM64 processors with NEON (Advanced SIMD) alone, so nothing needs
// asking.
#include "instruction_set.h"

namespace langfunc {

bool runs_neon()
{
    return true;
}

}  // namespace langfunc
