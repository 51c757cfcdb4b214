// sort_key: the kernel of the set of the chosen Paths (sort_key_kernels.h).
#include "sort_key.h"

#include "../base/instruction_set.h"
#include "../base/paths.h"
#include "sort_key_kernels.h"

namespace langfunc {
namespace {

// The sets with a sort key of their own, in the registry's order; every
// other set takes the best of them below it.
struct OwnSortKey {
    InstructionSet set;
    SortKeyKernel kernel;
};
#define LANGFUNC_SORT_KEY(Name, kernel) {InstructionSet::Name, kernel},
// clang-format off
constexpr OwnSortKey kOwnSortKeys[] = {
    {InstructionSet::Scalar, scalar::sort_key},
    LANGFUNC_X86(LANGFUNC_SORT_KEY(Sse2, sse2::sort_key))
    LANGFUNC_X86(LANGFUNC_SORT_KEY(Avx512, avx512::sort_key))
};
// clang-format on
#undef LANGFUNC_SORT_KEY

// The sort key of each set of the registry.
struct SortKeyOfSet {
    SortKeyKernel of[sizeof kInstructionSets / sizeof *kInstructionSets];
};
constexpr SortKeyOfSet kSortKeyOfSet = [] {
    SortKeyOfSet table{};
    for (InstructionSet set : kInstructionSets)
        for (const OwnSortKey& own : kOwnSortKeys)
            if (own.set <= set) table.of[static_cast<int>(set)] = own.kernel;
    return table;
}();

}  // namespace

size_t scalar::sort_key(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity)
{
    return sort_key_on<NoShortKey>(flags, text, length, key, capacity);
}

size_t sort_key(DWORD flags, const uint8_t* text, size_t length, uint8_t* key, size_t capacity)
{
    return kSortKeyOfSet.of[static_cast<int>(active_paths().set)](flags, text, length, key, capacity);
}

unsigned sort_key_version() { return kSortKeyVersion; }

}  // namespace langfunc
