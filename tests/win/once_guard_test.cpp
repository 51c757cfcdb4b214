// The one-time guard of the reverse code page table on the real DLL: while the
// first caller builds the table, the others give up the processor (through
// the DLL's imports of SwitchToThread and Sleep) and then use it; once it is
// built, no call waits or allocates again.  The first caller is held inside
// HeapAlloc so that the others are sure to find the guard taken.  This
// program references no export, so each load is a real one.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "expected_code_page.h"
#include "import_slot.h"
#include "start_line.h"

using tervik_test::redirect_import;

namespace {

using WideCharToMultiByteFn = int(WINAPI*)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);

constexpr int kThreads = 8;
constexpr DWORD kBuildMilliseconds = 200;

volatile LONG allocations = 0;
volatile LONG yields = 0;

LPVOID WINAPI slow_alloc(HANDLE heap, DWORD flags, SIZE_T bytes)
{
    InterlockedIncrement(&allocations);
    Sleep(kBuildMilliseconds);
    return HeapAlloc(heap, flags, bytes);
}
VOID WINAPI counting_sleep(DWORD milliseconds)
{
    InterlockedIncrement(&yields);
    Sleep(milliseconds);
}
BOOL WINAPI counting_switch()
{
    InterlockedIncrement(&yields);
    return SwitchToThread();
}

struct Callers {
    WideCharToMultiByteFn convert;
    std::vector<WCHAR> text;  // the 256 units of the table
    int calls;                // conversions per thread
    tervik_test::StartLine start;
    volatile LONG wrong;
};

DWORD WINAPI convert_all(void* argument)
{
    auto& callers = *static_cast<Callers*>(argument);
    callers.start.wait();
    for (int i = 0; i < callers.calls; ++i) {
        char bytes[256];
        const int n = callers.convert(0, 0, callers.text.data(), 256, bytes, 256, nullptr, nullptr);
        bool right = n == 256;
        for (int b = 0; b < 256; ++b) right = right && static_cast<unsigned char>(bytes[b]) == b;
        if (!right) InterlockedIncrement(&callers.wrong);
    }
    return 0;
}

TEST(OnceGuard, WaitersGiveWayWhileTheFirstCallerBuildsAndNobodyWaitsAfter)
{
    ASSERT_EQ(GetModuleHandleA("tervik.dll"), nullptr);
    HMODULE module = LoadLibraryA("tervik.dll");
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(redirect_import(module, "HeapAlloc", reinterpret_cast<const void*>(&slow_alloc)));
    ASSERT_TRUE(redirect_import(module, "Sleep", reinterpret_cast<const void*>(&counting_sleep)));
    ASSERT_TRUE(redirect_import(module, "SwitchToThread", reinterpret_cast<const void*>(&counting_switch)));

    const auto table = tervik_test::expected_code_page();
    Callers callers{};
    callers.convert = reinterpret_cast<WideCharToMultiByteFn>(
        reinterpret_cast<void*>(GetProcAddress(module, "WideCharToMultiByte")));
    callers.text.assign(table.begin(), table.end());

    callers.calls = 1;
    callers.start.run(kThreads, convert_all, &callers);
    EXPECT_EQ(callers.wrong, 0);
    EXPECT_EQ(allocations, 1);
    EXPECT_GT(yields, 0) << "the waiters gave way";

    yields = 0;
    callers.calls = 2000;
    callers.start.run(kThreads, convert_all, &callers);
    EXPECT_EQ(callers.wrong, 0);
    EXPECT_EQ(allocations, 1);
    EXPECT_EQ(yields, 0) << "a built table is used without waiting";
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
