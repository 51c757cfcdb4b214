// The library's size_t counts beyond what a 32-bit count can say: such a
// count bounds a text like any other, a terminated text's length is not
// limited by one, and a long buffer goes through the code in pieces that
// cover it exactly.  Each case reads and writes only a few bytes, so no
// call needs gigabytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../../lib/src/counts.h"
#include "tervik.h"

namespace {

constexpr size_t kBeyond32Bits = size_t{5} << 30;  // more than any 32-bit count

TEST(SizeCounts, APieceAtATimeCoversTheWholeLengthOnce)
{
    for (size_t length : {0, 1, 6, 7, 8, 20, 21}) {
        std::vector<std::pair<size_t, size_t>> pieces;
        tervik_lib::in_pieces(
            length, [&](size_t at, size_t n) { pieces.emplace_back(at, n); }, 7);
        size_t covered = 0;
        for (const auto& [at, n] : pieces) {
            EXPECT_EQ(at, covered) << length;
            EXPECT_GT(n, 0u);
            EXPECT_LE(n, 7u);
            covered += n;
        }
        EXPECT_EQ(covered, length);
    }
}

TEST(SizeCounts, ACountBeyond32BitsEndsTheTextAtItsZeroByte)
{
    EXPECT_EQ(tervik_compare_string(0, "co-op", kBeyond32Bits, "coop", TERVIK_TERMINATED), TERVIK_LESS_THAN);
    EXPECT_EQ(tervik_compare_string(0, "co-op", kBeyond32Bits, "co-op", kBeyond32Bits), TERVIK_EQUAL);
    EXPECT_EQ(tervik_compare_string(TERVIK_IGNORECASE, "abc", 3, "ABC", kBeyond32Bits), TERVIK_EQUAL);
    // A count that ends at the zero byte is an end position; one beyond it is not.
    EXPECT_EQ(tervik_compare_string(0, "coo", kBeyond32Bits, "co-op", 5), TERVIK_LESS_THAN);
    EXPECT_EQ(tervik_compare_string(0, "coo", 3, "co-op", 5), TERVIK_GREATER_THAN);

    unsigned char key[TERVIK_SORT_KEY_SIZE(5)], whole[TERVIK_SORT_KEY_SIZE(5)];
    const size_t size = tervik_sort_key(0, "co-op", kBeyond32Bits, key, sizeof key);
    ASSERT_EQ(tervik_sort_key(0, "co-op", TERVIK_TERMINATED, whole, sizeof whole), size);
    EXPECT_EQ(std::memcmp(key, whole, size), 0);
}

TEST(SizeCounts, ConversionsWithCountsBeyond32BitsStopAtTheCapacity)
{
    const char source[] = "A\xC0\xE0";
    tervik_wchar wide[8] = {0};
    EXPECT_EQ(tervik_multi_byte_to_wide_char(1257, source, kBeyond32Bits, wide, 3), 3u);
    EXPECT_EQ(wide[1], 0x0104);
    EXPECT_EQ(tervik_multi_byte_to_wide_char(1257, source, 3, wide, kBeyond32Bits), 3u);
    EXPECT_EQ(tervik_multi_byte_to_wide_char(1251, source, kBeyond32Bits, wide, 3), 0u);
    // Only counting: a count beyond 32 bits is the answer; a terminated
    // source counts its zero.
    EXPECT_EQ(tervik_multi_byte_to_wide_char(0, source, kBeyond32Bits, nullptr, 0), kBeyond32Bits);
    EXPECT_EQ(tervik_multi_byte_to_wide_char(0, source, TERVIK_TERMINATED, nullptr, 0), 4u);

    const tervik_wchar units[] = {0x41, 0x0410, 0x0104, 0};
    char bytes[8] = {0};
    int used = 5;
    EXPECT_EQ(tervik_wide_char_to_multi_byte(1257, units, kBeyond32Bits, bytes, 3, "*", &used), 3u);
    EXPECT_EQ(std::string(bytes, 3), "A*\xC0");
    EXPECT_EQ(used, TERVIK_TRUE);
    used = 5;
    EXPECT_EQ(tervik_wide_char_to_multi_byte(0, units, TERVIK_TERMINATED, bytes, kBeyond32Bits, nullptr, &used), 4u);
    EXPECT_EQ(std::string(bytes, 4), std::string("A?\xC0", 4));
    EXPECT_EQ(used, TERVIK_TRUE);
    used = 5;
    EXPECT_EQ(tervik_wide_char_to_multi_byte(0, units, kBeyond32Bits, nullptr, 0, nullptr, &used), kBeyond32Bits);
    EXPECT_EQ(used, 0);
    used = 5;
    EXPECT_EQ(tervik_wide_char_to_multi_byte(775, units, kBeyond32Bits, bytes, 3, nullptr, &used), 0u);
    EXPECT_EQ(used, 5) << "a refused code page leaves the flag";
}

TEST(SizeCounts, ALocaleStringIsCopiedWholeIntoAnyLargerCapacity)
{
    char data[16];
    EXPECT_EQ(tervik_get_locale_info(0x0427, 0x02, data, kBeyond32Bits), 11u);
    EXPECT_STREQ(data, "Lithuanian");
}

}  // namespace
