// CompareStringA on the cases that pin its order down (collate_cases.h),
// each for every locale and with every flag that is not read.
#include <gtest/gtest.h>

#include "collate_cases.h"
#include "langfunc.h"

namespace {

using tervik_test::kCollateCases;

constexpr LCID kLocales[] = {0, 0x0409, 0x0427, 0xFFFFFFFF};

// NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS, NORM_IGNOREKANATYPE |
// NORM_IGNOREWIDTH, and every bit but the two that are read.
constexpr DWORD kUnreadFlags[] = {0, 0x00000006, 0x00030000, ~DWORD{NORM_IGNORECASE | SORT_STRINGSORT}};

TEST(CompareStringA, TheCasesGiveTheirResultForEveryLocaleAndUnreadFlag)
{
    for (const tervik_test::CollateCase& c : kCollateCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.first << "\" " << c.first_count << " / \"" << c.second
                                        << "\" " << c.second_count << " flags " << std::hex << c.flags);
        for (LCID locale : kLocales)
            for (DWORD unread : kUnreadFlags)
                EXPECT_EQ(CompareStringA(locale, c.flags | unread, c.first, c.first_count, c.second, c.second_count),
                          c.result)
                    << std::hex << "locale " << locale << " extra flags " << unread;
    }
}

TEST(CompareStringA, ACountOfZeroReadsNothingSoTheAddressMayBeNull)
{
    for (DWORD flags : {0, NORM_IGNORECASE, SORT_STRINGSORT, NORM_IGNORECASE | SORT_STRINGSORT}) {
        EXPECT_EQ(CompareStringA(0x0427, flags, nullptr, 0, nullptr, 0), CSTR_EQUAL);
        EXPECT_EQ(CompareStringA(0x0427, flags, nullptr, 0, "", -1), CSTR_EQUAL);
        EXPECT_EQ(CompareStringA(0x0427, flags, nullptr, 0, "-", 1), CSTR_LESS_THAN);
        EXPECT_EQ(CompareStringA(0x0427, flags, "a", -1, nullptr, 0), CSTR_GREATER_THAN);
    }
}

}  // namespace
