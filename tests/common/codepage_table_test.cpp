// The code page in both directions, exhaustively: every byte through
// MultiByteToWideChar, every code unit through WideCharToMultiByte, against
// Windows-1257 as published, and the bulk paths against a plain search.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "expected_code_page.h"
#include "langfunc.h"

using tervik_test::expected_code_page;
using tervik_test::first_match;

namespace {

constexpr UINT kCodePage = 1257;

TEST(CodePageTable, EveryByteGivesItsPublishedCodeUnit)
{
    const auto expected = expected_code_page();
    char bytes[256];
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
    WCHAR units[256] = {};
    ASSERT_EQ(MultiByteToWideChar(kCodePage, 0, bytes, 256, units, 256), 256);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(units[b], expected[b]) << std::hex << b;
        WCHAR one = 0;
        ASSERT_EQ(MultiByteToWideChar(kCodePage, 0, bytes + b, 1, &one, 1), 1);
        EXPECT_EQ(one, expected[b]) << std::hex << b;
    }
    EXPECT_EQ(std::set<WCHAR>(units, units + 256).size(), 256u) << "one-to-one";
}

TEST(CodePageTable, EveryCodeUnitOneAtATimeGivesItsByteOrTheDefault)
{
    const auto expected = expected_code_page();
    for (int u = 0; u < 0x10000; ++u) {
        const WCHAR unit = static_cast<WCHAR>(u);
        char byte = 0x55;
        BOOL used = 0x55;
        ASSERT_EQ(WideCharToMultiByte(kCodePage, 0, &unit, 1, &byte, 1, "*", &used), 1);
        const int k = first_match(expected, static_cast<std::uint16_t>(u));
        if (k >= 0) {
            ASSERT_EQ(static_cast<unsigned char>(byte), k) << std::hex << u;
            ASSERT_EQ(used, 0) << std::hex << u;
        } else {
            ASSERT_EQ(byte, '*') << std::hex << u;
            ASSERT_EQ(used, -1) << std::hex << u;
        }
    }
}

TEST(CodePageTable, RoundTripsBothWays)
{
    char bytes[256];
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
    WCHAR units[256];
    ASSERT_EQ(MultiByteToWideChar(0, 0, bytes, 256, units, 256), 256);
    char back[256];
    BOOL used = 0x55;
    ASSERT_EQ(WideCharToMultiByte(0, 0, units, 256, back, 256, nullptr, &used), 256);
    EXPECT_EQ(used, 0);
    for (int b = 0; b < 256; ++b) EXPECT_EQ(static_cast<unsigned char>(back[b]), b);

    // Every unit with a byte comes back as itself.
    std::vector<WCHAR> all(0x10000);
    for (int u = 0; u < 0x10000; ++u) all[u] = static_cast<WCHAR>(u);
    std::vector<char> encoded(0x10000);
    ASSERT_EQ(WideCharToMultiByte(0, 0, all.data(), 0x10000, encoded.data(), 0x10000, "\x01", nullptr), 0x10000);
    std::vector<WCHAR> decoded(0x10000);
    ASSERT_EQ(MultiByteToWideChar(0, 0, encoded.data(), 0x10000, decoded.data(), 0x10000), 0x10000);
    int kept = 0;
    for (int u = 0; u < 0x10000; ++u) kept += decoded[u] == all[u];
    EXPECT_EQ(kept, 256);
}

// Strings mixing units below 0x80, other units of the table and units
// without a byte, at every length up to 80 and several alignments, so that
// whole blocks, partial blocks and tails all meet every kind of unit.
TEST(CodePageTable, LongStringsAgreeWithThePlainSearchAndTableLoop)
{
    const auto table = expected_code_page();
    std::mt19937 random(1234);
    for (int trial = 0; trial < 400; ++trial) {
        const int length = trial % 81;
        const int offset = (trial / 81) % 8;
        std::vector<WCHAR> units(length + 8 + 1);
        std::vector<char> bytes(length + 16 + 1);
        for (int i = 0; i < length; ++i) {
            const int kind = random() % 4;
            const int b = kind == 0 ? 1 + random() % 0x7F : random() % 256;
            units[offset + i] = kind == 3 ? static_cast<WCHAR>(0x0400 + random() % 0x100) : table[b];
            bytes[offset + i] = static_cast<char>(b == 0 ? 'x' : b);
        }
        SCOPED_TRACE(::testing::Message() << "length " << length << " offset " << offset);

        std::vector<char> got(length + 1, 0x55);
        BOOL used = 0x55;
        bool want_used = false;
        const int n = WideCharToMultiByte(0, 0, units.data() + offset, length, got.data(), length + 1, "#", &used);
        ASSERT_EQ(n, length);
        for (int i = 0; i < length; ++i) {
            const int k = first_match(table, units[offset + i]);
            want_used |= k < 0;
            ASSERT_EQ(static_cast<unsigned char>(got[i]), k < 0 ? '#' : k) << i;
        }
        EXPECT_EQ(got[length], 0x55);
        EXPECT_EQ(used, want_used ? -1 : 0);

        std::vector<WCHAR> wide(length + 1, 0x5555);
        ASSERT_EQ(MultiByteToWideChar(0, 0, bytes.data() + offset, length, wide.data(), length + 1), length);
        for (int i = 0; i < length; ++i)
            ASSERT_EQ(wide[i], table[static_cast<unsigned char>(bytes[offset + i])]) << i;
        EXPECT_EQ(wide[length], 0x5555);
    }
}

// Long text of the kinds that the conversion takes apart: stretches below
// 0x80 longer than a packed run, stretches of any units of the table (U+0000
// among them), and in every other trial one unit without a byte, through
// targets at every offset from a 16-byte boundary.  So the units stored one
// at a time before an aligned store, the 16-unit blocks, the packed runs and
// the tail all meet every kind, and the flag must come from wherever the one
// missing unit falls.
TEST(CodePageTable, LongTextAtEveryTargetOffsetAgreesWithThePlainSearch)
{
    const auto table = expected_code_page();
    std::mt19937 random(4321);
    for (int trial = 0; trial < 48; ++trial) {
        const int target_offset = trial % 16;
        const int source_offset = trial / 16;
        const int length = 1500 + static_cast<int>(random() % 3000);
        std::vector<WCHAR> units(source_offset + length);
        WCHAR* source = units.data() + source_offset;
        for (int i = 0; i < length;) {
            const bool ascii = random() % 2 == 0;
            for (int end = i + 1 + static_cast<int>(random() % 300); i < end && i < length; ++i)
                source[i] = table[ascii ? 1 + random() % 0x7F : random() % 256];
        }
        const bool with_missing = trial % 2 == 1;
        if (with_missing) source[random() % length] = static_cast<WCHAR>(0x0400 + random() % 0x100);
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " length " << length);

        std::vector<char> buffer(length + 48, 0x55);
        char* target = buffer.data() + 16 - reinterpret_cast<std::uintptr_t>(buffer.data()) % 16 + target_offset;
        BOOL used = 0x55;
        ASSERT_EQ(WideCharToMultiByte(0, 0, source, length, target, length, "#", &used), length);
        for (int i = 0; i < length; ++i) {
            const int k = first_match(table, source[i]);
            ASSERT_EQ(static_cast<unsigned char>(target[i]), k < 0 ? '#' : k) << i;
        }
        EXPECT_EQ(target[-1], 0x55);
        EXPECT_EQ(target[length], 0x55);
        EXPECT_EQ(used, with_missing ? -1 : 0);
    }
}

}  // namespace
