// The derived case tables against the pair list as published: 73 pairs, the
// other 183 bytes fixed, the two tables inverse on the paired bytes.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "charset/case_tables.h"

using langfunc::LowerCaseTable;
using langfunc::UpperCaseTable;

namespace {

std::set<std::pair<int, int>> published_pairs()
{
    std::set<std::pair<int, int>> pairs;
    for (int c = 0x41; c <= 0x5A; ++c) pairs.insert({c, c + 0x20});
    for (int c = 0xC0; c <= 0xDF; ++c) pairs.insert({c, c + 0x20});
    const std::pair<int, int> singles[] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                                           {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                                           {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    pairs.insert(std::begin(singles), std::end(singles));
    return pairs;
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
