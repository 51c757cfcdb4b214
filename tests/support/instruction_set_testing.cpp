#include "instruction_set_testing.h"

#include "module/paths.h"

namespace langfunc::testing {

void use_instruction_set(InstructionSet set)
{
    __atomic_store_n(&detail::chosen_paths, &paths_of(set), __ATOMIC_RELAXED);
}

}  // namespace langfunc::testing
