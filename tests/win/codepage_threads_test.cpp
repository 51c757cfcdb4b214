// Threads that make their first WideCharToMultiByte together, on fresh loads
// of the real DLL: every one gets the right bytes and the table is built once.
// This program references no export, so each load is a real one.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "expected_code_page.h"
#include "heap_import_counter.h"
#include "start_line.h"

using tervik_test::HeapImportCounter;

namespace {

using WideCharToMultiByteFn = int(WINAPI*)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);

constexpr int kThreads = 32;
// TERVIK_FRESH_LOADS sets the number of loads (make soak runs hundreds).
const int kLoads = std::getenv("TERVIK_FRESH_LOADS") ? std::atoi(std::getenv("TERVIK_FRESH_LOADS")) : 30;

struct Race {
    WideCharToMultiByteFn convert;
    tervik_test::StartLine start;
    volatile LONG wrong;      // threads that got a wrong answer
    std::vector<WCHAR> text;  // the 256 units of the table, then one without a byte
};

DWORD WINAPI first_call(void* argument)
{
    auto& race = *static_cast<Race*>(argument);
    race.start.wait();
    char bytes[257];
    BOOL used = 0;
    const int n = race.convert(0, 0, race.text.data(), 257, bytes, 257, nullptr, &used);
    bool right = n == 257 && used == -1 && bytes[256] == '?';
    for (int b = 0; b < 256; ++b) right = right && static_cast<unsigned char>(bytes[b]) == b;
    if (!right) InterlockedIncrement(&race.wrong);
    return 0;
}

TEST(CodePageThreads, FirstCallsAtTheSameMomentOnFreshLoadsBuildTheTableOnce)
{
    const auto table = tervik_test::expected_code_page();
    ASSERT_EQ(GetModuleHandleA("tervik.dll"), nullptr);
    for (int load = 0; load < kLoads; ++load) {
        SCOPED_TRACE(load);
        HMODULE module = LoadLibraryA("tervik.dll");
        ASSERT_NE(module, nullptr);
        HeapImportCounter::reset();
        ASSERT_TRUE(HeapImportCounter::patch(module));

        Race race{};
        race.convert = reinterpret_cast<WideCharToMultiByteFn>(
            reinterpret_cast<void*>(GetProcAddress(module, "WideCharToMultiByte")));
        race.text.assign(table.begin(), table.end());
        race.text.push_back(0x0410);

        race.start.run(kThreads, first_call, &race);

        EXPECT_EQ(race.wrong, 0);
        EXPECT_EQ(HeapImportCounter::allocations(), 1);
        ASSERT_TRUE(FreeLibrary(module));
        ASSERT_EQ(GetModuleHandleA("tervik.dll"), nullptr);
        EXPECT_TRUE(HeapImportCounter::all_given_back());
    }
}

}  // namespace
