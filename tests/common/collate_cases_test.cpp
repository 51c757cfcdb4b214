// CompareStringA on the cases that pin its order down: case and alphabet,
// counts against terminators, zero bytes within a count, the word sort's
// skipping and remembered difference.  Every row gives the same answer for
// any locale and whatever flags beyond the two that are read.
#include <gtest/gtest.h>

#include "langfunc.h"

namespace {

constexpr DWORD kIgnoreCase = 0x00000001;  // NORM_IGNORECASE
constexpr DWORD kStringSort = 0x00001000;  // SORT_STRINGSORT
constexpr DWORD kIgnoreSymbols = 0x00000004;  // NORM_IGNORESYMBOLS

constexpr int kLess = 1, kEqual = 2, kGreater = 3;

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
    {"a", -1, "A", -1, 0, kLess},
    {"a", -1, "A", -1, kIgnoreCase, kEqual},
    {"Ab", -1, "aC", -1, 0, kGreater},
    {"Ab", -1, "aC", -1, kIgnoreCase, kLess},
    {"9", -1, "a", -1, 0, kLess},
    {"Z", -1, "\xE0", -1, 0, kLess},
    {"\xB8", -1, "\xE6", -1, 0, kLess},
    {"\xB8", -1, "\xC5", -1, 0, kGreater},
    {"\xB8", -1, "\xA8", -1, kIgnoreCase, kEqual},
    // Counts and terminators.
    {"abc", -1, "abcd", -1, 0, kLess},
    {"abcd", -1, "abc", -1, 0, kGreater},
    {"abc", 3, "abc", -1, 0, kEqual},
    {"abc", 3, "abcd", -1, 0, kLess},
    {"abcd", 3, "abc", -1, 0, kEqual},
    {"abcd", -1, "abc", 3, 0, kGreater},
    {"abc", -2, "abcd", -1000, 0, kLess},
    {"abc", 2, "abd", 2, 0, kEqual},
    {"abc", 0, "xyz", 0, 0, kEqual},
    {"abc", 0, "", -1, 0, kEqual},
    {"abc", 0, "x", -1, 0, kLess},
    {"abc", 3, "xyz", 0, 0, kGreater},
    // A zero byte within a count ends the string.
    {"ab\0cd", 5, "ab\0xy", 5, 0, kEqual},
    {"ab\0", 3, "abc", 3, 0, kLess},
    // Word sort against string sort.
    {"co-op", -1, "coop", -1, 0, kLess},
    {"co-op", -1, "coop", -1, kStringSort, kLess},
    {"coop", -1, "co-op", -1, 0, kGreater},
    {"a-c", -1, "ab", -1, 0, kGreater},
    {"a-c", -1, "ab", -1, kStringSort, kLess},
    {"co-op", 5, "coo", 3, 0, kLess},
    {"co-op", -1, "coo", -1, 0, kGreater},
    {"coo", 3, "co-op", 5, 0, kGreater},
    {"coop", 4, "coo", 3, 0, kGreater},
    {"a--b", -1, "a-b", -1, 0, kEqual},
    {"a--b", -1, "a-b", -1, kStringSort, kLess},
    {"it's", -1, "its", -1, 0, kLess},
    // Skipping into the end position.
    {"a-", 2, "a", 1, 0, kGreater},
    {"a-", -1, "a", -1, 0, kGreater},
    {"ab-", 3, "abc", 3, 0, kLess},
    {"a-", 2, "a-", -1, 0, kEqual},
    {"a-", 2, "a-x", 3, 0, kLess},
    {"a-", 2, "a'", 2, 0, kGreater},
    {"a'", 2, "a-", 2, 0, kLess},
    {"-", -1, "", -1, 0, kGreater},
    {"--", -1, "-", -1, 0, kEqual},
    // Only 0x27 and 0x2D are skipped: not the soft hyphen.
    {"co\xADop", -1, "co-op", -1, 0, kLess},
    {"co\xADop", -1, "co-op", -1, kStringSort, kGreater},
    {"A-b", -1, "a-B", -1, kIgnoreCase, kEqual},
    {"A-b", -1, "a-B", -1, 0, kGreater},
    {"a-b", -1, "ab", -1, kIgnoreSymbols, kLess},
    {"a-b", -1, "ab", -1, kIgnoreSymbols | kStringSort, kLess},
};

constexpr LCID kLocales[] = {0, 0x0409, 0x0427, 0xFFFFFFFF};

// NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS, NORM_IGNOREKANATYPE |
// NORM_IGNOREWIDTH, and every bit but the two that are read.
constexpr DWORD kUnreadFlags[] = {0, 0x00000006, 0x00030000, ~(kIgnoreCase | kStringSort)};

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
    for (DWORD flags : {DWORD{0}, kIgnoreCase, kStringSort, kIgnoreCase | kStringSort}) {
        EXPECT_EQ(CompareStringA(0x0427, flags, nullptr, 0, nullptr, 0), kEqual);
        EXPECT_EQ(CompareStringA(0x0427, flags, nullptr, 0, "", -1), kEqual);
        EXPECT_EQ(CompareStringA(0x0427, flags, nullptr, 0, "-", 1), kLess);
        EXPECT_EQ(CompareStringA(0x0427, flags, "a", -1, nullptr, 0), kGreater);
    }
}

}  // namespace
