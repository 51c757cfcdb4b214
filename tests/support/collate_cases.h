// The cases that pin CompareStringA's order down: case and alphabet,
// counts against terminators, zero bytes within a count, the word sort's
// skipping and remembered difference.  Every row gives the same answer for
// any locale and whatever flags beyond the two that are read.
//
// Two suites read the rows: the tests of the exports include this header
// (tests/common/collate_cases_test.cpp), and the Python module's tests
// parse it (tests/python/test_tervik.py) and take the rows whose texts are
// both terminated, the comparison the module offers.  So each row stays on
// one line, its texts string literals with \x and \0 escapes alone, its
// flags 0 or names joined by |, its result a CSTR_ name.
#ifndef TERVIK_COLLATE_CASES_H
#define TERVIK_COLLATE_CASES_H

#include "langfunc.h"

namespace tervik_test {

constexpr DWORD kIgnoreSymbols = 0x00000004;  // NORM_IGNORESYMBOLS, which is not read

struct CollateCase {
    const char* first;
    int first_count;
    const char* second;
    int second_count;
    DWORD flags;
    int result;
};

// A negative count stands for a terminated string (the literal's own zero).
// clang-format off
inline constexpr CollateCase kCollateCases[] = {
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
    // A zero byte within a count ends the string, as the terminator does.
    {"ab\0cd", 5, "ab\0xy", 5, 0, CSTR_EQUAL},
    {"ab\0", 3, "abc", 3, 0, CSTR_LESS_THAN},
    {"ab\0cd", -1, "ab\0xy", -1, 0, CSTR_EQUAL},
    // Word sort against string sort.
    {"co-op", -1, "coop", -1, 0, CSTR_LESS_THAN},
    {"co-op", -1, "coop", -1, SORT_STRINGSORT, CSTR_LESS_THAN},
    {"coop", -1, "co-op", -1, 0, CSTR_GREATER_THAN},
    {"a-c", -1, "ab", -1, 0, CSTR_GREATER_THAN},
    {"a-c", -1, "ab", -1, SORT_STRINGSORT, CSTR_LESS_THAN},
    {"co-op", 5, "coo", 3, 0, CSTR_LESS_THAN},
    {"co-op", -1, "coo", -1, 0, CSTR_GREATER_THAN},  // the zero byte meets p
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
// clang-format on

}  // namespace tervik_test

#endif
