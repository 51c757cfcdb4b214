// The tests' control over the instruction set (the native tests, the static
// library of the DLL's sources under Wine, the paths benchmark):
// the DLL takes no configuration and always runs the best supported set.
#ifndef LANGFUNC_INSTRUCTION_SET_TESTING_H
#define LANGFUNC_INSTRUCTION_SET_TESTING_H

#include "instruction_set.h"

namespace langfunc::testing {

// Makes every later call run `set`; the caller checks that the CPU has it.
void use_instruction_set(InstructionSet set);

// Makes the UTF-8 crossing take the blocks this CPU runs, or none, for the
// tests of both ways (native builds, tests/support/utf8_blocks_testing.cpp).
void use_utf8_blocks(bool use);

}  // namespace langfunc::testing

#endif
