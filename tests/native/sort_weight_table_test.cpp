// SortWeightTable against the listing of the bytes in ascending weight, which
// is where its groups can be read: a permutation, 0 for the zero byte alone,
// and each small letter directly before its capital.
#include <gtest/gtest.h>

#include <set>

#include "charset/case_tables.h"
#include "collate/sort_weight_table.h"
#include "expected_collation.h"

using langfunc::FoldedSortWeightTable;
using langfunc::SortWeightTable;
using langfunc::UpperCaseTable;
using tervik_test::kBytesByAscendingWeight;

namespace {

TEST(SortWeightTable, AgreesWithTheBytesListedInAscendingWeight)
{
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(SortWeightTable[kBytesByAscendingWeight[k]], k) << "byte " << std::hex << int(kBytesByAscendingWeight[k]);
}

TEST(SortWeightTable, IsAPermutationWithWeightZeroForTheZeroByteOnly)
{
    std::set<int> weights;
    for (int c = 0; c < 256; ++c) weights.insert(SortWeightTable[static_cast<uint8_t>(c)]);
    EXPECT_EQ(weights.size(), 256u);
    EXPECT_EQ(SortWeightTable[0], 0);
    // Folding case keeps the zero byte alone at weight 0.
    for (int c = 1; c < 256; ++c) EXPECT_NE(SortWeightTable[UpperCaseTable[static_cast<uint8_t>(c)]], 0) << c;
}

TEST(SortWeightTable, EverySmallLetterWeighsOneLessThanItsCapital)
{
    int pairs = 0;
    for (int c = 0; c < 256; ++c) {
        const auto small = static_cast<uint8_t>(c);
        const uint8_t capital = UpperCaseTable[small];
        if (capital == small) continue;
        ++pairs;
        EXPECT_EQ(SortWeightTable[small] + 1, SortWeightTable[capital]) << std::hex << c;
    }
    EXPECT_EQ(pairs, 73);
}

// The folded weights, derived from the pair list, are those of the
// capitals.
TEST(SortWeightTable, FoldedWeightsAreThoseOfTheCapitals)
{
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<uint8_t>(c);
        EXPECT_EQ(FoldedSortWeightTable[byte], SortWeightTable[UpperCaseTable[byte]]) << std::hex << c;
    }
}

}  // namespace
