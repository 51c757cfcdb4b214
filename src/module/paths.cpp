// The choice of a path: the table of the best set this CPU runs, kept at
// the first call that asks (see active_paths in base/paths.h).
#include "paths.h"

namespace langfunc {
namespace {

constexpr const Paths* kPathsOfSet[] = {
#define LANGFUNC_PATHS_OF(Name, name, registers) &k##Name##Paths,
    LANGFUNC_INSTRUCTION_SETS(LANGFUNC_PATHS_OF)
#undef LANGFUNC_PATHS_OF
};

}  // namespace

const Paths& paths_of(InstructionSet set)
{
    return *kPathsOfSet[static_cast<int>(set)];
}

constinit const Paths* detail::chosen_paths = nullptr;

const Paths& detail::choose_paths()
{
    const Paths& paths = paths_of(supported_instruction_set());
    __atomic_store_n(&chosen_paths, &paths, __ATOMIC_RELAXED);
    return paths;
}

}  // namespace langfunc
