// The first-call race of the reverse code page table, on many fresh loads of
// the real DLL (TERVIK_FRESH_LOADS, 200 by default): sixteen threads are held
// at a gate and make their first WideCharToMultiByte at the same moment.
// Every load must build the table exactly once, every thread must convert
// correctly, and the unload must give the storage back.
//
// The program refers to no export by name, so that each LoadLibrary maps a
// fresh copy of the DLL with an empty table.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "heap_import_counter.h"

using tervik_test::HeapImportCounter;

namespace {

constexpr int kThreads = 16;

typedef int(WINAPI* MultiByteToWideCharFn)(UINT, DWORD, LPCSTR, int, LPWSTR, int);
typedef int(WINAPI* WideCharToMultiByteFn)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);

template <typename Fn>
Fn resolve(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

int fresh_loads()
{
    const char* text = std::getenv("TERVIK_FRESH_LOADS");
    return text ? std::atoi(text) : 200;
}

// Converts the code units of all 256 bytes, and one unit without a byte,
// back to bytes; true when every byte comes back and only the stray unit
// needs the default.
bool converts_back(WideCharToMultiByteFn to_bytes, const WCHAR* units)
{
    char bytes[256];
    BOOL used = 7;
    if (to_bytes(0, 0, units, 256, bytes, 256, nullptr, &used) != 256 || used != 0) return false;
    for (int i = 0; i < 256; ++i)
        if (static_cast<unsigned char>(bytes[i]) != i) return false;
    const WCHAR stray = 0x0410;
    char out = 0;
    return to_bytes(1257, 0, &stray, 1, &out, 1, "*", &used) == 1 && out == '*' && used == -1;
}

// One fresh load: the race, then the unload.  Empty, or what went wrong.
std::string race_on_fresh_load()
{
    if (GetModuleHandleA("tervik.dll") != nullptr) return "a previous load is still mapped";
    HMODULE module = LoadLibraryA("tervik.dll");
    if (!module) return "LoadLibrary failed";
    if (!HeapImportCounter::patch(module)) return "no HeapAlloc/HeapFree import to count";
    HeapImportCounter::reset();

    auto to_wide = resolve<MultiByteToWideCharFn>(module, "MultiByteToWideChar");
    auto to_bytes = resolve<WideCharToMultiByteFn>(module, "WideCharToMultiByte");
    char all_bytes[256];
    WCHAR units[256];
    for (int i = 0; i < 256; ++i) all_bytes[i] = static_cast<char>(i);
    if (to_wide(0, 0, all_bytes, 256, units, 256) != 256) return "MultiByteToWideChar";
    if (HeapImportCounter::allocations() != 0) return "storage taken before the first WideCharToMultiByte";

    // A manual-reset event is the gate: setting it releases every waiting
    // thread at once.
    HANDLE gate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> waiting{0}, wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            ++waiting;
            WaitForSingleObject(gate, INFINITE);
            if (!converts_back(to_bytes, units)) ++wrong;
        });
    }
    while (waiting.load() < kThreads) std::this_thread::yield();
    Sleep(1);  // the last one to arrive reaches its wait
    SetEvent(gate);
    for (auto& th : threads) th.join();
    CloseHandle(gate);

    const long built = HeapImportCounter::allocations();
    FreeLibrary(module);
    if (wrong.load() != 0) return std::to_string(wrong.load()) + " threads converted wrongly";
    if (built != 1) return "the table was allocated " + std::to_string(built) + " times";
    if (!HeapImportCounter::all_given_back()) return "the unload did not give the table back";
    return "";
}

TEST(FirstCallRace, EveryFreshLoadBuildsTheTableOnceAndAllThreadsConvertCorrectly)
{
    const int loads = fresh_loads();
    for (int i = 0; i < loads; ++i) {
        const std::string fault = race_on_fresh_load();
        ASSERT_EQ(fault, "") << "load " << i;
    }
    std::printf("fresh loads: %d, threads each: %d, tables built: %d, all correct\n", loads, kThreads, loads);
}

}  // namespace
