// The platform layer of libtervik: the C library's storage and the
// scheduler's yield, and nothing that counts or can be switched, so that the
// library keeps no state but the reverse code page table.
#include <sched.h>
#include <stdlib.h>
#include <string.h>

#include "../../src/platform/once_guard.h"
#include "../../src/platform/platform.h"

namespace platform {

int32_t string_length(const char* text)
{
    return static_cast<int32_t>(strlen(text));
}

void* allocate(size_t bytes)
{
    return malloc(bytes);
}

void release(void* block)
{
    free(block);
}

void run_once_slow(OnceGuard& guard, OnceFunction init)
{
    once::claim_or_wait(guard, init, [](unsigned) { sched_yield(); });
}

void reset_once(OnceGuard& guard)
{
    once::reset(guard);
}

}  // namespace platform
