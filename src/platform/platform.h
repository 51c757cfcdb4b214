/*
 * platform.h - what the library asks of the system, and nothing else.
 *
 * On Windows each function is a call into kernel32 (platform_win32.cpp).  The
 * native build, used for sanitizers and fuzzing, has its own stand-ins
 * (tests/support/platform_stand_ins.cpp), including a switch that makes allocation fail.
 */
#ifndef LANGFUNC_PLATFORM_H
#define LANGFUNC_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

namespace platform {

// Count of the bytes before the first zero byte (kernel32 lstrlenA).
int32_t string_length(const char* text);

// Storage from the process heap; null when none can be had.
void* allocate(size_t bytes);
void release(void* block);

// A one-time guard: the first caller runs `init`, every other caller waits
// until it has returned; after that a call is one acquire load, inline, and
// takes no lock.  Zero-initialised storage is a fresh guard.
struct OnceGuard {
    uintptr_t state;  // 0 fresh, 1 init running, kOnceDone after it returned
};
typedef void (*OnceFunction)();
constexpr uintptr_t kOnceDone = 2;

// The rest of run_once: claims the guard and runs init, or waits for the
// caller that claimed it.
void run_once_slow(OnceGuard& guard, OnceFunction init);

inline void run_once(OnceGuard& guard, OnceFunction init)
{
    // On x86 an acquire load is a plain read.
    if (__atomic_load_n(&guard.state, __ATOMIC_ACQUIRE) == kOnceDone) return;
    run_once_slow(guard, init);
}

// Resets a guard so that the next run_once runs again.  Only valid when no
// other thread can be inside run_once on it (module shutdown).
void reset_once(OnceGuard& guard);

}  // namespace platform

#endif  // LANGFUNC_PLATFORM_H
