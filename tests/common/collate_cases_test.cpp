// CompareStringA on the cases that pin its order down: case and alphabet,
// counts against terminators, zero bytes within a count, the word sort's
// skipping and remembered difference.  Every row gives the same answer for
// any locale and whatever flags beyond the two that are read.
#include <gtest/gtest.h>

#include "langfunc.h"

namespace {

constexpr DWORD kIgnoreSymbols = 0x00000004;  // NORM_IGNORESYMBOLS

struct Case {
    const char* first;
    int first_count;
    const char* second;
    int second_count;
    DWORD flags;
    int result;
};

// A negative count stands for a terminated string (the literal's own zero).
constexpr Case kCases[] = {
    // Case and alphabet: small before capital, digits, Latin, Cyrillic.
    {"a", -1, "A", -1, 0, CSTR_LESS_THAN},
    {"a", -1, "A", -1, NORM_IGNORECASE, CSTR_EQUAL},
    {"Ab", -1, "aC", -1, 0, CSTR_GREATER_THAN},
    {"Ab", -1, "aC", -1, NORM_IGNORECASE, CSTR_LESS_THAN},
    {"9", -1, "a", -1, 0, CSTR_LESS_THAN},
    {"Z", -1, "\xE0", -1, 0, CSTR_LESS_THAN},
    {"\xB8", -1, "\xE6", -1, 0, CSTR_LESS_THAN},
    {"\xB8", -1, "\xC5", -1, 0, CSTR_GREATER_THAN},
    {"\xB8", -1, "\xA8", -1, NORM_IGNORECASE, CSTR_EQUAL},
    // Counts and terminators.
    {"abc", -1, "abcd", -1, 0, CSTR_LESS_THAN},
    {"abcd", -1, "abc", -1, 0, CSTR_GREATER_THAN},
    {"abc", 3, "abc", -1, 0, CSTR_EQUAL},
    {"abc", 3, "abcd", -1, 0, CSTR_LESS_THAN},
    {"abcd", 3, "abc", -1, 0, CSTR_EQUAL},
    {"abcd", -1, "abc", 3, 0, CSTR_GREATER_THAN},
    {"abc", -2, "abcd", -1000, 0, CSTR_LESS_THAN},
    {"abc", 2, "abd", 2, 0, CSTR_EQUAL},
    {"abc", 0, "xyz", 0, 0, CSTR_EQUAL},
    {"abc", 0, "", -1, 0, CSTR_EQUAL},
    {"abc", 0, "x", -1, 0, CSTR_LESS_THAN},
    {"abc", 3, "xyz", 0, 0, CSTR_GREATER_THAN},
    // A zero byte within a count ends the string.
    {"ab\0cd", 5, "ab\0xy", 5, 0, CSTR_EQUAL},
    {"ab\0", 3, "abc", 3, 0, CSTR_LESS_THAN},
    // Word sort against string sort.
    {"co-op", -1, "coop", -1, 0, CSTR_LESS_THAN},
    {"co-op", -1, "coop", -1, SORT_STRINGSORT, CSTR_LESS_THAN},
    {"coop", -1, "co-op", -1, 0, CSTR_GREATER_THAN},
    {"a-c", -1, "ab", -1, 0, CSTR_GREATER_THAN},
    {"a-c", -1, "ab", -1, SORT_STRINGSORT, CSTR_LESS_THAN},
    {"co-op", 5, "coo", 3, 0, CSTR_LESS_THAN},
    {"co-op", -1, "coo", -1, 0, CSTR_GREATER_THAN},
    {"coo", 3, "co-op", 5, 0, CSTR_GREATER_THAN},
    {"coop", 4, "coo", 3, 0, CSTR_GREATER_THAN},
    {"a--b", -1, "a-b", -1, 0, CSTR_EQUAL},
    {"a--b", -1, "a-b", -1, SORT_STRINGSORT, CSTR_LESS_THAN},
    {"it's", -1, "its", -1, 0, CSTR_LESS_THAN},
    // Skipping into the end position.
    {"a-", 2, "a", 1, 0, CSTR_GREATER_THAN},
    {"a-", -1, "a", -1, 0, CSTR_GREATER_THAN},
    {"ab-", 3, "abc", 3, 0, CSTR_LESS_THAN},
    {"a-", 2, "a-", -1, 0, CSTR_EQUAL},
    {"a-", 2, "a-x", 3, 0, CSTR_LESS_THAN},
    {"a-", 2, "a'", 2, 0, CSTR_GREATER_THAN},
    {"a'", 2, "a-", 2, 0, CSTR_LESS_THAN},
    {"-", -1, "", -1, 0, CSTR_GREATER_THAN},
    {"--", -1, "-", -1, 0, CSTR_EQUAL},
    // Only 0x27 and 0x2D are skipped: not the soft hyphen.
    {"co\xADop", -1, "co-op", -1, 0, CSTR_LESS_THAN},
    {"co\xADop", -1, "co-op", -1, SORT_STRINGSORT, CSTR_GREATER_THAN},
    {"A-b", -1, "a-B", -1, NORM_IGNORECASE, CSTR_EQUAL},
    {"A-b", -1, "a-B", -1, 0, CSTR_GREATER_THAN},
    {"a-b", -1, "ab", -1, kIgnoreSymbols, CSTR_LESS_THAN},
    {"a-b", -1, "ab", -1, kIgnoreSymbols | SORT_STRINGSORT, CSTR_LESS_THAN},
};

constexpr LCID kLocales[] = {0, 0x0409, 0x0427, 0xFFFFFFFF};

// NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS, NORM_IGNOREKANATYPE |
// NORM_IGNOREWIDTH, and every bit but the two that are read.
constexpr DWORD kUnreadFlags[] = {0, 0x00000006, 0x00030000, ~DWORD{NORM_IGNORECASE | SORT_STRINGSORT}};

TEST(CompareStringA, TheCasesGiveTheirResultForEveryLocaleAndUnreadFlag)
{
    for (const Case& c : kCases) {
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
