// IsCharAlphaA, IsCharUpperA, IsCharLowerA against the letter set and the
// case pairs; true is -1.
#include <gtest/gtest.h>

#include <cstdint>

#include "expected_charset.h"
#include "langfunc.h"

using tervik_test::case_pairs;
using tervik_test::expected_letter;

namespace {

// Compares the three letter tests with the expected sets one byte at a time, then checks the
// answers against each other by counting them. Byte values travel as int, so that they can index
// the expected arrays, and are narrowed through uint8_t just before each call.
CHAR as_char(int c) { return static_cast<CHAR>(static_cast<uint8_t>(c)); }

TEST(LetterClasses, EveryByteAgainstTheLetterSetAndThePairs)
{
    bool capital[256] = {}, small[256] = {};
    for (auto [c, s] : case_pairs()) capital[c] = small[s] = true;
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(IsCharAlphaA(as_char(c)), expected_letter(c) ? -1 : 0) << std::hex << c;
        EXPECT_EQ(IsCharUpperA(as_char(c)), capital[c] ? -1 : 0) << std::hex << c;
        EXPECT_EQ(IsCharLowerA(as_char(c)), small[c] ? -1 : 0) << std::hex << c;
    }
}

TEST(LetterClasses, CountsAgreeAndNoByteIsBothCases)
{
    int upper = 0, lower = 0, alpha = 0, both = 0, case_without_letter = 0;
    for (int c = 0; c < 256; ++c) {
        // Comparing with 0 turns the -1 of a true answer into a bool, so a hit adds 1 to its
        // counter and not -1.
        const bool u = IsCharUpperA(as_char(c)) != 0, l = IsCharLowerA(as_char(c)) != 0;
        const bool a = IsCharAlphaA(as_char(c)) != 0;
        upper += u;
        lower += l;
        alpha += a;
        both += u && l;
        // Counts a disagreement either way: a cased byte that is no letter, or a letter without
        // case. With this and both at 0, the 73 capitals and 73 small letters must make up the 146
        // letters.
        case_without_letter += (u || l) != a;
    }
    EXPECT_EQ(upper, 73);
    EXPECT_EQ(lower, 73);
    EXPECT_EQ(alpha, 146);
    EXPECT_EQ(both, 0);
    EXPECT_EQ(case_without_letter, 0);
}

TEST(LetterClasses, NonLettersThatBothCaseTablesLeaveAlone)
{
    for (int c : {0x30, 0xB5, 0x98, 0x00, 0x20}) {
        EXPECT_EQ(IsCharUpperA(as_char(c)), 0) << std::hex << c;
        EXPECT_EQ(IsCharLowerA(as_char(c)), 0) << std::hex << c;
        EXPECT_EQ(IsCharAlphaA(as_char(c)), 0) << std::hex << c;
    }
    EXPECT_EQ(IsCharUpperA(as_char(0xC1)), -1);
    EXPECT_EQ(IsCharLowerA(as_char(0xC1)), 0);
}

}  // namespace
