// The platform layer on Windows: calls into kernel32, only of functions that
// Windows 2000 already has (the build hides later ones: _WIN32_WINNT).
// This is the only file of the library that includes the platform headers; it
// defines none of the exported names.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "once_guard.h"
#include "platform.h"

namespace platform {

int32_t string_length(const char* text)
{
    return lstrlenA(text);
}

void* allocate(size_t bytes)
{
    return HeapAlloc(GetProcessHeap(), 0, bytes);
}

void release(void* block)
{
    HeapFree(GetProcessHeap(), 0, block);
}

// A waiter first hands its time slice to a thread ready on its processor
// (the first caller may be that thread); after 64 rounds it sleeps a
// millisecond at a time, which lets a first caller of lower priority finish
// too.
static void give_way(unsigned round)
{
    if (round < 64 && SwitchToThread()) return;
    Sleep(round < 64 ? 0 : 1);
}

void run_once_slow(OnceGuard& guard, OnceFunction init)
{
    once::claim_or_wait(guard, init, give_way);
}

void reset_once(OnceGuard& guard)
{
    once::reset(guard);
}

}  // namespace platform
