#include "reverse_code_page_table.h"

#include "../platform/platform.h"

namespace langfunc {
namespace {

constinit ReverseLookup* built = nullptr;
constinit platform::OnceGuard build_guard = {};

// Runs under the one-time guard; `built` is published only when complete.
void build()
{
    auto* lookup = static_cast<ReverseLookup*>(platform::allocate(sizeof(ReverseLookup)));
    if (lookup == nullptr) return;
    fill_reverse_lookup(*lookup);
    built = lookup;
}

}  // namespace

const ReverseLookup* reverse_code_page_lookup()
{
    platform::run_once(build_guard, build);
    return built;
}

void release_reverse_code_page_table()
{
    if (built != nullptr) platform::release(built);
    built = nullptr;
    platform::reset_once(build_guard);
}

}  // namespace langfunc
