/*
 * Puts threads to sleep on a word or for good, choosing the means at run time: Linux under Wine
 * there, the system's address waits where they exist, else a timed poll. A thread that ends a
 * sleep_while must change the word first and then call wake_sleepers.
 */
#include "parking.h"

#include "wine_host.h"

namespace tool {

namespace {

// The system's wait on an address, from Windows 8 on; before it, a thread
// looks at the word each millisecond.
struct AddressWaits {
    BOOL(WINAPI* wait)
    (volatile void* address, void* value, SIZE_T size, DWORD milliseconds) = nullptr;
    void(WINAPI* wake)(void* address) = nullptr;
};

const AddressWaits& address_waits()
{
    static const AddressWaits waits = [] {
        AddressWaits w;
        HMODULE module = LoadLibraryW(L"api-ms-win-core-synch-l1-2-0.dll");
        if (!module) return w;
        w.wait = reinterpret_cast<decltype(w.wait)>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "WaitOnAddress")));
        w.wake = reinterpret_cast<decltype(w.wake)>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "WakeByAddressAll")));
        // Both or neither: a wait without its wake would never be ended.
        if (!w.wait || !w.wake) w = AddressWaits{};
        return w;
    }();
    return waits;
}

// Swapping 0 for 0 leaves the word as it is and returns it atomically.
LONG read(LONG volatile& word) { return InterlockedCompareExchange(&word, 0, 0); }

}  // namespace

void sleep_while(LONG volatile& word, LONG value)
{
    const bool in_linux = under_wine_on_linux();
    // A wait may return with the word unchanged, so it is read again each time.
    while (read(word) == value) {
        if (in_linux)
            sleep_in_linux_while(&word, value);
        else if (address_waits().wait)
            address_waits().wait(&word, &value, sizeof value, INFINITE);
        else
            Sleep(1);
    }
}

// Polling threads need no wake; they see the change themselves.
void wake_sleepers(LONG volatile& word)
{
    if (under_wine_on_linux())
        wake_in_linux(&word);
    else if (address_waits().wake)
        address_waits().wake(const_cast<LONG*>(&word));
}

void sleep_for_ever()
{
    for (;;) {
        if (under_wine_on_linux())
            pause_in_linux();
        else
            Sleep(INFINITE);
    }
}

}  // namespace tool
