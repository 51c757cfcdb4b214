// Loads and unloads the real DLL over and over (TERVIK_LOAD_CYCLES, 1,000 by
// default), every other cycle with a first WideCharToMultiByte in between so
// that the reverse table is built and must be released.  Every cycle must
// answer correctly and really unload, and the process's private bytes and
// handle count must be the same at the end as at the start.
//
// This program refers to no export of the DLL by name, so the loader does not
// map it at start-up and FreeLibrary takes it out of the process.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

typedef UINT(WINAPI* GetANSICharsetFn)();
typedef int(WINAPI* GetLocaleInfoAFn)(LCID, LCTYPE, LPSTR, int);
typedef LPSTR(WINAPI* CharUpperAFn)(LPSTR);
typedef int(WINAPI* WideCharToMultiByteFn)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);

typedef BOOL(WINAPI* GetProcessMemoryInfoFn)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);

struct Usage {
    SIZE_T private_bytes;
    DWORD handles;
};

// The lowest free slot of the handle table: a handle that is never closed
// keeps its slot, so leaked handles push this up.
DWORD next_free_handle()
{
    HANDLE probe = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &probe, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    CloseHandle(probe);
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(probe));
}

// K32GetProcessMemoryInfo is kernel32's own entry to the psapi counters.
// Wine leaves PrivateUsage at 0 but fills PagefileUsage, which is the same
// commit charge of the process's private memory; and its handle count is
// always 0, so the handle table's next free slot stands in for it there.
Usage usage()
{
    static const auto query = reinterpret_cast<GetProcessMemoryInfoFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo")));
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    Usage u{};
    if (query) query(GetCurrentProcess(), reinterpret_cast<PPROCESS_MEMORY_COUNTERS>(&counters), sizeof counters);
    u.private_bytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
    if (!GetProcessHandleCount(GetCurrentProcess(), &u.handles) || u.handles == 0) u.handles = next_free_handle();
    return u;
}

template <typename Fn>
Fn resolve(HMODULE module, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// One load, a few answers, and (when asked) the first conversion of this
// load, then the unload.  Returns an empty string or what went wrong.
const char* cycle(bool convert)
{
    HMODULE module = LoadLibraryA("tervik.dll");
    if (!module) return "LoadLibrary failed";
    const char* fault = nullptr;
    char text[16] = {};
    char upper[] = "a\xE0";
    if (resolve<GetANSICharsetFn>(module, "GetANSICharset")() != 186) fault = "GetANSICharset";
    else if (resolve<GetLocaleInfoAFn>(module, "GetLocaleInfoA")(0x0427, 0x1004, text, sizeof text) != 5 ||
             std::strcmp(text, "1257") != 0) fault = "GetLocaleInfoA";
    else if (resolve<CharUpperAFn>(module, "CharUpperA")(upper) != upper || std::strcmp(upper, "A\xC0") != 0)
        fault = "CharUpperA";
    if (!fault && convert) {
        const WCHAR source[] = {0x0041, 0x0104, 0x0410, 0x0000};
        char target[8];
        std::memset(target, 0x55, sizeof target);
        BOOL used = 7;
        const int n = resolve<WideCharToMultiByteFn>(module, "WideCharToMultiByte")(0, 0, source, -1, target,
                                                                                    sizeof target, nullptr, &used);
        if (n != 4 || std::memcmp(target, "A\xC0?", 4) != 0 || used != -1) fault = "WideCharToMultiByte";
    }
    if (!FreeLibrary(module)) return "FreeLibrary failed";
    if (GetModuleHandleA("tervik.dll") != nullptr) return "still mapped after FreeLibrary";
    return fault;
}

int cycles()
{
    const char* text = std::getenv("TERVIK_LOAD_CYCLES");
    return text ? std::atoi(text) : 1000;
}

TEST(LoadCycles, EveryCycleAnswersAndNothingGrows)
{
    ASSERT_EQ(GetModuleHandleA("tervik.dll"), nullptr) << "the DLL must not be imported at start-up";
    // A few cycles first, so that what the loader and the heap set up once
    // for a module is in place before the first measurement.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(cycle(i % 2 == 1), nullptr);

    const Usage before = usage();
    const int n = cycles();
    for (int i = 0; i < n; ++i) {
        const char* fault = cycle(i % 2 == 1);
        ASSERT_EQ(fault, nullptr) << "cycle " << i << ": " << fault;
    }
    const Usage after = usage();

    std::printf("cycles: %d, private bytes %lu -> %lu, handles %lu -> %lu\n", n,
                static_cast<unsigned long>(before.private_bytes), static_cast<unsigned long>(after.private_bytes),
                static_cast<unsigned long>(before.handles), static_cast<unsigned long>(after.handles));
    EXPECT_GT(before.private_bytes, 0u);
    EXPECT_EQ(after.handles, before.handles);
    // The heap may round a little; one reverse table lost every other cycle
    // would be hundreds of kilobytes.
    EXPECT_LE(after.private_bytes, before.private_bytes + 64 * 1024);
}

}  // namespace
