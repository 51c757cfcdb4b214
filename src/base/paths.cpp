/*
 * Picks and caches the kernels when ActivePaths finds none.
 */
#include "paths.h"

namespace langfunc {

// Null means not yet chosen; constinit rules out run-time initialization.
constinit const Paths* detail::chosen_paths = nullptr;

const Paths& detail::choose_paths()
{
    const Paths& paths = PathsOf(SupportedInstructionSet());
    __atomic_store_n(&chosen_paths, &paths, __ATOMIC_RELAXED);
    return paths;
}

}  // namespace langfunc
