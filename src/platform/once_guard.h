// The slow path of the one-time guard of platform.h, built from atomic
// operations alone, so that it needs no system function beyond a way to give
// up the processor.  Both platform layers use it: the DLL with Sleep and
// SwitchToThread, which every Windows NT has, the native build with the C++
// library's yield.
#ifndef LANGFUNC_ONCE_GUARD_H
#define LANGFUNC_ONCE_GUARD_H

#include "platform.h"

namespace platform::once {

constexpr uintptr_t kFresh = 0;
constexpr uintptr_t kRunning = 1;

inline bool is_done(const OnceGuard& guard)
{
    return __atomic_load_n(&guard.state, __ATOMIC_ACQUIRE) == kOnceDone;
}

// `give_way(round)` is called while another caller runs init; `round` counts
// the calls of this wait, so that it can yield harder as the wait goes on.
template <typename GiveWay>
void claim_or_wait(OnceGuard& guard, OnceFunction init, GiveWay give_way)
{
    uintptr_t expected = kFresh;
    if (__atomic_compare_exchange_n(&guard.state, &expected, kRunning, false, __ATOMIC_ACQUIRE,
                                    __ATOMIC_ACQUIRE)) {
        init();
        // Release: whatever init wrote is visible to every caller that reads done.
        __atomic_store_n(&guard.state, kOnceDone, __ATOMIC_RELEASE);
        return;
    }
    for (unsigned round = 0; !is_done(guard); ++round) give_way(round);
}

inline void reset(OnceGuard& guard)
{
    __atomic_store_n(&guard.state, kFresh, __ATOMIC_RELEASE);
}

}  // namespace platform::once

#endif  // LANGFUNC_ONCE_GUARD_H
