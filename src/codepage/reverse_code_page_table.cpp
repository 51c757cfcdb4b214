#include "reverse_code_page_table.h"

#include "../platform/platform.h"
#include "code_page_table.h"

namespace langfunc {
namespace {

constinit ReverseLookup* built = nullptr;
constinit platform::OnceGuard build_guard = {};

void fill(ReverseLookup& lookup)
{
    for (int b = 0; b < 256; ++b) lookup.table[b] = CodePageTable[b];
    // Downward, so that where two bytes shared a unit the lower one would
    // win, as in a search from element 0 upward.
    for (uint8_t& k : lookup.byte_index) k = 0;
    for (int b = 255; b >= 0; --b) lookup.byte_index[lookup.table[b]] = static_cast<uint8_t>(b);
}

// Runs under the one-time guard; `built` is published only when complete.
void build()
{
    auto* lookup = static_cast<ReverseLookup*>(platform::allocate(sizeof(ReverseLookup)));
    if (lookup == nullptr) return;
    fill(*lookup);
    built = lookup;
}

}  // namespace

const ReverseLookup* reverse_code_page_lookup()
{
    platform::run_once(build_guard, build);
    return built;
}

void ReleaseReverseCodePageTable()
{
    if (built != nullptr) platform::release(built);
    built = nullptr;
    platform::reset_once(build_guard);
}

}  // namespace langfunc
