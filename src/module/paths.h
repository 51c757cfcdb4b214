// The kernels of each instruction set: a Paths table for each set of the
// registry (base/instruction_sets.h), kNamePaths in module/paths_name.cpp,
// the one place where each set names its kernels and, for the work it has no
// kernel of its own for, those of the best set below it.
#ifndef LANGFUNC_MODULE_PATHS_H
#define LANGFUNC_MODULE_PATHS_H

#include "../base/instruction_set.h"
#include "../base/paths.h"

namespace langfunc {

#define LANGFUNC_PATHS_TABLE(Name, name, registers) extern const Paths k##Name##Paths;
LANGFUNC_INSTRUCTION_SETS(LANGFUNC_PATHS_TABLE)
#undef LANGFUNC_PATHS_TABLE

// The table of `set`.
const Paths& paths_of(InstructionSet set);

}  // namespace langfunc

#endif
