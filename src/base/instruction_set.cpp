#include "instruction_set.h"

namespace langfunc {
namespace {

// runs_name() of each set, in the order of kInstructionSets.
constexpr bool (*const kRuns[])() = {
#define LANGFUNC_RUNS_OF(Name, name, registers) &runs_##name,
    LANGFUNC_INSTRUCTION_SETS(LANGFUNC_RUNS_OF)
#undef LANGFUNC_RUNS_OF
};

}  // namespace

bool runs_scalar() { return true; }

// Each set includes the ones before it, so the first set this CPU lacks ends
// the search, and a later set's test never runs on a CPU without the
// earlier ones (no CPUID leaf 7 is read where leaf 1 lacks SSE2).
InstructionSet supported_instruction_set()
{
    InstructionSet best = kInstructionSets[0];
    for (InstructionSet set : kInstructionSets) {
        if (!kRuns[static_cast<int>(set)]()) break;
        best = set;
    }
    return best;
}

}  // namespace langfunc
