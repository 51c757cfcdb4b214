// The choice of the crossing's blocks: those of the best set of the
// registry that this CPU runs and that has blocks of its own, kept at the
// first call that asks (see utf8_blocks in utf8_blocks.h).
#include "utf8_blocks.h"

#include "../base/instruction_set.h"

namespace langfunc {
namespace {

// The sets with blocks of their own, in the registry's order; the scalar
// path has none.
struct OwnBlocks {
    InstructionSet set;
    const Utf8BlockKernels* kernels;
};
constexpr Utf8BlockKernels kNoBlocks = {};
#define LANGFUNC_OWN_BLOCKS(Name, name) {InstructionSet::Name, &name::kUtf8Blocks},
// clang-format off
constexpr OwnBlocks kOwnBlocks[] = {
    {InstructionSet::Scalar, &kNoBlocks},
    LANGFUNC_X86(LANGFUNC_OWN_BLOCKS(Avx512, avx512))
};
// clang-format on
#undef LANGFUNC_OWN_BLOCKS

}  // namespace

constinit const Utf8BlockKernels* detail::chosen_utf8_blocks = nullptr;

// A set's file may have no blocks for this processor (AVX-512's in 32-bit
// code): its kernels are null, and the set below it serves.
const Utf8BlockKernels& detail::choose_utf8_blocks()
{
    const InstructionSet best = supported_instruction_set();
    const Utf8BlockKernels* chosen = &kNoBlocks;
    for (const OwnBlocks& own : kOwnBlocks)
        if (own.set <= best && own.kernels->runs != nullptr && own.kernels->runs()) chosen = own.kernels;
    __atomic_store_n(&chosen_utf8_blocks, chosen, __ATOMIC_RELAXED);
    return *chosen;
}

}  // namespace langfunc
