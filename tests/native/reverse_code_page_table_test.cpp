// The reverse code page table: its contents and index, built once by the first
// accepted WideCharToMultiByte whatever the threads, released once through
// the module's shutdown, and conversions that stay right without storage.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "codepage/code_page_table.h"
#include "codepage/reverse_code_page_table.h"
#include "expected_code_page.h"
#include "langfunc.h"
#include "module/lifetime.h"
#include "platform_testing.h"
#include "reverse_table.h"

using langfunc::release_reverse_code_page_table;
using tervik_test::reverse_code_page_table;
namespace testing_platform = platform::testing;

namespace {

// Each test starts from an empty table and working storage.
class ReverseTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing_platform::fail_allocations(false);
        release_reverse_code_page_table();
        allocations = testing_platform::allocations();
        releases = testing_platform::releases();
    }
    void TearDown() override { testing_platform::fail_allocations(false); }

    // Returns the count of bytes written, 0 when the call is refused. The byte itself is dropped,
    // as callers want the effect on the table.
    static int convert(UINT code_page, WCHAR unit)
    {
        char byte = 0;
        return WideCharToMultiByte(code_page, 0, &unit, 1, &byte, 1, nullptr, nullptr);
    }
    long taken() const { return testing_platform::allocations() - allocations; }
    long given_back() const { return testing_platform::releases() - releases; }

    long allocations = 0;
    long releases = 0;
};

// Every unit converted in one call, against the plain search.
void expect_all_units_right()
{
    const auto table = tervik_test::expected_code_page();
    std::vector<WCHAR> units(0x10000);
    for (int u = 0; u < 0x10000; ++u) units[u] = static_cast<WCHAR>(u);
    std::vector<char> bytes(0x10000);
    ASSERT_EQ(WideCharToMultiByte(0, 0, units.data(), 0x10000, bytes.data(), 0x10000, "\x01", nullptr), 0x10000);
    for (int u = 0; u < 0x10000; ++u) {
        const int k = tervik_test::first_match(table, static_cast<std::uint16_t>(u));
        ASSERT_EQ(static_cast<unsigned char>(bytes[u]), k < 0 ? 1 : k) << std::hex << u;
    }
}

TEST_F(ReverseTable, EmptyUntilTheFirstAcceptedCallThenACopyOfTheCodePage)
{
    EXPECT_EQ(reverse_code_page_table(), nullptr);
    EXPECT_EQ(convert(65001, 'A'), 0);
    EXPECT_EQ(MultiByteToWideChar(0, 0, "A", 1, nullptr, 0), 1);
    EXPECT_EQ(reverse_code_page_table(), nullptr) << "a refused code page or the other direction builds nothing";
    EXPECT_EQ(taken(), 0);

    // Even a call that only counts is accepted, and builds it.
    const WCHAR nothing[1] = {};
    EXPECT_EQ(WideCharToMultiByte(1257, 0, nothing, 0, nullptr, 0, nullptr, nullptr), 0);
    const WCHAR* table = reverse_code_page_table();
    ASSERT_NE(table, nullptr);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(table[b], langfunc::CodePageTable[b]) << b;
    EXPECT_EQ(taken(), 1);
    for (int i = 0; i < 100; ++i) convert(0, static_cast<WCHAR>(0x100 + i));
    EXPECT_EQ(taken(), 1) << "later calls find it built";
    EXPECT_EQ(reverse_code_page_table(), table);
}

TEST_F(ReverseTable, TheIndexAgreesWithTheFirstMatchSearchForEveryUnit)
{
    const langfunc::ReverseLookup* lookup = langfunc::reverse_code_page_lookup();
    ASSERT_NE(lookup, nullptr);
    for (int u = 0; u < 0x10000; ++u) {
        int first = -1;
        // Stops at the lowest matching byte, so a unit held by two bytes must map to the smaller
        // one; a unit held by none stays at -1.
        for (int k = 0; k < 256 && first < 0; ++k)
            if (lookup->table[k] == u) first = k;
        ASSERT_EQ(langfunc::byte_of_unit(*lookup, static_cast<WCHAR>(u)), first) << std::hex << u;
    }
    expect_all_units_right();
}

TEST_F(ReverseTable, ReleasedOnceAtShutdownAndOnlyWhenBuilt)
{
    // The module's shutdown releases only when the counter returns to 0.
    langfunc::initialize_module();
    langfunc::finalize_module();
    EXPECT_EQ(given_back(), 0) << "never built: nothing to release";

    convert(0, 0x0104);
    langfunc::initialize_module();
    langfunc::finalize_module();
    EXPECT_EQ(given_back(), 1);
    EXPECT_EQ(reverse_code_page_table(), nullptr);
    release_reverse_code_page_table();
    EXPECT_EQ(given_back(), 1) << "released exactly once";

    convert(0, 0x0104);
    EXPECT_EQ(taken(), 2) << "a new life builds it again";
    langfunc::finalize_module();  // a detach without an attach
    EXPECT_EQ(given_back(), 1);
    langfunc::initialize_module();
}

TEST_F(ReverseTable, WithoutStorageTheConversionStillGivesEveryAnswer)
{
    testing_platform::fail_allocations(true);
    expect_all_units_right();
    EXPECT_EQ(reverse_code_page_table(), nullptr);
    BOOL used = 0;
    const WCHAR text[] = {0x0041, 0x0104, 0x0410, 0x0000};
    char bytes[4] = {};
    EXPECT_EQ(WideCharToMultiByte(0, 0, text, -1, bytes, 4, nullptr, &used), 4);
    EXPECT_STREQ(bytes, "A\xC0?");
    EXPECT_EQ(used, -1);
    release_reverse_code_page_table();
    EXPECT_EQ(given_back(), 0) << "nothing was built, nothing is released";

    // Once storage is back, the next life of the table builds normally.
    testing_platform::fail_allocations(false);
    convert(0, 'A');
    EXPECT_NE(reverse_code_page_table(), nullptr);
    EXPECT_EQ(taken(), 1);
}

TEST_F(ReverseTable, ThreadsMakingTheirFirstCallTogetherBuildItOnce)
{
    const auto table = tervik_test::expected_code_page();
    std::vector<WCHAR> units(256);
    for (int b = 0; b < 256; ++b) units[b] = table[b];
    for (int round = 0; round < 50; ++round) {
        release_reverse_code_page_table();
        const long before = testing_platform::allocations();
        std::atomic<int> waiting{0};
        std::atomic<bool> go{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 32; ++t) {
            threads.emplace_back([&] {
                ++waiting;
                while (!go.load()) std::this_thread::yield();
                char bytes[256];
                BOOL used = 1;
                const int n = WideCharToMultiByte(0, 0, units.data(), 256, bytes, 256, nullptr, &used);
                bool right = n == 256 && used == 0;
                for (int b = 0; b < 256; ++b) right = right && static_cast<unsigned char>(bytes[b]) == b;
                if (!right) ++wrong;
            });
        }
        while (waiting.load() < 32) std::this_thread::yield();
        go = true;
        for (auto& t : threads) t.join();
        ASSERT_EQ(wrong.load(), 0) << "round " << round;
        ASSERT_EQ(testing_platform::allocations() - before, 1) << "round " << round;
    }
}

}  // namespace
