/*
 * platform.h - what the library asks of the system, and nothing else.
 *
 * On Windows each function is a call into kernel32 (platform_win32.cpp).  The
 * native build, used for sanitizers and fuzzing, has its own stand-ins
 * (platform_native.cpp), including a switch that makes allocation fail.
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
void  release(void* block);

// A one-time guard: the first caller runs `init`, every other caller waits
// until it has returned.  Zero-initialised storage is a fresh guard.
struct OnceGuard {
    alignas(sizeof(void*)) void* state;
};
typedef void (*OnceFunction)();
void run_once(OnceGuard& guard, OnceFunction init);

// Resets a guard so that the next run_once runs again.  Only valid when no
// other thread can be inside run_once on it (module shutdown).
void reset_once(OnceGuard& guard);

}  // namespace platform

#endif  // LANGFUNC_PLATFORM_H
