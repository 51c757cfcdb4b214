// The derived case tables against the pair list as published: 73 pairs, the
// other 183 bytes fixed, the two tables inverse on the paired bytes.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "charset/case_tables.h"
#include "expected_charset.h"

using langfunc::LowerCaseTable;
using langfunc::UpperCaseTable;

namespace {

// The published pairs as a set, so that a pair listed twice shows in its size.
std::set<std::pair<int, int>> published_pairs()
{
    const auto pairs = tervik_test::case_pairs();
    return {pairs.begin(), pairs.end()};
}

TEST(CaseTables, MatchThePublishedPairsAndFixEveryOtherByte)
{
    const auto pairs = published_pairs();
    ASSERT_EQ(pairs.size(), 73u);
    int upper_changes = 0, lower_changes = 0;
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<uint8_t>(c);
        upper_changes += UpperCaseTable[b] != c;
        lower_changes += LowerCaseTable[b] != c;
    }
    EXPECT_EQ(upper_changes, 73);
    EXPECT_EQ(lower_changes, 73);
    for (auto [capital, small] : pairs) {
        EXPECT_EQ(UpperCaseTable[static_cast<uint8_t>(small)], capital) << std::hex << small;
        EXPECT_EQ(LowerCaseTable[static_cast<uint8_t>(capital)], small) << std::hex << capital;
        EXPECT_EQ(UpperCaseTable[static_cast<uint8_t>(capital)], capital);
        EXPECT_EQ(LowerCaseTable[static_cast<uint8_t>(small)], small);
    }
    EXPECT_EQ(UpperCaseTable[0xB5], 0xB5);
    EXPECT_EQ(UpperCaseTable[0x98], 0x98);
    EXPECT_EQ(UpperCaseTable[0x00], 0x00);
}

}  // namespace
