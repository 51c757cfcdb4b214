// The weight tables, made of their compile-time data (sort_weights.h).
#include "sort_weight_table.h"

#include "compare_string_entry.h"
#include "skipped_signs.h"
#include "sort_weights.h"

namespace langfunc {

constexpr ByteTable SortWeightTable = kSortWeights;
constinit const ByteTable FoldedSortWeightTable = kFoldedSortWeights;

namespace {

// CompareStringA's entry in tervik.dll hands a step to the C++ code at a
// byte, or under case folding a weight, at or below its limit: every byte
// that needs more than a plain step (the zero byte, and in word sort the
// apostrophe and the hyphen-minus) must lie there.
constexpr bool full_steps_within_entry_limits()
{
    const ByteTable& folded = kFoldedSortWeights;
    const uint8_t full_step_bytes[] = {0, collate::kApostrophe, collate::kHyphenMinus};
    for (const uint8_t c : full_step_bytes)
        if (c > LANGFUNC_ENTRY_BYTE_LIMIT || folded[c] > LANGFUNC_ENTRY_WEIGHT_LIMIT) return false;
    return true;
}
static_assert(full_steps_within_entry_limits(), "the entry's limits hold every byte that needs a full step");

}  // namespace

}  // namespace langfunc
