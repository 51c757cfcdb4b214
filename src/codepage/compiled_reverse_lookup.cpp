/*
 * Evaluates fill_reverse_lookup at compile time into one constant table.
 */
#include "compiled_reverse_lookup.h"

namespace langfunc {
namespace {

constexpr ReverseLookup compiled()
{
    ReverseLookup lookup{};
    fill_reverse_lookup(lookup);
    return lookup;
}

}  // namespace

// constinit stops the build if this would need run-time initialization.
constinit const ReverseLookup CompiledReverseLookup = compiled();

}  // namespace langfunc
