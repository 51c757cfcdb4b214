// The reverse code page table's storage on the real loader: nothing at load,
// one block from the process heap at the first accepted WideCharToMultiByte,
// never again, and exactly that block given back by FreeLibrary.  This program
// references no export, so it does not import tervik.dll and each
// LoadLibrary/FreeLibrary is a real load and unload.
#include <gtest/gtest.h>

#include <windows.h>

#include "heap_import_counter.h"

using tervik_test::HeapImportCounter;

namespace {

using WideCharToMultiByteFn = int(WINAPI*)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);
using MultiByteToWideCharFn = int(WINAPI*)(UINT, DWORD, LPCSTR, int, LPWSTR, int);

template <typename Function>
Function resolve(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class CodePageLifetime : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetModuleHandleA("tervik.dll"), nullptr) << "already loaded: the unload would not be real";
        module = LoadLibraryA("tervik.dll");
        ASSERT_NE(module, nullptr);
        HeapImportCounter::reset();
        ASSERT_TRUE(HeapImportCounter::patch(module));
        to_bytes = resolve<WideCharToMultiByteFn>(module, "WideCharToMultiByte");
        to_units = resolve<MultiByteToWideCharFn>(module, "MultiByteToWideChar");
        ASSERT_NE(to_bytes, nullptr);
        ASSERT_NE(to_units, nullptr);
    }

    void unload()
    {
        ASSERT_TRUE(FreeLibrary(module));
        module = nullptr;
        ASSERT_EQ(GetModuleHandleA("tervik.dll"), nullptr);
    }
    void TearDown() override
    {
        if (module) FreeLibrary(module);
    }

    int convert(UINT code_page)
    {
        const WCHAR text[] = {0x0041, 0x0104, 0x0410, 0x0000};
        char bytes[4] = {};
        return to_bytes(code_page, 0, text, -1, bytes, 4, nullptr, nullptr);
    }

    HMODULE module = nullptr;
    WideCharToMultiByteFn to_bytes = nullptr;
    MultiByteToWideCharFn to_units = nullptr;
};

TEST_F(CodePageLifetime, ALoadAndUnloadWithoutAConversionTouchesNoStorage)
{
    unload();
    EXPECT_EQ(HeapImportCounter::allocations(), 0);
    EXPECT_EQ(HeapImportCounter::releases(), 0);
}

TEST_F(CodePageLifetime, RefusedCodePagesAndTheOtherDirectionAllocateNothing)
{
    for (UINT code_page : {1u, 3u, 775u, 65001u}) EXPECT_EQ(convert(code_page), 0) << code_page;
    WCHAR units[4];
    EXPECT_EQ(to_units(0, 0, "A\xC0", -1, units, 4), 3);
    EXPECT_EQ(HeapImportCounter::allocations(), 0);
    unload();
    EXPECT_EQ(HeapImportCounter::releases(), 0);
}

TEST_F(CodePageLifetime, TheFirstAcceptedCallAllocatesOnceAndTheUnloadGivesItBack)
{
    EXPECT_EQ(convert(1257), 4);
    EXPECT_EQ(HeapImportCounter::allocations(), 1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(convert(i % 2 ? 0 : 1257), 4);
    // A call that only counts is accepted too, and finds the table built.
    EXPECT_EQ(to_bytes(0, 0, L"ab", -1, nullptr, 0, nullptr, nullptr), 3);
    EXPECT_EQ(HeapImportCounter::allocations(), 1);
    EXPECT_EQ(HeapImportCounter::releases(), 0);
    unload();
    EXPECT_EQ(HeapImportCounter::releases(), 1);
    EXPECT_TRUE(HeapImportCounter::all_given_back());
}

TEST_F(CodePageLifetime, EveryFreshLoadBuildsAndReleasesItsOwnTable)
{
    unload();
    for (int cycle = 0; cycle < 20; ++cycle) {
        SetUp();
        ASSERT_EQ(convert(0), 4);
        unload();
        ASSERT_EQ(HeapImportCounter::allocations(), 1) << cycle;
        ASSERT_TRUE(HeapImportCounter::all_given_back()) << cycle;
    }
}

}  // namespace
