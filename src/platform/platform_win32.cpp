// The platform layer on Windows: each function is one call into kernel32.
// This is the only file of the library that includes the platform headers; it
// defines none of the exported names.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform.h"

namespace platform {

static_assert(sizeof(OnceGuard) == sizeof(INIT_ONCE), "OnceGuard holds an INIT_ONCE");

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

static BOOL CALLBACK run_init(PINIT_ONCE, PVOID init, PVOID*)
{
    reinterpret_cast<OnceFunction>(init)();
    return TRUE;
}

void run_once(OnceGuard& guard, OnceFunction init)
{
    InitOnceExecuteOnce(reinterpret_cast<PINIT_ONCE>(&guard), run_init,
                        reinterpret_cast<PVOID>(init), nullptr);
}

void reset_once(OnceGuard& guard)
{
    guard.state = nullptr;  // INIT_ONCE_STATIC_INIT
}

}  // namespace platform
