/*
 * Overrides the stored choice, so later ActiveInstructionSet calls return the given set.
 */
#include "instruction_set_testing.h"

namespace langfunc::testing {

void use_instruction_set(InstructionSet set)
{
    __atomic_store_n(&detail::chosen_instruction_set, static_cast<uint8_t>(set), __ATOMIC_RELAXED);
}

}  // namespace langfunc::testing
